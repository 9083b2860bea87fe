// The inquiry paths: search, thread read, status change, replies with request ids, attachments.
import { ApiError } from '../../src/frame/service'
import type { FakeInboxEntry, FakeThread } from './records'
import type { FakeContext, FakeRequest, FakeStore } from './service'

const statuses = ['open', 'in_progress', 'resolved']

/** The kind the service files an inquiry under, by the same rules the console applies. */
export function kindOf(entry: FakeInboxEntry): 'privacy' | 'inquiry' | 'report' | 'support' {
  if (entry.category === 'zelvo_privacy') return 'privacy'
  if (entry.category !== 'zelvo_support') return 'inquiry'
  if (entry.source === 'website' && entry.subject.startsWith('[Report a problem]')) return 'report'
  return 'support'
}

function text(value: unknown): string {
  return typeof value === 'string' ? value : ''
}

function search(request: FakeRequest, store: FakeStore) {
  if (typeof request.body !== 'object' || request.body === null) throw new ApiError(400)
  const body = request.body as Record<string, unknown>
  const product = text(body.product)
  const category = text(body.category)
  const status = text(body.status)
  const kind = text(body.kind)
  const q = text(body.q).toLowerCase()
  const messages = [...store.threads.values()]
    .map((item) => item.entry)
    .filter((entry) => !product || entry.category.startsWith(`${product}_`))
    .filter((entry) => !category || entry.category === category)
    .filter((entry) => body.deletionOnly !== true || entry.source === 'verified_deletion')
    .filter((entry) => !status || entry.status === status)
    .filter((entry) => !kind || kindOf(entry) === kind)
    .filter((entry) => !q || [entry.subject, entry.from, entry.text].join(' ').toLowerCase().includes(q))
    .sort((a, b) => (a.receivedAt === b.receivedAt ? 0 : a.receivedAt < b.receivedAt ? 1 : -1))
  return { messages }
}

function knownMessage(item: FakeThread, messageId: string): boolean {
  return item.entry.messageId === messageId || item.followUps.some((followUp) => followUp.messageId === messageId)
}

function reply(id: string, item: FakeThread, request: FakeRequest, store: FakeStore, context: FakeContext) {
  const body = request.body as { text?: unknown; requestId?: unknown }
  const replyText = text(body?.text).trim()
  const requestId = text(body?.requestId)
  if (replyText === '' || requestId === '') throw new ApiError(400)
  const payload = JSON.stringify({ id, text: replyText })
  const seen = store.requests.get(`reply:${requestId}`)
  if (seen) {
    if (seen.payload !== payload) throw new ApiError(422, 'REQUEST_ID_REUSED')
    return seen.answer
  }
  const status = context.options.replyStatus
  item.replies.push({
    requestId,
    text: replyText,
    sentAt: context.now(),
    status,
    ...(item.replySignature ? { signedBy: item.replySignature } : {}),
  })
  const answer = { status }
  store.requests.set(`reply:${requestId}`, { payload, answer })
  return answer
}

export function handleInbox(request: FakeRequest, store: FakeStore, context: FakeContext): unknown {
  const [, id, action, messageId, part, ...rest] = request.segments
  const write = request.body !== undefined
  if (id === 'search' && action === undefined) {
    if (!write) throw new ApiError(400)
    return search(request, store)
  }
  const item = id === undefined ? undefined : store.threads.get(id)
  if (!item || id === undefined) throw new ApiError(404)
  if (action === undefined) {
    if (write) throw new ApiError(404)
    return item
  }
  if (action === 'status' && messageId === undefined && write) {
    const status = (request.body as { status?: unknown }).status
    if (typeof status !== 'string' || !statuses.includes(status)) throw new ApiError(400)
    item.entry.status = status
    item.entry.statusChangedAt = context.now()
    return { status }
  }
  if (action === 'reply' && messageId === undefined && write) return reply(id, item, request, store, context)
  if (action === 'messages' && messageId !== undefined && part === 'attachments' && rest.length === 0 && !write) {
    if (!knownMessage(item, messageId)) throw new ApiError(404)
    const files = store.attachments.get(`${id}/${messageId}`) ?? []
    return {
      attachments: files.map(({ id: fileId, filename, contentType }) => ({ id: fileId, filename, contentType })),
    }
  }
  throw new ApiError(404)
}

export function handleAttachmentBytes(request: FakeRequest, store: FakeStore): Blob {
  const [area, id, action, messageId, part, fileId, ...rest] = request.segments
  if (area !== 'inbox' || action !== 'messages' || part !== 'attachments' || fileId === undefined || rest.length > 0) {
    throw new ApiError(404)
  }
  const file = (store.attachments.get(`${id}/${messageId}`) ?? []).find((candidate) => candidate.id === fileId)
  if (!file) throw new ApiError(404, 'ATTACHMENT_UNAVAILABLE')
  return file.bytes
}
