import { useCallback, useMemo } from 'react'
import { PageHeader, StatusLine, UnreadRows, buttonClass, mutedTextClass, useAsyncData } from '../frame/kit'
import { readInboxEntry, type ScopedActor, type StaffApi } from '../frame/records'
import { articleListPath, readArticleSummary, type ArticleSummary } from '../publishing/records'
import { inboxSearchPath, type InboxEntry } from '../support/records'
import { recentActivity } from './overview/activity'
import { ProductWorkspaces } from './overview/ProductWorkspaces'
import { RecentActivity } from './overview/RecentActivity'
import { SummaryCard } from './overview/SummaryCard'
import { countsText, hasPrivacyAccess, listOf, summaryCards, type ReadState } from './overview/summary'

export interface OverviewWorkspaceProps {
  api: StaffApi
  actor: ScopedActor
  workspace: string
  go: (page: string, intent?: string) => void
  change: (workspace: string) => void
}

/** The group workspace's landing page: counts of waiting work, recent activity, product workspaces. It only reads. */
export default function OverviewWorkspace({ api, actor, workspace, go, change }: OverviewWorkspaceProps) {
  const editorial = Boolean(actor.editorial)
  const inbox = Boolean(actor.inbox)

  // Each read is skipped without its role and then finishes at once without a list.
  const fetchArticles = useCallback(
    // Read as it came: an answer without its list makes the cards "Restricted", not "Unavailable".
    (signal: AbortSignal) => (editorial ? api.json(articleListPath(), { signal }) : Promise.resolve(undefined)),
    [api, editorial],
  )
  const fetchInbox = useCallback(
    (signal: AbortSignal) => (inbox ? api.json(inboxSearchPath, { signal, body: {} }) : Promise.resolve(undefined)),
    [api, inbox],
  )
  const articleRead = useAsyncData<unknown>(fetchArticles)
  const inboxRead = useAsyncData<unknown>(fetchInbox)

  const articleList = useMemo(() => listOf(articleRead.data, 'articles', readArticleSummary), [articleRead.data])
  const entryList = useMemo(() => listOf(inboxRead.data, 'messages', readInboxEntry), [inboxRead.data])
  const articles: ReadState<ArticleSummary> = {
    list: articleList?.rows,
    error: articleRead.error,
    loading: articleRead.loading,
  }
  const entries: ReadState<InboxEntry> = {
    list: entryList?.rows,
    error: inboxRead.error,
    loading: inboxRead.loading,
  }

  const cards = summaryCards(actor, workspace, articles, entries)
  const activity = useMemo(() => recentActivity(articleList?.rows, entryList?.rows), [articleList, entryList])
  const unread = (articleList?.unread ?? 0) + (entryList?.unread ?? 0)
  const privacy = hasPrivacyAccess(actor, workspace)
  const refresh = () => {
    articleRead.reload()
    inboxRead.reload()
  }

  return (
    <div>
      <PageHeader title="Operations overview" description="Manage your products and business operations." />
      <section aria-label="Operational summary">
        <div className="grid grid-cols-2 gap-3 2xl:grid-cols-4">
          {cards.map((card) => (
            <SummaryCard key={card.label} card={card} open={() => go(card.target.page, card.target.intent)} />
          ))}
        </div>
        <p className={`mt-3 text-xs ${mutedTextClass}`}>Counts reflect the current API result window.</p>
        {/* The cards' values in one line for assistive technology; it stays in the page. */}
        <p role="status" className="sr-only">
          {countsText(cards)}
        </p>
        <div className="mt-3">
          <StatusLine error>{articles.error ?? entries.error}</StatusLine>
          <UnreadRows count={unread} />
        </div>
        <div className="mt-4 flex flex-wrap gap-2">
          {editorial && (
            <button type="button" className={buttonClass} onClick={() => go('publishing', 'new')}>
              Create article
            </button>
          )}
          {inbox && (
            <button type="button" className={buttonClass} onClick={() => go('support')}>
              Open Support
            </button>
          )}
          {privacy && (
            <button type="button" className={buttonClass} onClick={() => go('support', 'deletion')}>
              Review deletion requests
            </button>
          )}
          <button type="button" className={buttonClass} onClick={refresh}>
            Refresh
          </button>
        </div>
        <RecentActivity items={activity} delivered={articles.list !== undefined || entries.list !== undefined} />
      </section>
      <ProductWorkspaces actor={actor} change={change} />
    </div>
  )
}
