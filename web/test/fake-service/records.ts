// The records the fake staff service keeps, in the service's own JSON shapes.

// The inquiry records are the service contract's own.
import type { InboxEntry as FakeInboxEntry, InquiryThread as FakeThread } from '../../src/frame/service'
export type {
  FollowUp as FakeFollowUp,
  InboxEntry as FakeInboxEntry,
  InquiryThread as FakeThread,
  Reply as FakeReply,
} from '../../src/frame/service'

/** A file of one message of a thread, with its bytes. */
export interface FakeAttachment {
  id: string
  filename: string
  contentType: string
  /** The message (first message or follow-up) that carries it. */
  messageId: string
  bytes: Blob
}

export interface FakeImage {
  mediaId: string
  alt: string
  caption?: string
}

export type FakeBlock =
  | {
      type: 'paragraph' | 'heading'
      text: string
      format?: { indent?: number; spans?: { from: number; to: number; marks: string[] }[] }
    }
  | { type: 'image'; mediaId: string; alt: string; caption?: string }
  | { type: 'video'; mediaId: string; caption: string }

export interface FakeDraft {
  title: string
  summary: string
  author: string
  category: string
  products: string[]
  tags: string[]
  body: FakeBlock[]
  cover?: FakeImage
  shareImage?: Record<string, unknown>
  seoTitle?: string
  seoDescription?: string
}

export interface FakeArticle {
  slug: string
  revision: number
  draft: FakeDraft
  published?: { publishedAt: string }
  archived?: { archivedAt: string }
}

export interface FakeHistoryEvent {
  action: string
  articleRevision: number
  at: string
}

export interface FakeMemberAccess {
  teamId?: string
  manager?: boolean
  editorial?: 'editor' | 'publisher'
  inbox?: 'support' | 'privacy' | 'administrator'
  paused?: boolean
  owner?: boolean
}

export interface FakeMember {
  uid: string
  label: string
  email: string
  owner?: boolean
  active: boolean
  access: FakeMemberAccess
}

export interface FakeTeam {
  id: string
  name: string
  description: string
}

export interface FakeActivity {
  action: string
  subject: string
  actor: string
  at: string
  before?: FakeMemberAccess
  after?: FakeMemberAccess
}

/** An account that may be given access by its e-mail address. */
export interface FakeAccount {
  uid: string
  label: string
  email: string
  /** Inactive or unverified accounts are refused. */
  usable: boolean
}

export interface FakeTeamsWorkspace {
  members: FakeMember[]
  teams: FakeTeam[]
  activity: FakeActivity[]
  /** The signed-in staff member is an owner. */
  owner: boolean
  revision: number
  /** Accounts that "add" can find. */
  accounts: FakeAccount[]
  /** Uids that no command may change. */
  protectedUids: string[]
}

// Builders with plain defaults, so a test names only what it is about.

let serial = 0
const nextId = (prefix: string) => `${prefix}-${(serial += 1)}`

export function inboxEntry(fields: Partial<FakeInboxEntry> = {}): FakeInboxEntry {
  return {
    messageId: nextId('msg'),
    subject: 'Question about my order',
    category: 'qel_contact',
    status: 'open',
    text: 'Hello, I have a question.',
    source: 'website',
    from: 'Noor Haddad <noor@example.com>',
    attachmentCount: 0,
    receivedAt: '2026-03-01T08:00:00.000Z',
    ...fields,
  }
}

export function thread(entry: Partial<FakeInboxEntry> = {}, rest: Partial<Omit<FakeThread, 'entry'>> = {}): FakeThread {
  return { entry: inboxEntry(entry), followUps: [], replies: [], replySignature: 'Qel Team', ...rest }
}

export function draft(fields: Partial<FakeDraft> = {}): FakeDraft {
  return {
    title: 'An article',
    summary: '',
    author: '',
    category: '',
    products: ['qel'],
    tags: [],
    body: [],
    ...fields,
  }
}

export function article(
  fields: Partial<Omit<FakeArticle, 'draft'>> & { draft?: Partial<FakeDraft> } = {},
): FakeArticle {
  const { draft: draftFields, ...rest } = fields
  return { slug: nextId('article'), revision: 1, ...rest, draft: draft(draftFields) }
}

export function member(fields: Partial<FakeMember> = {}): FakeMember {
  const uid = fields.uid ?? nextId('staff')
  return { uid, label: `Staff ${uid}`, email: `${uid}@example.com`, active: true, access: {}, ...fields }
}

export function teamsWorkspace(fields: Partial<FakeTeamsWorkspace> = {}): FakeTeamsWorkspace {
  return { members: [], teams: [], activity: [], owner: false, revision: 1, accounts: [], protectedUids: [], ...fields }
}
