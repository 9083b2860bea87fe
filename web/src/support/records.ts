// The support area's public records: what the inbox service delivers. Other
// areas (the overview) read inbox entries through this module only.

// The inbox records themselves are the service's shapes, declared once with the
// frame's service contract.
import type { InboxEntry } from '../frame/records'
export type { FollowUp, InboxEntry, InquiryThread, Reply } from '../frame/records'

/** One file of one message; `messageId` is added by the console, not the service. */
export interface Attachment {
  id: string
  filename: string
  contentType: string
  messageId: string
}

/** The inbox search: the overview's read and the support list's. */
export const inboxSearchPath = '/staff/inbox/search'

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
