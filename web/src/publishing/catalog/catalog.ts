// The catalog's rows: one service page of articles, with the website's stories merged into the
// first page, and the filters both are judged by.
import type { ArticleSummary } from '../records'
import type { WebsiteStory } from '../stories/reader'

export interface StatusFilter {
  value: '' | 'draft' | 'published' | 'archived'
  label: string
}

export const statusFilters: readonly StatusFilter[] = [
  { value: '', label: 'All articles' },
  { value: 'draft', label: 'Drafts' },
  { value: 'published', label: 'Published' },
  { value: 'archived', label: 'Archived' },
]

export const articleStatusLabels: Readonly<Record<string, string>> = {
  draft: 'Draft',
  published: 'Published',
  archived: 'Archived',
}

export interface CatalogFilters {
  /** The debounced search text. */
  q: string
  /** Empty in the group workspace. */
  product: string
  status: string
}

export interface CatalogRow {
  /** The slug. */
  key: string
  title: string
  category: string
  author: string
  /** The status label. */
  status: string
  /** Milliseconds since the epoch; 0 when the date is missing or does not parse. */
  updated: number
  /** The article behind a managed row. */
  article?: ArticleSummary
  /** The story behind a website row. */
  story?: WebsiteStory
}

/** The status filter an intent selects: only one of the filter values, else all articles. */
export function statusFromIntent(intent: string | undefined): StatusFilter['value'] {
  return statusFilters.find((filter) => filter.value !== '' && filter.value === intent)?.value ?? ''
}

export function statusLabel(status: string): string {
  return Object.hasOwn(articleStatusLabels, status) ? articleStatusLabels[status] : status
}

/** Milliseconds of an ISO time, or 0. */
export function timeOf(value: string | undefined): number {
  if (typeof value !== 'string' || value === '') return 0
  const time = Date.parse(value)
  return Number.isNaN(time) ? 0 : time
}

/** Whether the website's stories belong in the list under this status filter. */
export function storiesShownFor(status: string): boolean {
  return status === '' || status === 'published'
}

export function matchesStoryFilters(story: WebsiteStory, filters: CatalogFilters): boolean {
  if (!storiesShownFor(filters.status)) return false
  if (filters.product !== '' && !(story.products as readonly string[]).includes(filters.product)) return false
  const query = filters.q.trim().toLowerCase()
  if (query === '') return true
  return story.title.toLowerCase().includes(query) || story.category.toLowerCase().includes(query)
}

/** The stories listed beside this page's articles: on page 1 only, and none that an article of the page already has. */
export function listedStories(
  stories: readonly WebsiteStory[],
  articles: readonly ArticleSummary[],
  filters: CatalogFilters,
  firstPage: boolean,
): WebsiteStory[] {
  if (!firstPage) return []
  const slugs = new Set(articles.map((article) => article.slug))
  return stories.filter((story) => matchesStoryFilters(story, filters) && !slugs.has(story.slug))
}

const dash = '—'

export function catalogRows(articles: readonly ArticleSummary[], stories: readonly WebsiteStory[]): CatalogRow[] {
  const managed = articles.map<CatalogRow>((article) => ({
    key: article.slug,
    title: article.title,
    category: article.category || dash,
    author: article.author || dash,
    status: statusLabel(article.status),
    updated: timeOf(article.updatedAt) || timeOf(article.publishedAt),
    article,
  }))
  const site = stories.map<CatalogRow>((story) => ({
    key: story.slug,
    title: story.title,
    category: story.category || dash,
    author: dash,
    status: 'Published',
    updated: timeOf(story.publishedAt),
    story,
  }))
  return [...managed, ...site]
}

/** The catalog's source of stories in a workspace without a website: nothing, at once. */
export function noWebsiteStories(): Promise<WebsiteStory[]> {
  return Promise.resolve([])
}

export const articleDateFormat = new Intl.DateTimeFormat(undefined, { dateStyle: 'medium', timeZone: 'UTC' })

/** The cursors of the pages opened so far under one list path; page 1 has the empty cursor. */
export interface Pager {
  path: string
  stack: readonly string[]
}

export function pagerStack(pager: Pager, path: string): readonly string[] {
  return pager.path === path ? pager.stack : ['']
}
