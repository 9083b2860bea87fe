// The article paths: list with cursors, read, the four revision-checked commands with request ids,
// history, media upload and private image reads.
import { ApiError } from '../../src/frame/service'
import type { FakeArticle, FakeDraft } from './records'
import type { FakeContext, FakeRequest, FakeStore } from './service'

const slugPattern = /^[a-z0-9]+(?:-[a-z0-9]+)*$/
const imageTypes = ['image/jpeg', 'image/png', 'image/webp']
const maxImageBytes = 6 * 1024 * 1024
const actions = ['save', 'publish', 'unpublish', 'archive'] as const
type Action = (typeof actions)[number]

function checkSlug(slug: string): void {
  if (slug.length > 100 || !slugPattern.test(slug)) throw new ApiError(400)
}

function statusOf(item: FakeArticle): 'draft' | 'published' | 'archived' {
  if (item.archived) return 'archived'
  return item.published ? 'published' : 'draft'
}

function updatedAt(store: FakeStore, slug: string): string | undefined {
  const events = store.history.get(slug)
  return events && events.length > 0 ? events[events.length - 1].at : undefined
}

function summary(store: FakeStore, item: FakeArticle) {
  const row: Record<string, unknown> = {
    slug: item.slug,
    title: item.draft.title,
    category: item.draft.category,
    author: item.draft.author,
    status: statusOf(item),
    revision: item.revision,
  }
  const changed = updatedAt(store, item.slug)
  if (changed) row.updatedAt = changed
  if (item.published) row.publishedAt = item.published.publishedAt
  return row
}

function list(request: FakeRequest, store: FakeStore, context: FakeContext) {
  const q = request.query.get('q')?.toLowerCase() ?? ''
  const product = request.query.get('product') ?? ''
  const status = request.query.get('status') ?? ''
  const after = request.query.get('after')
  let offset = 0
  if (after !== null) {
    const match = /^cursor-(\d+)$/.exec(after)
    if (!match) throw new ApiError(400)
    offset = Number(match[1])
  }
  const rows = [...store.articles.values()]
    .filter((item) => !product || item.draft.products.includes(product))
    .filter((item) => !status || statusOf(item) === status)
    .filter(
      (item) =>
        !q || [item.draft.title, item.draft.summary, item.draft.author, item.slug].join(' ').toLowerCase().includes(q),
    )
    // Latest change first; articles without history keep the order they were stored in.
    .map((item, index) => ({ item, index, at: updatedAt(store, item.slug) ?? '' }))
    .sort((a, b) => (a.at === b.at ? a.index - b.index : a.at < b.at ? 1 : -1))
    .map(({ item }) => summary(store, item))
  const size = context.options.articlePageSize
  const page = rows.slice(offset, offset + size)
  const answer: Record<string, unknown> = { articles: page }
  if (offset + size < rows.length) answer.next = `cursor-${offset + size}`
  return answer
}

function validDraft(value: unknown): value is FakeDraft {
  if (typeof value !== 'object' || value === null) return false
  const item = value as Partial<FakeDraft>
  return (
    typeof item.title === 'string' &&
    item.title.trim() !== '' &&
    Array.isArray(item.products) &&
    item.products.length > 0 &&
    Array.isArray(item.body)
  )
}

function command(slug: string, request: FakeRequest, store: FakeStore, context: FakeContext) {
  checkSlug(slug)
  const body = request.body as {
    expectedRevision?: unknown
    command?: { action?: unknown; article?: unknown }
    requestId?: unknown
  }
  const expected = body?.expectedRevision
  const action = body?.command?.action as Action
  const requestId = body?.requestId
  if (
    !Number.isInteger(expected) ||
    (expected as number) < 0 ||
    !actions.includes(action) ||
    typeof requestId !== 'string' ||
    requestId === ''
  ) {
    throw new ApiError(400)
  }

  // A repeated request id answers what it answered the first time, without acting again.
  const payload = JSON.stringify({ slug, expectedRevision: expected, command: body.command })
  const seen = store.requests.get(`article:${requestId}`)
  if (seen) {
    if (seen.payload !== payload) throw new ApiError(422, 'REQUEST_ID_REUSED')
    return seen.answer
  }

  const existing = store.articles.get(slug)
  let next: FakeArticle
  if (!existing) {
    if (action !== 'save') throw new ApiError(404)
    if (expected !== 0) throw new ApiError(409, 'revision_conflict')
    if (!validDraft(body.command?.article)) throw new ApiError(400)
    next = { slug, revision: 1, draft: body.command.article as FakeDraft }
  } else {
    if (expected !== existing.revision) throw new ApiError(409, 'revision_conflict')
    if (existing.archived) throw new ApiError(409, 'ARTICLE_ARCHIVED')
    next = { ...existing, revision: existing.revision + 1 }
    if (action === 'save') {
      if (!validDraft(body.command?.article)) throw new ApiError(400)
      next.draft = body.command.article as FakeDraft
    } else if (action === 'publish') {
      if (!existing.draft.summary.trim() || !existing.draft.author.trim()) throw new ApiError(400)
      next.published = { publishedAt: context.now() }
    } else if (action === 'unpublish') {
      if (!existing.published) throw new ApiError(409)
      delete next.published
    } else {
      delete next.published
      next.archived = { archivedAt: context.now() }
    }
  }
  store.articles.set(slug, next)
  store.history.set(slug, [
    ...(store.history.get(slug) ?? []),
    { action, articleRevision: next.revision, at: context.now() },
  ])
  store.requests.set(`article:${requestId}`, { payload, answer: next })
  return next
}

function history(slug: string, store: FakeStore, context: FakeContext) {
  if (!store.articles.has(slug)) throw new ApiError(404)
  const events = store.history.get(slug) ?? []
  const limit = context.options.historyLimit
  if (events.length > limit) return { events: events.slice(-limit), limited: true }
  return { events }
}

function upload(slug: string, request: FakeRequest, store: FakeStore, context: FakeContext) {
  checkSlug(slug)
  const file = request.body
  if (!(file instanceof Blob) || !imageTypes.includes(file.type) || file.size > maxImageBytes) {
    throw new ApiError(400, 'INVALID_EDITORIAL_IMAGE')
  }
  const mediaId = context.newId('media')
  store.media.set(`${slug}/${mediaId}`, file)
  return { mediaId }
}

export function handleArticles(request: FakeRequest, store: FakeStore, context: FakeContext): unknown {
  const [, slug, part, ...rest] = request.segments
  const write = request.body !== undefined
  if (slug === undefined) {
    if (write) throw new ApiError(404)
    return list(request, store, context)
  }
  if (rest.length > 0) throw new ApiError(404)
  if (part === undefined) {
    if (write) return command(slug, request, store, context)
    const found = store.articles.get(slug)
    if (!found) throw new ApiError(404)
    return found
  }
  if (part === 'history' && !write) return history(slug, store, context)
  if (part === 'media' && write) return upload(slug, request, store, context)
  throw new ApiError(404)
}

export function handleArticleImage(request: FakeRequest, store: FakeStore): Blob {
  const [area, slug, part, mediaId, ...rest] = request.segments
  if (area !== 'articles' || part !== 'media' || mediaId === undefined || rest.length > 0) throw new ApiError(404)
  const bytes = store.media.get(`${slug}/${mediaId}`)
  if (!bytes) throw new ApiError(404)
  return bytes
}
