import type { Actor } from '../navigation'
import type { InboxEntry, InquiryThread } from './inbox'
import type { JsonOptions, StaffApi } from './types'

export const offlinePreviewText = 'Unavailable in the offline preview.'

function deepFreeze<T>(value: T): T {
  if (typeof value === 'object' && value !== null) {
    for (const inner of Object.values(value)) deepFreeze(inner)
    Object.freeze(value)
  }
  return value
}

/** The preview's fixed actor: the inbox role "support" in the group workspace, no role elsewhere. */
export const previewActor: Actor = deepFreeze({
  uid: 'preview',
  inbox: 'support',
  scopes: { group: { inbox: 'support' }, zelvo: {} },
})

const sampleRows = [
  {
    topic: 'Products',
    title: 'Qel One support',
    question: 'How do I change the sections in the sidebar?',
    name: 'Amara',
  },
  {
    topic: 'Software',
    title: 'Business automation',
    question: 'Can you connect our stock records to the order form?',
    name: 'Bongani',
  },
  {
    topic: 'Cloud',
    title: 'Cloud and infrastructure',
    question: 'We need a recovery plan for our booking system.',
    name: 'Chloe',
  },
  {
    topic: 'Corporate',
    title: 'Partnerships',
    question: 'Could we run a product workshop for local businesses?',
    name: 'Dawit',
  },
  {
    topic: 'Research',
    title: 'Research collaboration',
    question: 'We would like to compare offline synchronisation methods.',
    name: 'Elena',
  },
] as const

const senderDomain = 'example.com'
const hour = 60 * 60 * 1000

/** The five sample inquiries, the first one hour older than `start`, each next one an hour older. */
export function previewSamples(start: Date): InquiryThread[] {
  return sampleRows.map((row, index) => ({
    entry: {
      messageId: `demo-${index}`,
      subject: `[${row.topic}] ${row.title} · Qel-DEMO${index}`,
      category: 'qel_contact',
      status: index === 2 ? 'in_progress' : 'open',
      text: row.question,
      source: 'website',
      from: `${row.name} <${row.name.toLowerCase()}@${senderDomain}>`,
      attachmentCount: 0,
      receivedAt: new Date(start.getTime() - (index + 1) * hour).toISOString(),
    },
    followUps: [],
    replies: [],
    replySignature: 'Qel Team',
  }))
}

type Body = Readonly<Record<string, unknown>>

function recordOf(body: JsonOptions['body']): Body {
  if (typeof body !== 'object' || body === null || body instanceof Blob || Array.isArray(body)) return {}
  return body as Body
}

/** A field of the body as text; empty texts and other values count as absent. */
function textField(body: Body, key: string): string | undefined {
  const value = body[key]
  return typeof value === 'string' && value !== '' ? value : undefined
}

// Answers are copies: nothing a caller does to an answer may reach the store.
function copy<T>(value: T): T {
  return structuredClone(value)
}

/**
 * The in-process stand-in for the staff service: the session, the sections
 * echo, the inbox search and the five sample inquiries, kept in memory.
 * Every other path is refused. Answers are computed at the moment of the
 * call and handed back as an already settled promise.
 */
export class PreviewService implements StaffApi {
  readonly #threads: InquiryThread[]

  constructor(start: Date = new Date()) {
    this.#threads = previewSamples(start)
  }

  // The signal is ignored: the answer is already there when the call returns.
  async json<T = unknown>(path: string, options: JsonOptions = {}): Promise<T> {
    return this.#dispatch(path, recordOf(options.body)) as T
  }

  // One store serves every workspace.
  forDesk(_workspace: string): StaffApi {
    return this
  }

  #dispatch(path: string, body: Body): unknown {
    if (path === '/staff/session') return copy(previewActor)
    if (path === '/staff/sections') {
      const hidden = body.hidden
      return { hidden: Array.isArray(hidden) ? copy(hidden) : [] }
    }
    if (path === '/staff/inbox/search') return { messages: this.#search(body).map((entry) => copy(entry)) }

    // Only inquiry paths are answered; ids are compared as sent, without decoding.
    const [, root, area, id, action] = path.split('/')
    const thread =
      root === 'staff' && area === 'inbox'
        ? this.#threads.find((candidate) => candidate.entry.messageId === id)
        : undefined
    if (!thread) throw new Error(offlinePreviewText)

    if (action === 'status') {
      const status = textField(body, 'status')
      if (status !== undefined) thread.entry.status = status
    } else if (action === 'reply') {
      const requestId = textField(body, 'requestId')
      const text = textField(body, 'text')
      if (requestId !== undefined && text !== undefined) {
        thread.replies.push({ requestId, text, sentAt: new Date().toISOString(), status: 'Local preview' })
        return { status: 'local' }
      }
    }
    return copy(thread)
  }

  #search(body: Body): InboxEntry[] {
    const kind = textField(body, 'kind')
    if (kind !== undefined && kind !== 'inquiry') return []
    const category = textField(body, 'category')
    const status = textField(body, 'status')
    const query = textField(body, 'q')?.toLowerCase()
    return this.#threads
      .map((thread) => thread.entry)
      .filter(
        (entry) =>
          (category === undefined || entry.category === category) &&
          (status === undefined || entry.status === status) &&
          (query === undefined || `${entry.subject} ${entry.from} ${entry.text}`.toLowerCase().includes(query)),
      )
  }
}
