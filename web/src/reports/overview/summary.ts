// The overview's counts: which cards an actor sees, and what each card reads.

import { CircleQuestionMark, FilePenLine, Headphones, Newspaper, ShieldCheck, type LucideIcon } from 'lucide-react'
import { allowedCategories, isRecord, rowsOf, type Reader, type Rows, type ScopedActor } from '../../frame/records'
import type { ArticleSummary } from '../../publishing/records'
import type { InboxEntry } from '../../support/records'

/** Where one read stands, as the page's data hook reports it. */
export interface ReadState<T> {
  /** The list of the answer; undefined until a list arrived, or when the answer held none. */
  list: readonly T[] | undefined
  error: string | undefined
  loading: boolean
}

/** A card's value: a count, or the state of the read that feeds it. */
export type CardValue = number | 'Loading…' | 'Unavailable' | 'Restricted'

export function cardValue<T>(read: ReadState<T>, matches: (item: T) => boolean): CardValue {
  if (read.list) return read.list.filter(matches).length
  if (read.loading) return 'Loading…'
  if (read.error !== undefined) return 'Unavailable'
  return 'Restricted'
}

/**
 * The list under `key` of an answer, or undefined when the answer holds no list there (the card
 * then reads "Restricted"). Rows are read as every area reads them: one that does not read is left
 * out and counted.
 */
export function listOf<T>(answer: unknown, key: string, readRow: Reader<T>): Rows<T> | undefined {
  if (!isRecord(answer) || !Array.isArray(answer[key])) return undefined
  return rowsOf(readRow)(answer[key])
}

export interface CardTarget {
  page: 'support' | 'publishing'
  intent: string
}

export interface SummaryCardSpec {
  label: string
  Icon: LucideIcon
  value: CardValue
  target: CardTarget
}

/** Privacy access: an inbox role that may see the ZELVO privacy inbox in this workspace. */
export function hasPrivacyAccess(actor: ScopedActor, workspace: string): boolean {
  return Boolean(actor.inbox) && allowedCategories(actor.inbox, workspace).includes('zelvo_privacy')
}

const isOpenInquiry = (entry: InboxEntry) => entry.status === 'open' && entry.category !== 'zelvo_privacy'
const isDraft = (article: ArticleSummary) => article.status === 'draft'
const isPublished = (article: ArticleSummary) => article.status === 'published'
const isUnresolvedPrivacy = (entry: InboxEntry) => entry.category === 'zelvo_privacy' && entry.status !== 'resolved'
const isPendingDeletion = (entry: InboxEntry) => entry.source === 'verified_deletion' && entry.status !== 'resolved'

/** The cards the actor sees, in their fixed order. */
export function summaryCards(
  actor: ScopedActor,
  workspace: string,
  articles: ReadState<ArticleSummary>,
  entries: ReadState<InboxEntry>,
): SummaryCardSpec[] {
  const privacy = hasPrivacyAccess(actor, workspace)
  const cards: SummaryCardSpec[] = []
  if (actor.inbox === 'support' || actor.inbox === 'administrator') {
    cards.push({
      label: 'Open inquiries',
      Icon: Headphones,
      value: cardValue(entries, isOpenInquiry),
      target: { page: 'support', intent: 'open' },
    })
  }
  if (actor.editorial) {
    cards.push(
      {
        label: 'Editorial drafts',
        Icon: FilePenLine,
        value: cardValue(articles, isDraft),
        target: { page: 'publishing', intent: 'draft' },
      },
      {
        label: 'Published articles',
        Icon: Newspaper,
        value: cardValue(articles, isPublished),
        target: { page: 'publishing', intent: 'published' },
      },
    )
  }
  if (privacy) {
    cards.push(
      {
        label: 'Unresolved privacy inquiries',
        Icon: ShieldCheck,
        value: cardValue(entries, isUnresolvedPrivacy),
        target: { page: 'support', intent: 'privacy' },
      },
      {
        label: 'Deletion requests awaiting review',
        Icon: CircleQuestionMark,
        value: cardValue(entries, isPendingDeletion),
        target: { page: 'support', intent: 'deletion' },
      },
    )
  }
  return cards
}

/**
 * What the page's refresh line says of its counts: "Loading…" while a card's read runs, then every
 * card's label and value at once, so that a refresh is heard once and not once per card.
 */
export function countsText(cards: readonly SummaryCardSpec[]): string {
  if (cards.some((card) => card.value === 'Loading…')) return 'Loading…'
  return cards
    .map((card) => `${card.label}: ${typeof card.value === 'number' ? card.value.toLocaleString() : card.value}`)
    .join(', ')
}
