// The inbox records as the staff service sends them. The preview answers in
// these shapes and the support area reads them through these same types.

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
