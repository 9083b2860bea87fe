// The publishing area's public records. Other areas (the overview) read article
// list rows through this module only.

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

export { articleListPath, readArticleList } from './service'
export type { ArticleListQuery } from './service'
