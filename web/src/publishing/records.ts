// The publishing area's public records. Other areas (the overview) read the
// article list through this module only.

import {
  integer,
  optional,
  recordOf,
  recordWithRows,
  text,
  type Reader,
  type StaffApi,
  type Unread,
} from '../frame/records'

export type ArticleStatus = 'draft' | 'published' | 'archived'

/** One row of the article list. */
export interface ArticleSummary {
  slug: string
  title: string
  /** Empty when the article has no category. */
  category: string
  /** Empty when no author is set. */
  author: string
  /** "draft", "published" or "archived"; kept as text since the service may send others. */
  status: ArticleStatus | (string & {})
  /** ISO 8601 time of the last change. */
  updatedAt?: string
  /** ISO 8601 time of publication. */
  publishedAt?: string
  revision: number
}

/** One page of the article list; `next` is the cursor of the following page. */
export interface ArticleListAnswer {
  articles: ArticleSummary[]
  next?: string
}

/** A private image of an article: the media id of its upload and its texts. */
export interface ArticleImage {
  mediaId: string
  alt: string
  /** Absent rather than empty. */
  caption?: string
}

export type Mark = 'bold' | 'italic' | 'underline' | 'strike'

/** Marked text of a block: `from` inclusive, `to` exclusive, marks in the fixed order. */
export interface Span {
  from: number
  to: number
  marks: Mark[]
}

/** Absent when there is neither an indent nor a span. */
export interface TextFormat {
  /** 1 to 4; absent for no indent. */
  indent?: number
  spans?: Span[]
}

export interface TextBlock {
  type: 'paragraph' | 'heading'
  /** Plain text; "\n" is a hard line break. */
  text: string
  format?: TextFormat
}

export interface ImageBlock {
  type: 'image'
  mediaId: string
  alt: string
  caption?: string
}

export interface VideoBlock {
  type: 'video'
  mediaId: string
  caption: string
}

export type Block = TextBlock | ImageBlock | VideoBlock

/** The editable content of an article. */
export interface ArticleDraft {
  title: string
  summary: string
  author: string
  /** Empty for none. */
  category: string
  /** Destination ids in the order they were ticked: "qel", "zelvo", "pendrel". */
  products: string[]
  /** While editing they may hold untrimmed and empty pieces. */
  tags: string[]
  body: Block[]
  cover?: ArticleImage
  /** Carried unchanged; the console never edits it. */
  shareImage?: Record<string, unknown>
  seoTitle?: string
  seoDescription?: string
}

/** One article as the service returns it for a read and for every command. */
export interface Article {
  slug: string
  revision: number
  draft: ArticleDraft
  /** Present while the article is live; only `publishedAt` is read. */
  published?: { publishedAt?: string; [key: string]: unknown }
  /** Present (and not false) once archived; nothing inside is read. */
  archived?: unknown
}

/** What the story import hands the editor. */
export interface ArticleSeed {
  /** Already used for the story's uploaded images. */
  slug: string
  publishedAt: string
  draft: ArticleDraft
}

/** A mark of the body editor's document form. */
export interface EditorMark {
  type: string
  attrs?: Record<string, unknown>
}

/** A node of the body editor's document form. */
export interface EditorNode {
  type: string
  attrs?: Record<string, unknown>
  content?: EditorNode[]
  text?: string
  marks?: EditorMark[]
}

/** The document the body editor is created with and reports on every change. */
export interface EditorDocument {
  type: 'doc'
  content: EditorNode[]
}

export type ArticleAction = 'save' | 'publish' | 'unpublish' | 'archive'

export type ArticleCommandBody =
  { action: 'save'; article: ArticleDraft } | { action: 'publish' } | { action: 'unpublish' } | { action: 'archive' }

/** The body of an article write, keys in this order. */
export interface ArticleCommand {
  expectedRevision: number
  command: ArticleCommandBody
  requestId: string
}

export interface ArticleHistoryEvent {
  action: string
  articleRevision: number
  at: string
}

export interface ArticleHistory {
  events: ArticleHistoryEvent[]
  /** True when the service returned only part of the history. */
  limited?: boolean
}

/** The answer of a media upload. */
export interface MediaAnswer {
  mediaId: string
}

/** Filters of the article list; blank values are left out of the query. */
export interface ArticleListQuery {
  q?: string
  product?: string
  status?: string
  /** The `next` cursor of the page before. */
  after?: string
}

/**
 * The article list path. Without a query it is the bare list (the overview's read);
 * with one, the non-blank keys follow in a fixed order, trimmed and encoded.
 */
export function articleListPath(query?: ArticleListQuery): string {
  if (!query) return '/staff/articles'
  const params = new URLSearchParams()
  for (const key of ['q', 'product', 'status'] as const) {
    const value = query[key]?.trim()
    if (value) params.append(key, value)
  }
  if (query.after !== undefined && query.after !== '') params.append('after', query.after)
  return '/staff/articles?' + params.toString()
}

export const readArticleSummary: Reader<ArticleSummary> = recordOf<ArticleSummary>({
  slug: text,
  title: text,
  category: text,
  author: text,
  status: text,
  updatedAt: optional(text),
  publishedAt: optional(text),
  revision: integer,
})

/** One page of the list: rows that do not read are left out and counted; no `next` is the last page. */
export const readArticleListAnswer: Reader<ArticleListAnswer & Unread> = recordWithRows<ArticleListAnswer, 'articles'>(
  { next: optional(text) },
  { articles: readArticleSummary },
)

/** Reads one page of the article list. */
export function readArticleList(
  api: StaffApi,
  signal: AbortSignal,
  query?: ArticleListQuery,
): Promise<ArticleListAnswer & Unread> {
  return api.json(articleListPath(query), { signal }).then(readArticleListAnswer)
}
