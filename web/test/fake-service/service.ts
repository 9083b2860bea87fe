// A fake of the staff service behind the StaffApi contract: decoded JSON answers, ApiError refusals
// with the service's codes, other errors for transport failures, and the abort signal honoured.
// Tests steer it (held answers, failures) and read its call log.
import type { Actor } from '../../src/frame/navigation'
import { ApiError, type JsonOptions, type StaffApi } from '../../src/frame/service'
import { handleArticles, handleArticleImage } from './articles'
import { handleInbox, handleAttachmentBytes } from './inbox'
import type { FakeArticle, FakeAttachment, FakeHistoryEvent, FakeTeamsWorkspace, FakeThread } from './records'
import { handleTeams } from './teams'

import { fakeServiceMarker } from './marker'

export { fakeServiceMarker }

export type FakeMethod = 'json' | 'image' | 'blob'

export interface FakeCall {
  /** Order of the call among all calls of this fake, from 1. */
  seq: number
  method: FakeMethod
  path: string
  /** A JSON copy of a record body as it was sent, the file itself for uploads, undefined for reads. */
  body: unknown
  signal: AbortSignal | undefined
  /** The workspace the client was bound to with forDesk; "" for the session's own client. */
  workspace: string
}

/** A path (exact, or without its query string), a pattern, or a test on the call. */
export type CallMatcher = string | RegExp | ((call: FakeCall) => boolean)

export type Failure = ApiError | { status: number; code?: string } | 'network'

export interface FakeRequest {
  method: FakeMethod
  /** Decoded path segments after "/staff/". */
  segments: string[]
  query: URLSearchParams
  body: unknown
  workspace: string
}

export interface FakeStore {
  actor: Actor
  /** The hidden sections as last saved. */
  hidden: string[]
  threads: Map<string, FakeThread>
  /** Key: inquiry id, "/", message id. */
  attachments: Map<string, FakeAttachment[]>
  articles: Map<string, FakeArticle>
  history: Map<string, FakeHistoryEvent[]>
  /** Key: slug, "/", media id. */
  media: Map<string, Blob>
  teams: Map<string, FakeTeamsWorkspace>
  /** Request ids already answered: the payload they came with and the answer given. */
  requests: Map<string, { payload: string; answer: unknown }>
}

export interface FakeContext {
  now: () => string
  newId: (prefix: string) => string
  options: Required<Pick<FakeServiceOptions, 'articlePageSize' | 'memberPageSize' | 'historyLimit' | 'replyStatus'>>
}

export interface FakeServiceOptions {
  actor?: Actor
  threads?: FakeThread[]
  /** Files of the threads' messages; bytes default to a small text of the file name. */
  attachments?: (Omit<FakeAttachment, 'bytes'> & { bytes?: Blob; inquiryId: string })[]
  articles?: FakeArticle[]
  history?: Record<string, FakeHistoryEvent[]>
  /** Teams data by workspace id; a workspace without an entry refuses teams paths with 403. */
  teams?: Record<string, FakeTeamsWorkspace>
  articlePageSize?: number
  memberPageSize?: number
  /** Longer histories are cut to their last entries and marked `limited`. */
  historyLimit?: number
  /** The delivery state a reply answers. */
  replyStatus?: string
  /** Answers even after an abort, like the offline preview. */
  ignoreAbort?: boolean
  /** The service's clock, in milliseconds. */
  now?: () => number
}

export interface HeldCall {
  call: FakeCall
  /** Let the call reach the service now. */
  release(): void
  /** Answer without the service (its data stays as it was). */
  answer(value: unknown): void
  fail(failure: Failure): void
}

export interface Hold {
  /** Calls caught and not settled yet, oldest first. */
  readonly waiting: readonly HeldCall[]
  /** Every call this hold caught. */
  readonly caught: readonly FakeCall[]
  /** Resolves once a matching call is waiting. */
  nextCall(): Promise<HeldCall>
  /** Lets every waiting call through and stops catching. */
  release(): void
  answer(value: unknown): void
  fail(failure: Failure): void
}

export interface FailRule {
  /** Calls that this rule failed so far. */
  readonly count: number
  clear(): void
}

export type FakeStaffApi = StaffApi & {
  readonly fake: string
  readonly workspace: string
  image(path: string, signal?: AbortSignal): Promise<Blob>
  blob(path: string, signal?: AbortSignal): Promise<Blob>
}

function jsonCopy<T>(value: T): T {
  return value === undefined ? value : (JSON.parse(JSON.stringify(value)) as T)
}

function abortError(): DOMException {
  return new DOMException('The operation was aborted.', 'AbortError')
}

function toError(failure: Failure): Error {
  if (failure === 'network') return new TypeError('Failed to fetch')
  return new ApiError(failure.status, failure.code)
}

function matches(matcher: CallMatcher, call: FakeCall): boolean {
  if (typeof matcher === 'function') return matcher(call)
  if (matcher instanceof RegExp) return matcher.test(call.path)
  return call.path === matcher || call.path.split('?')[0] === matcher
}

