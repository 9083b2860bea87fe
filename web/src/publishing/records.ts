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

export { articleListPath, readArticleList } from './service'
export type { ArticleListQuery } from './service'
