import { afterEach, describe, expect, it, vi } from 'vitest'
import { fakeSite } from '../../../test/publishing-stories/fakeSite'
import { fetchSitePage, parseInert, siteImage, siteUnavailableText, textOf, websiteOrigin } from './site'

afterEach(() => {
  vi.unstubAllGlobals()
})

function img(attributes: string): Element {
  const element = parseInert(`<img ${attributes}>`).querySelector('img')
  if (!element) throw new Error('fixture has no img')
  return element
}

describe('siteImage', () => {
  it.each([
    ['src="/assets/a-b_1.WEBP" alt="Lake"', { src: `${websiteOrigin}/assets/a-b_1.WEBP`, alt: 'Lake' }],
    ['src="/assets/y.jpg?w=300#top"', { src: `${websiteOrigin}/assets/y.jpg`, alt: '' }],
    ['src="assets/rel.png" alt=""', { src: `${websiteOrigin}/assets/rel.png`, alt: '' }],
    [`src="${websiteOrigin}/assets/full.avif"`, { src: `${websiteOrigin}/assets/full.avif`, alt: '' }],
    ['src="HTTPS://ZELVO.EXAMPLE:443/assets/case.jpeg"', { src: `${websiteOrigin}/assets/case.jpeg`, alt: '' }],
    ['src="https://user:secret@zelvo.example/assets/who.png"', { src: `${websiteOrigin}/assets/who.png`, alt: '' }],
  ])('takes %s', (attributes, expected) => {
    expect(siteImage(img(attributes))).toEqual(expected)
  })

  it.each([
    ['a nested folder', 'src="/assets/x/y.png"'],
    ['another folder', 'src="/media/y.png"'],
    ['a GIF', 'src="/assets/y.gif"'],
    ['a double extension', 'src="/assets/y.png.svg"'],
    ['no file name', 'src="/assets/.png"'],
    ['an encoded space', 'src="/assets/a%20b.png"'],
    ['a climb out of the folder', 'src="/assets/../secret.png"'],
    ['another origin', 'src="https://evil.example/assets/y.png"'],
    ['a scheme-relative address elsewhere', 'src="//evil.example/assets/y.png"'],
    ['plain http', 'src="http://zelvo.example/assets/y.png"'],
    ['another port', 'src="https://zelvo.example:8443/assets/y.png"'],
    ['a data URL', 'src="data:image/png;base64,iVBORw0KGgo="'],
    ['a script URL', 'src="javascript:alert(1)//assets/a.png"'],
    ['no src', 'alt="nothing"'],
    ['an unparsable address', 'src="https://[bad/assets/a.png"'],
  ])('drops %s', (_, attributes) => {
    expect(siteImage(img(attributes))).toBeUndefined()
  })

  it('drops a missing element', () => {
    expect(siteImage(null)).toBeUndefined()
  })
})

describe('textOf', () => {
  const root = parseInert('<div><h3>  First <b>bold</b>  </h3><h3>Second</h3></div>')

  it('gives the trimmed text of the first match and empty text without one', () => {
    expect(textOf(root, 'h3')).toBe('First bold')
    expect(textOf(root, 'h1')).toBe('')
  })
})

describe('parseInert', () => {
  it('keeps the page out of the live document', () => {
    const fragment = parseInert(
      '<main><img src="/assets/a.png" onerror="alert(1)"><script>window.ran = true</script></main>',
    )
    expect(fragment.querySelector('main img')).not.toBeNull()
    expect(fragment.ownerDocument).not.toBe(document)
    expect(document.querySelector('img, script')).toBeNull()
  })
})

describe('fetchSitePage', () => {
  const page = `${websiteOrigin}/stories`

  it('sends one GET without credentials, redirects or referrer', async () => {
    const site = fakeSite({ [page]: { body: '<main><p>Hi</p></main>' } })
    const fragment = await fetchSitePage('/stories', new AbortController().signal)
    expect(textOf(fragment, 'main p')).toBe('Hi')
    expect(site.requests).toHaveLength(1)
    expect(site.requests[0].url).toBe(page)
    expect(site.requests[0].init).toMatchObject({
      method: 'GET',
      credentials: 'omit',
      redirect: 'error',
      referrerPolicy: 'no-referrer',
    })
    expect(site.requests[0].init.signal).toBeInstanceOf(AbortSignal)
  })

  it.each([
    ['a server error', { status: 500 }],
    ['a missing page', { status: 404 }],
    ['a JSON answer', { type: 'application/json', body: '{}' }],
    ['a plain text answer', { type: 'text/plain', body: '<main></main>' }],
    ['an answer without a type', { type: null, body: '<main></main>' }],
  ])('fails on %s with the unavailable text', async (_, answer) => {
    fakeSite({ [page]: answer })
    await expect(fetchSitePage('/stories', new AbortController().signal)).rejects.toThrow(siteUnavailableText)
  })

  it('fails on a redirect without following it, even within the site', async () => {
    const site = fakeSite({
      [page]: { redirectTo: `${websiteOrigin}/stories/elsewhere` },
      [`${websiteOrigin}/stories/elsewhere`]: { body: '<main></main>' },
    })
    await expect(fetchSitePage('/stories', new AbortController().signal)).rejects.toThrow()
    expect(site.requests.map((request) => request.url)).toEqual([page])
  })

  it('accepts the HTML type in any letter case and with parameters', async () => {
    fakeSite({ [page]: { type: 'Text/HTML; charset=UTF-8', body: '<main></main>' } })
    await expect(fetchSitePage('/stories', new AbortController().signal)).resolves.toBeInstanceOf(DocumentFragment)
  })

  describe('time-out', () => {
    it.each([
      ['the answer', { hang: true }],
      ['the body', { hangBody: true }],
    ])('gives up on %s after 12 s, not before', async (_, answer) => {
      vi.useFakeTimers()
      fakeSite({ [page]: answer })
      const outcome = vi.fn()
      fetchSitePage('/stories', new AbortController().signal).then(
        () => outcome('answered'),
        (failure: unknown) => outcome((failure as Error).name),
      )
      await vi.advanceTimersByTimeAsync(11_999)
      expect(outcome).not.toHaveBeenCalled()
      await vi.advanceTimersByTimeAsync(1)
      expect(outcome).toHaveBeenCalledWith('TimeoutError')
    })

    it('stops at once when the caller aborts, and leaves no timer behind', async () => {
      vi.useFakeTimers()
      fakeSite({ [page]: { hang: true } })
      const controller = new AbortController()
      const read = fetchSitePage('/stories', controller.signal)
      controller.abort()
      await expect(read).rejects.toMatchObject({ name: 'AbortError' })
      expect(vi.getTimerCount()).toBe(0)
    })

    it('clears its timer after an answer', async () => {
      vi.useFakeTimers()
      fakeSite({ [page]: { body: '<main></main>' } })
      await fetchSitePage('/stories', new AbortController().signal)
      expect(vi.getTimerCount()).toBe(0)
    })
  })
})