interface HoldState {
  matcher: CallMatcher
  active: boolean
  waiting: HeldCall[]
  caught: FakeCall[]
  listeners: ((held: HeldCall) => void)[]
}

interface AnswerState {
  matcher: CallMatcher
  answer: (call: FakeCall) => unknown
  active: boolean
}

interface FailState {
  matcher: CallMatcher
  failure: Failure
  remaining: number
  afterApply: boolean
  count: number
}

export class FakeService {
  readonly store: FakeStore
  readonly calls: FakeCall[] = []
  /** The session's own client; `forDesk` gives clients bound to a workspace. */
  readonly api: FakeStaffApi
  private readonly holds: HoldState[] = []
  private readonly failures: FailState[] = []
  private readonly overrides: AnswerState[] = []
  private readonly ignoreAbort: boolean
  private readonly clock: () => number
  private readonly context: FakeContext
  private idSerial = 0
  private answerDelay = 0

  constructor(options: FakeServiceOptions = {}) {
    this.clock = options.now ?? (() => Date.now())
    this.ignoreAbort = options.ignoreAbort ?? false
    this.store = {
      actor: jsonCopy(options.actor ?? { uid: 'staff-1', scopes: { group: { inbox: 'support' } } }),
      hidden: [],
      threads: new Map((options.threads ?? []).map((item) => [item.entry.messageId, jsonCopy(item)])),
      attachments: new Map(),
      articles: new Map((options.articles ?? []).map((item) => [item.slug, jsonCopy(item)])),
      history: new Map(Object.entries(options.history ?? {}).map(([slug, events]) => [slug, jsonCopy(events)])),
      media: new Map(),
      teams: new Map(Object.entries(options.teams ?? {}).map(([id, data]) => [id, jsonCopy(data)])),
      requests: new Map(),
    }
    for (const file of options.attachments ?? []) this.addAttachment(file.inquiryId, file)
    this.context = {
      now: () => new Date(this.clock()).toISOString(),
      newId: (prefix) => `${prefix}-${(this.idSerial += 1)}`,
      options: {
        articlePageSize: options.articlePageSize ?? 20,
        memberPageSize: options.memberPageSize ?? 25,
        historyLimit: options.historyLimit ?? 50,
        replyStatus: options.replyStatus ?? 'sent',
      },
    }
    this.api = this.client('')
  }

  /** Adds a file to one message of an inquiry. */
  addAttachment(inquiryId: string, file: Omit<FakeAttachment, 'bytes'> & { bytes?: Blob }): void {
    const key = `${inquiryId}/${file.messageId}`
    const list = this.store.attachments.get(key) ?? []
    const bytes = file.bytes ?? new Blob([`bytes of ${file.filename}`], { type: file.contentType })
    this.store.attachments.set(key, [...list, { ...file, bytes }])
  }

  /** Stores image bytes as if they had been uploaded. */
  addMedia(slug: string, mediaId: string, bytes: Blob): void {
    this.store.media.set(`${slug}/${mediaId}`, bytes)
  }

  /** Calls whose path matches, in order. */
  callsTo(matcher: CallMatcher): FakeCall[] {
    return this.calls.filter((call) => matches(matcher, call))
  }

  /** Catches matching calls until released; each waits until it is settled. */
  hold(matcher: CallMatcher): Hold {
    const state: HoldState = { matcher, active: true, waiting: [], caught: [], listeners: [] }
    this.holds.push(state)
    const settleAll = (how: (held: HeldCall) => void) => {
      state.active = false
      for (const held of [...state.waiting]) how(held)
    }
    return {
      get waiting() {
        return state.waiting
      },
      get caught() {
        return state.caught
      },
      nextCall: () =>
        state.waiting.length > 0
          ? Promise.resolve(state.waiting[0])
          : new Promise<HeldCall>((resolve) => state.listeners.push(resolve)),
      release: () => settleAll((held) => held.release()),
      answer: (value) => settleAll((held) => held.answer(value)),
      fail: (failure) => settleAll((held) => held.fail(failure)),
    }
  }

  /**
   * Fails matching calls (all of them, or the next `times`). With `afterApply` the service applies the
   * call first and only the answer is lost, as when a connection drops after the service has acted.
   */
  fail(matcher: CallMatcher, failure: Failure, options: { times?: number; afterApply?: boolean } = {}): FailRule {
    const state: FailState = {
      matcher,
      failure,
      remaining: options.times ?? Number.POSITIVE_INFINITY,
      afterApply: options.afterApply ?? false,
      count: 0,
    }
    this.failures.push(state)
    return {
      get count() {
        return state.count
      },
      clear: () => {
        state.remaining = 0
      },
    }
  }

  /**
   * Answers matching calls with this value (or what the function gives for the call) instead of the
   * service, which neither sees nor applies them: a malformed answer, as a broken service sends one.
   */
  answerWith(matcher: CallMatcher, answer: unknown): { clear(): void } {
    const state: AnswerState = {
      matcher,
      answer: typeof answer === 'function' ? (answer as (call: FakeCall) => unknown) : () => answer,
      active: true,
    }
    this.overrides.push(state)
    return {
      clear: () => {
        state.active = false
      },
    }
  }

