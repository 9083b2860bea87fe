// The overview's short feed: article changes and inquiries, newest first.

import type { ArticleSummary } from '../../publishing/records'
import type { InboxEntry } from '../../support/records'

export interface ActivityItem {
  id: string
  value: string
  /** ISO 8601 time. */
  date: string
  kind: string
}

export const activityLimit = 6

/**
 * Article items come first and inbox items after them; the sort is stable, so
 * equal times keep that order. Times are compared as texts: the service sends
 * them all in one ISO 8601 form.
 */
export function recentActivity(
  articles: readonly ArticleSummary[] | undefined,
  entries: readonly InboxEntry[] | undefined,
): ActivityItem[] {
  const items: ActivityItem[] = []
  for (const article of articles ?? []) {
    if (!article.updatedAt) continue
    items.push({
      id: 'article-' + article.slug,
      value: article.title,
      date: article.updatedAt,
      kind: 'Published revision',
    })
  }
  for (const entry of entries ?? []) {
    const changed = entry.statusChangedAt || undefined
    items.push({
      id: 'inbox-' + entry.messageId,
      value: entry.subject,
      date: changed ?? entry.receivedAt,
      kind: changed ? 'Inquiry updated' : 'Inquiry received',
    })
  }
  return items
    .map((item, index) => ({ item, index }))
    .sort((a, b) => (a.item.date < b.item.date ? 1 : a.item.date > b.item.date ? -1 : a.index - b.index))
    .slice(0, activityLimit)
    .map(({ item }) => item)
}
