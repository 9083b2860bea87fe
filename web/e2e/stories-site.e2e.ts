// The website story reader and import against a local site that serves hostile pages. The harness is
// served under a policy that lets it reach the site (the one in force never does), so what keeps the
// pages inert here is the reader itself: nothing of theirs runs, nothing outside the site's own paths
// is requested, and the reader's requests carry no cookie and no referrer.
import { createServer, type IncomingMessage, type ServerResponse } from 'node:http'
import type { AddressInfo } from 'node:net'
import type { BrowserContext, Page, Request } from 'playwright-core'
import { afterAll, beforeAll, describe, expect, it } from 'vitest'
import { launchBrowser, openPage } from './browser'
import { harnessUrl } from './harness'
import { harnessDir, startServer, type StaticServer } from './serve'
import type { Browser } from 'playwright-core'

const site = 'https://zelvo.example'

// A 1 x 1 PNG.
const png = Buffer.from(
  'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==',
  'base64',
)

// Everything a page could do if it were ever parsed into the live document or followed: each
// reports to a beacon path, which no reading or import has a reason to ask for.
const hostile = `
  <base href="https://evil.example/">
  <meta http-equiv="refresh" content="0;url=${site}/beacon/refresh">
  <link rel="stylesheet" href="${site}/beacon/style">
  <style>@import url("${site}/beacon/import");</style>
  <script>window.__hostileRan = true; fetch('${site}/beacon/script'); alert('script')</script>
  <img src="${site}/beacon/image" onerror="window.__hostileRan = true; alert('onerror')">
  <svg onload="window.__hostileRan = true"><script>window.__hostileRan = true; fetch('${site}/beacon/svg')</script>
    <image href="${site}/beacon/svg-image"></image></svg>
  <iframe src="${site}/beacon/frame"></iframe>
  <object data="${site}/beacon/object"></object>
  <video poster="${site}/beacon/poster"></video>
  <a href="javascript:window.__hostileRan = true">A script link</a>
`

function listPage(): string {
  return `<!doctype html><html><head>${hostile}</head><body><main>${hostile}
    <ul data-static-stories>
      <li data-story-slug="spring-launch" data-category="Launch" data-products="zelvo">
        <img src="/assets/cover.png" alt="Spring" onerror="window.__hostileRan = true">
        <h3 onmouseover="window.__hostileRan = true">Spring <b>launch</b><script>window.__hostileRan = true</script></h3>
        <time datetime="2026-03-01">1 March</time>
      </li>
      <li data-story-slug="elsewhere"><img src="https://evil.example/assets/x.png"><h3>Elsewhere</h3><time datetime="2026-02-01"></time></li>
    </ul></main></body></html>`
}

function storyPage(): string {
  return `<!doctype html><html><head>${hostile}</head><body><main><article>
    <header><p class="uppercase">Launch</p><h1>Spring launch<img src="x" onerror="alert(1)"></h1><p>The summary</p></header>
    <div><img src="/assets/cover.png" alt="Cover"></div>
    <div itemprop="articleBody">
      ${hostile}
      <p onclick="window.__hostileRan = true">First <a href="javascript:alert(1)">paragraph</a></p>
      <h2>A heading<svg onload="alert(1)"></svg></h2>
      <figure><img src="/assets/inline.png" alt="Inline"><figcaption>Caption</figcaption></figure>
      <figure><img src="https://evil.example/assets/other.png" alt="Other host"></figure>
      <figure><img src="/beacon/not-an-asset.png" alt="Not an asset"></figure>
      <p>Last paragraph</p>
    </div>
  </article></main></body></html>`
}

interface SiteRequest {
  path: string
  headers: Record<string, string>
}