  /** Every answer from now on arrives this many milliseconds after its call, as over a network. */
  delayAnswers(milliseconds: number): void {
    this.answerDelay = milliseconds
  }

  failOnce(matcher: CallMatcher, failure: Failure): FailRule {
    return this.fail(matcher, failure, { times: 1 })
  }

  private client(workspace: string): FakeStaffApi {
    return {
      fake: fakeServiceMarker,
      workspace,
      json: <T>(path: string, options: JsonOptions = {}) =>
        this.request('json', path, options.body, options.signal, workspace) as Promise<T>,
      image: (path, signal) => this.request('image', path, undefined, signal, workspace) as Promise<Blob>,
      blob: (path, signal) => this.request('blob', path, undefined, signal, workspace) as Promise<Blob>,
      forDesk: (id) => this.client(id),
    }
  }

  private request(
    method: FakeMethod,
    path: string,
    body: unknown,
    signal: AbortSignal | undefined,
    workspace: string,
  ): Promise<unknown> {
    const sent = body instanceof Blob ? body : jsonCopy(body)
    const call: FakeCall = { seq: this.calls.length + 1, method, path, body: sent, signal, workspace }
    this.calls.push(call)

    return new Promise((resolve, reject) => {
      let settled = false
      const finish = (outcome: () => unknown) => {
        // Answers arrive later than the call, never inside it.
        const later = (settle: () => void) =>
          this.answerDelay > 0 ? setTimeout(settle, this.answerDelay) : queueMicrotask(settle)
        later(() => {
          if (settled) return
          if (signal?.aborted && !this.ignoreAbort) {
            settled = true
            reject(abortError())
            return
          }
          settled = true
          try {
            resolve(outcome())
          } catch (error) {
            reject(error)
          }
        })
      }
      const serve = () =>
        finish(() => {
          const answer = this.dispatch(call)
          return answer instanceof Blob ? answer : jsonCopy(answer)
        })

      if (signal?.aborted && !this.ignoreAbort) {
        finish(() => undefined)
        return
      }
      signal?.addEventListener(
        'abort',
        () => {
          if (settled || this.ignoreAbort) return
          settled = true
          reject(abortError())
        },
        { once: true },
      )

      const failure = this.failures.find((rule) => rule.remaining > 0 && matches(rule.matcher, call))
      if (failure) {
        failure.remaining -= 1
        failure.count += 1
        if (failure.afterApply) {
          try {
            this.dispatch(call)
          } catch {
            // The answer is lost either way.
          }
        }
        finish(() => {
          throw toError(failure.failure)
        })
        return
      }

      const override = this.overrides.find((state) => state.active && matches(state.matcher, call))
      if (override) {
        finish(() => jsonCopy(override.answer(call)))
        return
      }

      const hold = this.holds.find((state) => state.active && matches(state.matcher, call))
      if (hold) {
        const remove = () => {
          hold.waiting = hold.waiting.filter((item) => item !== held)
        }
        const held: HeldCall = {
          call,
          release: () => {
            remove()
            serve()
          },
          answer: (value) => {
            remove()
            finish(() => jsonCopy(value))
          },
          fail: (failureGiven) => {
            remove()
            finish(() => {
              throw toError(failureGiven)
            })
          },
        }
        hold.caught.push(call)
        hold.waiting.push(held)
        for (const listener of hold.listeners.splice(0)) listener(held)
        return
      }

      serve()
    })
  }

  private dispatch(call: FakeCall): unknown {
    const [pathname, query = ''] = call.path.split(/\?(.*)/s, 2)
    if (!pathname.startsWith('/staff/')) throw new ApiError(404)
    let segments: string[]
    try {
      segments = pathname
        .slice('/staff/'.length)
        .split('/')
        .map((segment) => decodeURIComponent(segment))
    } catch {
      throw new ApiError(400)
    }
    const request: FakeRequest = {
      method: call.method,
      segments,
      query: new URLSearchParams(query),
      body: call.body,
      workspace: call.workspace,
    }
    const [area] = segments
    if (call.method === 'image') return handleArticleImage(request, this.store)
    if (call.method === 'blob') return handleAttachmentBytes(request, this.store)
    if (area === 'session' && segments.length === 1) {
      if (request.body !== undefined) throw new ApiError(400)
      return this.store.actor
    }
    if (area === 'sections' && segments.length === 1) {
      const hidden = (request.body as { hidden?: unknown } | undefined)?.hidden
      if (!Array.isArray(hidden) || hidden.some((id) => typeof id !== 'string')) throw new ApiError(400)
      this.store.hidden = [...(hidden as string[])]
      return { hidden: this.store.hidden }
    }
    if (area === 'inbox') return handleInbox(request, this.store, this.context)
    if (area === 'articles') return handleArticles(request, this.store, this.context)
    if (area === 'teams' && segments.length === 1) return handleTeams(request, this.store, this.context)
    throw new ApiError(404)
  }
}

export function createFakeService(options: FakeServiceOptions = {}): FakeService {
  return new FakeService(options)
}
