import { useCallback, useMemo, useState } from 'react'
import { useAsyncData, useDebouncedQuery, type AsyncData, type DebouncedQuery } from '../../frame/kit'
import { productOf } from '../../frame/records'
import type { StaffApi, Unread } from '../../frame/records'
import { articleListPath, readArticleListAnswer, type ArticleListAnswer, type ArticleSummary } from '../records'
import { readStoryList, type WebsiteStory } from '../stories/reader'
import {
  listedStories,
  noWebsiteStories,
  pagerStack,
  statusFromIntent,
  type CatalogFilters,
  type Pager,
} from './catalog'

export interface ArticleCatalogInput {
  api: StaffApi
  workspace: string
  intent: string | undefined
  /** Raised when an editor closed: the current page is read again in place. */
  refresh: number
}

export interface ArticleCatalogState {
  filters: CatalogFilters
  setStatus: (status: string) => void
  search: DebouncedQuery
  list: AsyncData<ArticleListAnswer & Unread>
  site: AsyncData<WebsiteStory[]>
  /** The answer's articles; empty while there is none. */
  managed: readonly ArticleSummary[]
  /** The website stories listed on this page. */
  live: readonly WebsiteStory[]
  /** The cursor stack; its length is the page number. */
  pages: readonly string[]
  /** The list path with its cursor. */
  path: string
  /** The list path without cursor. */
  listPath: string
  previous: () => void
  next: () => void
}

export function useArticleCatalog({ api, workspace, intent, refresh }: ArticleCatalogInput): ArticleCatalogState {
  const [status, setStatus] = useState<string>(() => statusFromIntent(intent))
  const search = useDebouncedQuery()
  const product = workspace === 'group' ? '' : productOf(workspace)
  const filters = useMemo<CatalogFilters>(() => ({ q: search.query, product, status }), [search.query, product, status])

  const listPath = articleListPath(filters)
  const [pager, setPager] = useState<Pager>({ path: listPath, stack: [''] })
  const pages = pagerStack(pager, listPath)
  const cursor = pages[pages.length - 1]
  const path = articleListPath({ ...filters, after: cursor })

  const list = useAsyncData(
    useCallback(async (signal: AbortSignal) => readArticleListAnswer(await api.json(path, { signal })), [api, path]),
    refresh,
  )
  // Read once per page mount; only "Retry website" reads again.
  const site = useAsyncData(
    useCallback(
      (signal: AbortSignal) => (workspace === 'pendrel' ? noWebsiteStories() : readStoryList(signal)),
      [workspace],
    ),
  )

  const answered = list.data?.articles
  const managed = useMemo(() => answered ?? [], [answered])
  const firstPage = pages.length === 1
  const stories = site.data
  const live = useMemo(
    () => listedStories(stories ?? [], managed, filters, firstPage),
    [stories, managed, filters, firstPage],
  )

  const nextCursor = list.data?.next
  const next = useCallback(() => {
    if (typeof nextCursor !== 'string' || nextCursor === '') return
    setPager({ path: listPath, stack: [...pages, nextCursor] })
  }, [listPath, pages, nextCursor, setPager])
  const previous = useCallback(() => {
    if (pages.length > 1) setPager({ path: listPath, stack: pages.slice(0, -1) })
  }, [listPath, pages, setPager])

  return { filters, setStatus, search, list, site, managed, live, pages, path, listPath, previous, next }
}