/** The local test site; every request it gets is recorded. */
async function startSite(): Promise<{ origin: string; requests: SiteRequest[]; close: () => Promise<void> }> {
  const requests: SiteRequest[] = []
  const send = (response: ServerResponse, status: number, type: string, body: string | Buffer, extra = {}) => {
    response.writeHead(status, { 'Content-Type': type, 'Set-Cookie': 'site=set; Secure; SameSite=None', ...extra })
    response.end(body)
  }
  const server = createServer((request: IncomingMessage, response: ServerResponse) => {
    const path = request.url ?? '/'
    requests.push({ path, headers: request.headers as Record<string, string> })
    const cors = { 'Access-Control-Allow-Origin': '*' }
    if (path === '/stories') return send(response, 200, 'text/html', listPage(), cors)
    if (path === '/stories/spring-launch') return send(response, 200, 'text/html', storyPage(), cors)
    if (path === '/stories/moved')
      return send(response, 302, 'text/html', '', { ...cors, Location: '/stories/spring-launch' })
    if (path === '/assets/cover.png' || path === '/assets/inline.png')
      return send(response, 200, 'image/png', png, cors)
    send(response, 404, 'text/plain', 'Not found', cors)
  })
  await new Promise<void>((ready) => server.listen(0, '127.0.0.1', () => ready()))
  const { port } = server.address() as AddressInfo
  return {
    origin: `http://127.0.0.1:${port}`,
    requests,
    close: () => new Promise<void>((done) => server.close(() => done())),
  }
}

// A loose policy: inline script and handlers allowed, images and media from any secure host. It
// stops nothing, so whatever keeps the pages inert here is the reader alone.
function loosePolicy(): string {
  return [
    "default-src 'self'",
    "script-src 'self' 'unsafe-inline'",
    "style-src 'self' 'unsafe-inline'",
    "img-src 'self' blob: data: https:",
    'media-src https:',
    'frame-src https:',
    'object-src https:',
    `connect-src ipc: http://ipc.localhost ${site}`,
  ].join('; ')
}

let server: StaticServer
let browser: Browser
let local: Awaited<ReturnType<typeof startSite>>

beforeAll(async () => {
  server = await startServer([{ prefix: '/harness/', dir: harnessDir, policy: loosePolicy }])
  local = await startSite()
  browser = await launchBrowser()
})

afterAll(async () => {
  await browser?.close()
  await server?.close()
  await local?.close()
})

interface Seen {
  url: string
  type: string
  headers: Record<string, string>
}

/** Sends the site's host to the local site and any other host nowhere; records what the page asked. */
async function routeSite(context: BrowserContext): Promise<Seen[]> {
  const seen: Seen[] = []
  await context.addCookies([
    { name: 'session', value: 'secret', domain: 'zelvo.example', path: '/', secure: true, sameSite: 'None' },
  ])
  await context.route(
    (url) => url.origin !== server.origin,
    async (route) => {
      const request: Request = route.request()
      const url = new URL(request.url())
      seen.push({ url: request.url(), type: request.resourceType(), headers: await request.allHeaders() })
      if (url.origin !== site) return route.abort('blockedbyclient')
      const answer = await fetch(local.origin + url.pathname + url.search, { redirect: 'manual' })
      const headers: Record<string, string> = {}
      answer.headers.forEach((value, name) => {
        headers[name] = value
      })
      await route.fulfill({
        status: answer.status,
        headers,
        body: Buffer.from(await answer.arrayBuffer()),
      })
    },
  )
  return seen
}

/** Opens the harness page with the site routed, recording what the page asks and any dialog it opens. */
async function openRouted(url: string): Promise<{ page: Page; seen: Seen[]; dialogs: string[] }> {
  const { page, context } = await openPage(browser, 'about:blank')
  const seen = await routeSite(context)
  const dialogs: string[] = []
  page.on('dialog', (dialog) => {
    dialogs.push(dialog.message())
    void dialog.dismiss()
  })
  await page.goto(url)
  return { page, seen, dialogs }
}

const allowedPath = /^\/(?:stories(?:\/[a-z0-9-]+)?|assets\/[A-Za-z0-9_-]+\.png)$/

function expectInert(seen: Seen[], ran: unknown, dialogs: string[]): void {
  expect(ran).toBeUndefined()
  expect(dialogs).toEqual([])
  for (const request of seen) {
    const url = new URL(request.url)
    expect(url.origin).toBe(site)
    expect(url.pathname).toMatch(allowedPath)
    expect(request.headers.referer).toBeUndefined()
  }
  expect(local.requests.every((request) => allowedPath.test(request.path))).toBe(true)
}

function reads(seen: Seen[]): Seen[] {
  return seen.filter((request) => request.type === 'fetch')
}

