import type { InboxEntry } from './records'

export type InquiryKind = 'support' | 'report' | 'inquiry' | 'privacy'

export const kindLabels: Record<InquiryKind, string> = {
  support: 'Support',
  report: 'Report',
  inquiry: 'Inquiry',
  privacy: 'Privacy',
}

export const websiteTopics = ['Products', 'Software', 'Cloud', 'Corporate', 'Research'] as const
export type WebsiteTopic = (typeof websiteTopics)[number]

const reportPrefix = '[Report a problem]'

// Records are taken as the service sends them; a missing text must not break a view.
function textOf(value: unknown): string {
  return typeof value === 'string' ? value : ''
}

type KindFields = Pick<InboxEntry, 'category' | 'source' | 'subject'>

/** The one kind of an inquiry; the first rule that holds decides. */
export function inquiryKind(entry: KindFields): InquiryKind {
  if (entry.category === 'zelvo_privacy') return 'privacy'
  if (entry.category !== 'zelvo_support') return 'inquiry'
  if (entry.source === 'website' && textOf(entry.subject).startsWith(reportPrefix)) return 'report'
  return 'support'
}

/** The bracketed topic of a message sent through the group's public website form. */
export function websiteTopic(entry: KindFields): WebsiteTopic | undefined {
  if (entry.source !== 'website' || entry.category !== 'qel_contact') return undefined
  const subject = textOf(entry.subject)
  return websiteTopics.find((topic) => subject.startsWith(`[${topic}] `))
}

export interface Sender {
  name?: string
  email: string
}

// Lazy name, optional blanks, one bracketed address, optional blanks, end.
const senderPattern = /^([\s\S]*?)\s*<([^<>]+)>\s*$/

/** Splits "Name <address>" into its parts; anything else is taken as the address. */
export function parseSender(from: string): Sender {
  const text = textOf(from)
  const match = senderPattern.exec(text)
  if (!match) return { email: text }
  let name = match[1].trim()
  if (name.length >= 2 && name.startsWith('"') && name.endsWith('"')) name = name.slice(1, -1).trim()
  const email = match[2].trim()
  return { ...(name ? { name } : {}), email: email || text }
}
