import { categoryLabels, productOf, statusLabels } from '../frame/records'
import type { InboxCategory } from '../frame/records'
import { inquiryKind, kindLabels, parseSender, websiteTopic } from './inquiry'
import type { InquiryKind } from './inquiry'
import type { InboxEntry } from './records'

/** A folder is every allowed inbox, one allowed category, or the verified deletion requests. */
export type InboxFolder = 'all' | 'deletion' | InboxCategory

export interface InboxFilters {
  folder: InboxFolder
  /** Empty for every status. */
  status: string
  /** Empty for every kind. */
  kind: InquiryKind | ''
}

export const noFilters: InboxFilters = { folder: 'all', status: '', kind: '' }

/** The filters a page starts with when it is opened for an intent. */
export function filtersForIntent(intent: string | undefined, allowed: readonly string[]): InboxFilters {
  const privacy = allowed.includes('zelvo_privacy')
  if (intent === 'privacy' && privacy) return { folder: 'zelvo_privacy', status: '', kind: 'privacy' }
  if (intent === 'deletion' && privacy) return { folder: 'deletion', status: '', kind: 'privacy' }
  if (intent === 'open') return { folder: 'all', status: 'open', kind: '' }
  return noFilters
}

/** The search body; keys appear only when they filter, in a fixed order. */
export function inboxSearchBody(workspace: string, filters: InboxFilters, query: string): Record<string, unknown> {
  const body: Record<string, unknown> = {}
  if (workspace !== 'group') body.product = productOf(workspace)
  if (filters.folder === 'deletion') {
    body.category = 'zelvo_privacy'
    body.deletionOnly = true
  } else if (filters.folder !== 'all') {
    body.category = filters.folder
  }
  if (filters.status) body.status = filters.status
  if (filters.kind) body.kind = filters.kind
  const q = query.trim()
  if (q) body.q = q
  return body
}

export function isFiltered(filters: InboxFilters, query: string): boolean {
  return Boolean(filters.status || filters.kind || filters.folder !== 'all' || query.trim())
}

export interface Option<T extends string = string> {
  value: T
  label: string
}

export interface KindTab {
  label: string
  kind: InquiryKind | ''
}

/** The kind tabs that the allowed inboxes can fill. */
export function kindTabs(allowed: readonly string[]): KindTab[] {
  const tabs: KindTab[] = [{ label: 'All', kind: '' }]
  if (allowed.includes('zelvo_support'))
    tabs.push({ label: 'Support', kind: 'support' }, { label: 'Reports', kind: 'report' })
  if (allowed.some((category) => category.endsWith('_contact'))) tabs.push({ label: 'Inquiries', kind: 'inquiry' })
  if (allowed.includes('zelvo_privacy')) tabs.push({ label: 'Privacy', kind: 'privacy' })
  return tabs
}

export const statusFilterOptions: Option[] = [
  { value: '', label: 'All statuses' },
  { value: 'open', label: statusLabels.open },
  { value: 'in_progress', label: statusLabels.in_progress },
  { value: 'resolved', label: statusLabels.resolved },
]

export const statusChoices: Option[] = statusFilterOptions.slice(1)

export function inboxOptions(allowed: readonly InboxCategory[]): Option<InboxFolder>[] {
  const options: Option<InboxFolder>[] = [{ value: 'all', label: 'All authorized inboxes' }]
  for (const category of allowed) options.push({ value: category, label: categoryLabels[category] })
  if (allowed.includes('zelvo_privacy')) options.push({ value: 'deletion', label: 'Verified deletion requests' })
  return options
}

/** The label of a status id; unknown statuses have none. */
export function statusLabel(status: string): string {
  return Object.hasOwn(statusLabels, status) ? statusLabels[status as keyof typeof statusLabels] : ''
}

/** What the Type column shows: a deletion request, else a website topic, else the kind. */
export function inboxType(entry: InboxEntry): string {
  if (entry.source === 'verified_deletion') return 'Deletion request'
  return websiteTopic(entry) ?? kindLabels[inquiryKind(entry)]
}

export interface InboxRow {
  key: string
  sender: string
  email: string
  subject: string
  type: string
  /** Milliseconds since 1970, or 0 when the time cannot be read. */
  received: number
  status: string
}

export function inboxRows(entries: readonly InboxEntry[]): InboxRow[] {
  return entries.map((entry) => {
    const sender = parseSender(entry.from)
    const received = Date.parse(entry.receivedAt)
    return {
      key: entry.messageId,
      sender: sender.name ?? sender.email,
      email: sender.email,
      subject: entry.subject,
      type: inboxType(entry),
      received: Number.isFinite(received) ? received : 0,
      status: statusLabel(entry.status),
    }
  })
}
