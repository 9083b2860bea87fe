// The support area's public records: what the inbox service delivers, and the
// client-side rules every support view applies to it. Other areas (the overview)
// read inbox entries through this module only.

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
  /** Delivery state, shown as sent. */
  status: string
  staffName?: string
  signedBy?: string
}

export interface InquiryThread {
  entry: InboxEntry
  followUps: FollowUp[]
  replies: Reply[]
  replySignature: string
}

/** One file of one message; `messageId` is added by the console, not the service. */
export interface Attachment {
  id: string
  filename: string
  contentType: string
  messageId: string
}

export interface InboxSearchAnswer {
  messages: InboxEntry[]
}

export interface AttachmentListAnswer {
  attachments: Omit<Attachment, 'messageId'>[]
}

export interface ReplyAnswer {
  status: string
}

export type { InquiryStatus } from '../frame/records'

export { inquiryKind, kindLabels, websiteTopic, websiteTopics, parseSender } from './inquiry'
export type { InquiryKind, WebsiteTopic, Sender } from './inquiry'
export {
  inquiryPath,
  inquiryStatusPath,
  inquiryReplyPath,
  attachmentListPath,
  attachmentPath,
  inboxSearchPath,
} from './paths'
