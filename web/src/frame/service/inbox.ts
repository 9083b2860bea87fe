// The inbox records as the staff service sends them. The preview answers in
// these shapes and the support area reads them through these same types.
import { number, optional, recordOf, recordWithRows, text, type Reader, type Unread } from './shapes'

/** One inquiry as a search lists it, and the head of its thread. */
export interface InboxEntry {
  messageId: string
  subject: string
  /** Inbox category id; values outside the known five fall through the rules. */
  category: string
  status: string
  text: string
  /** "website", "verified_deletion" or anything else the service sends. */
  source: string
  from: string
  attachmentCount: number
  receivedAt: string
  statusChangedAt?: string
}

/** A later message from the sender in the same thread. */
export interface FollowUp {
  messageId: string
  from: string
  text: string
  receivedAt: string
  attachmentCount: number
}

/** A reply written by staff. */
export interface Reply {
  requestId: string
  text: string
  sentAt: string
  /** Delivery state, shown as sent; a reply may have none. */
  status?: string
  staffName?: string
  signedBy?: string
}

export interface InquiryThread {
  entry: InboxEntry
  followUps: FollowUp[]
  replies: Reply[]
  replySignature: string
}

export const readInboxEntry: Reader<InboxEntry> = recordOf<InboxEntry>({
  messageId: text,
  subject: text,
  category: text,
  status: text,
  text,
  source: text,
  from: text,
  attachmentCount: number,
  receivedAt: text,
  statusChangedAt: optional(text),
})

const readFollowUp = recordOf<FollowUp>({
  messageId: text,
  from: text,
  text,
  receivedAt: text,
  attachmentCount: number,
})

const readReply = recordOf<Reply>({
  requestId: text,
  text,
  sentAt: text,
  status: optional(text),
  staffName: optional(text),
  signedBy: optional(text),
})

/** A thread read: its head must read; follow-ups and replies that do not are left out and counted. */
export const readInquiryThread: Reader<InquiryThread & Unread> = recordWithRows<InquiryThread, 'followUps' | 'replies'>(
  { entry: readInboxEntry, replySignature: text },
  { followUps: readFollowUp, replies: readReply },
)

export interface InboxSearch {
  messages: InboxEntry[]
}

/** A search answer: entries that do not read are left out and counted. */
export const readInboxSearch: Reader<InboxSearch & Unread> = recordWithRows<InboxSearch, 'messages'>(
  {},
  { messages: readInboxEntry },
)
