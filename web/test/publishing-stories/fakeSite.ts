// A fake of the public stories site behind the page's fetch: answers by address, follows a
// redirect unless the request refuses redirects, honours the request's signal while the answer
// and while its body are awaited, and records every request with its options.
import { vi } from 'vitest'

export interface SiteAnswer {
  status?: number
  /** The Content-Type header; null sends none. Defaults to "text/html; charset=utf-8". */
  type?: string | null
  body?: string | Blob
  /** The answer never arrives; only the signal ends the request. */
  hang?: boolean
  /** The headers arrive, the body never does. */
  hangBody?: boolean
  /** Answers a redirect to this address. */
  redirectTo?: string
}

export interface SiteRequest {
  url: string
  init: RequestInit
}

export type SiteAnswers = Record<string, SiteAnswer | ((request: SiteRequest) => SiteAnswer)>

function abortedBy(signal: AbortSignal | null | undefined): Promise<never> {
  return new Promise((_, reject) => {
    if (!signal) return
    if (signal.aborted) reject(signal.reason)
    signal.addEventListener('abort', () => reject(signal.reason), { once: true })
  })
}

function waitOrAbort<T>(value: Promise<T>, signal: AbortSignal | null | undefined): Promise<T> {
  return Promise.race([value, abortedBy(signal)])
}

function respond(answer: SiteAnswer, signal: AbortSignal | null | undefined): Response {
  const headers = new Headers()
  const type = answer.type === undefined ? 'text/html; charset=utf-8' : answer.type
  if (type !== null) headers.set('Content-Type', type)
  const status = answer.status ?? 200
  const body = answer.body ?? ''
  const blob = body instanceof Blob ? body : new Blob([body], { type: type ?? '' })
  const never = new Promise<never>(() => {})
  const read = <T>(value: () => Promise<T>) => waitOrAbort(answer.hangBody ? never : value(), signal)
  // Only what the reader uses of a Response; the body reads keep honouring the signal.
  return {
    ok: status >= 200 && status < 300,
    status,
    headers,
    text: () => read(() => blob.text()),
    blob: () => read(() => Promise.resolve(blob)),
  } as unknown as Response
}

/** Replaces the global fetch with the fake site; `vi.unstubAllGlobals()` puts it back. */
export function fakeSite(answers: SiteAnswers) {
  const requests: SiteRequest[] = []
  const fetchFake = vi.fn(async (input: RequestInfo | URL, init: RequestInit = {}): Promise<Response> => {
    let url = String(input instanceof Request ? input.url : input)
    const request: SiteRequest = { url, init }
    requests.push(request)
    const signal = init.signal
    if (signal?.aborted) throw signal.reason
    await waitOrAbort(Promise.resolve(), signal)
    for (let hops = 0; hops < 5; hops += 1) {
      const entry = answers[url]
      const answer: SiteAnswer =
        entry === undefined ? { status: 404, body: 'Not found' } : typeof entry === 'function' ? entry(request) : entry
      if (answer.hang) return waitOrAbort(new Promise<never>(() => {}), signal)
      if (answer.redirectTo === undefined) return respond(answer, signal)
      if (init.redirect === 'error') throw new TypeError('Failed to fetch: redirect refused')
      url = new URL(answer.redirectTo, url).href
    }
    throw new TypeError('Failed to fetch: too many redirects')
  })
  vi.stubGlobal('fetch', fetchFake)
  return { fetch: fetchFake, requests }
}
