// Reading the public ZELVO stories site. Its pages are outside input: they are fetched without
// any staff credentials, parsed inertly and read with selectors into plain records; nothing of
// their markup is ever put on screen.

/** The stories site's origin, as a URL reports it. */
export const websiteOrigin = 'https://zelvo.example'

export const pageTimeoutMs = 12_000
export const imageTimeoutMs = 20_000

export const siteUnavailableText = 'ZELVO Stories is unavailable.'
export const storyUnavailableText = 'ZELVO story is unavailable.'
export const invalidSlugText = 'Invalid story slug.'

/** Lower-case letters and digits in groups joined by single hyphens. */
export const storySlugPattern = /^[a-z0-9]+(?:-[a-z0-9]+)*$/

// One file directly under /assets/, judged on the path as the URL parser gives it.
const assetPathPattern = /^\/assets\/[A-Za-z0-9_-]+\.(?:webp|avif|jpg|jpeg|png)$/i

export interface StoryImage {
  /** The site's origin followed by the image's path; no query or fragment. */
  src: string
  alt: string
}

/**
 * The options of every request to the site: no cookies or other credentials, a redirect is a
 * failure (it could lead anywhere), and no referrer.
 */
export function siteRequest(signal: AbortSignal): RequestInit {
  return { method: 'GET', credentials: 'omit', redirect: 'error', referrerPolicy: 'no-referrer', signal }
}

/**
 * Runs `work` under the caller's signal joined with a deadline; the deadline covers everything
 * `work` awaits (the answer and its body) and its timer ends with it.
 */
export async function withDeadline<T>(
  signal: AbortSignal,
  timeoutMs: number,
  work: (signal: AbortSignal) => Promise<T>,
): Promise<T> {
  const deadline = new AbortController()
  const timer = setTimeout(
    () => deadline.abort(new DOMException('The site did not answer in time.', 'TimeoutError')),
    timeoutMs,
  )
  try {
    return await work(AbortSignal.any([signal, deadline.signal]))
  } finally {
    clearTimeout(timer)
  }
}

/** Parses HTML into an inert fragment: no script in it runs and nothing it refers to loads. */
export function parseInert(html: string): DocumentFragment {
  const template = document.createElement('template')
  template.innerHTML = html
  return template.content
}

/**
 * One GET of a site page, bounded by 12 s including its body, answered as an inert fragment.
 * Anything but an OK HTML answer fails with the site's unavailable text.
 */
export function fetchSitePage(path: string, signal: AbortSignal): Promise<DocumentFragment> {
  return withDeadline(signal, pageTimeoutMs, async (bounded) => {
    const response = await fetch(websiteOrigin + path, siteRequest(bounded))
    const type = response.headers.get('Content-Type') ?? ''
    if (!response.ok || !type.toLowerCase().includes('text/html')) throw new Error(siteUnavailableText)
    return parseInert(await response.text())
  })
}

/** The trimmed text of the first match under root; empty when nothing matches. */
export function textOf(root: ParentNode, selector: string): string {
  return root.querySelector(selector)?.textContent?.trim() ?? ''
}

/** A story image, taken only when it is one file of the site's own /assets/ folder. */
export function siteImage(img: Element | null | undefined): StoryImage | undefined {
  const written = img?.getAttribute('src')
  if (img == null || written == null) return undefined
  let url: URL
  try {
    url = new URL(written, websiteOrigin)
  } catch {
    return undefined
  }
  if (!isSiteAsset(url)) return undefined
  return { src: websiteOrigin + url.pathname, alt: img.getAttribute('alt') ?? '' }
}

/** Whether an address is one file of the site's own /assets/ folder. */
export function isSiteAsset(address: URL | string): boolean {
  let url: URL
  try {
    url = typeof address === 'string' ? new URL(address) : address
  } catch {
    return false
  }
  return url.origin === websiteOrigin && assetPathPattern.test(url.pathname)
}
