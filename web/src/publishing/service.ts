// Service paths and reads of the publishing area.

import type { StaffApi } from '../frame/records'
import type { ArticleListAnswer } from './records'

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

/** Reads one page of the article list. */
export function readArticleList(
  api: StaffApi,
  signal: AbortSignal,
  query?: ArticleListQuery,
): Promise<ArticleListAnswer> {
  return api.json(articleListPath(query), { signal }) as Promise<ArticleListAnswer>
}