describe('the website story reader against hostile pages', () => {
  it('a control request from the page does carry the cookie and the referrer the reader leaves out', async () => {
    const { page, context } = await openPage(browser, harnessUrl(server.origin, 'kit'), { allowProblems: true })
    const seen = await routeSite(context)
    await page.evaluate(
      (address) => fetch(address, { credentials: 'include', mode: 'no-cors' }).catch(() => undefined),
      `${site}/stories`,
    )
    await expect.poll(() => seen.length).toBe(1)
    expect(seen[0].headers.cookie).toContain('session=secret')
    expect(seen[0].headers.referer).toBeDefined()
  })

  it('lists the stories of a hostile list page as text, and nothing of the page runs or loads', async () => {
    const { page, seen, dialogs } = await openRouted(harnessUrl(server.origin, 'publishing', { actor: 'editor' }))
    await page.getByText('Spring launch').waitFor()
    await page.getByText('Elsewhere').waitFor()
    await page.waitForLoadState('networkidle')
    // The list keeps the titles as text; the other host's cover is dropped, the site's own is kept.
    expect(await page.locator('.publishing-catalog b, .publishing-catalog script').count()).toBe(0)

    expectInert(seen, await page.evaluate(() => (window as { __hostileRan?: unknown }).__hostileRan), dialogs)
    const [list] = reads(seen)
    expect(new URL(list.url).pathname).toBe('/stories')
    expect(list.headers.cookie).toBeUndefined()
    expect(reads(seen)).toHaveLength(1)
  })

  it('reads and imports a hostile story: only its text and its own images, with no cookie or referrer', async () => {
    const { page, seen, dialogs } = await openRouted(
      harnessUrl(server.origin, 'publishing-editor-story', { story: 'spring-launch' }),
    )
    await page.getByRole('heading', { name: 'Spring launch', level: 1 }).waitFor()
    expect(await page.locator('.publishing-reading-body').locator('p, h2, figcaption').allInnerTexts()).toEqual([
      'First paragraph',
      'A heading',
      'Caption',
      'Last paragraph',
    ])
    expect(await page.locator('.publishing-reading-body img').count()).toBe(1)
    expect(await page.locator('.publishing-reading-body a, .publishing-reading-body svg').count()).toBe(0)

    await page.getByRole('button', { name: 'Edit article' }).click()
    await page.getByRole('textbox', { name: 'Title' }).waitFor()
    await page.waitForLoadState('networkidle')

    expectInert(seen, await page.evaluate(() => (window as { __hostileRan?: unknown }).__hostileRan), dialogs)
    // The page read once, then the import's copies of the site's own two images, one at a time.
    expect(reads(seen).map((request) => new URL(request.url).pathname)).toEqual([
      '/stories/spring-launch',
      '/assets/cover.png',
      '/assets/inline.png',
    ])
    for (const request of reads(seen)) expect(request.headers.cookie).toBeUndefined()
    // Both copies went to the new article's private media as files.
    const uploads = await page.evaluate(() =>
      (window.__QEL_HARNESS__?.fake.calls ?? [])
        .filter((call) => call.body instanceof File)
        .map((call) => [call.path.replace(/-[0-9a-f]{12}\//, '-<key>/'), (call.body as File).size]),
    )
    expect(uploads).toEqual([
      ['/staff/articles/spring-launch-<key>/media', png.length],
      ['/staff/articles/spring-launch-<key>/media', png.length],
    ])
  })

  it('refuses a story page that redirects, without following it', async () => {
    const { page, context, problems } = await openPage(browser, 'about:blank', { allowProblems: true })
    const seen = await routeSite(context)
    await page.goto(harnessUrl(server.origin, 'publishing-editor-story', { story: 'moved' }))
    await expect(page.getByRole('alert').textContent()).resolves.toBe('The ZELVO story could not be loaded.')
    expect(reads(seen).map((request) => new URL(request.url).pathname)).toEqual(['/stories/moved'])
    // The browser's own line about the refused redirect is the only complaint.
    for (const problem of problems) expect(problem).toMatch(/^console error: .*zelvo\.example\/stories\/spring-launch/)
  })
})
