// Service paths of one inquiry and its files; the inbox search path is a public
// record. Every id placed in a path is encoded.

export function inquiryPath(messageId: string): string {
  return '/staff/inbox/' + encodeURIComponent(messageId)
}

export function inquiryStatusPath(messageId: string): string {
  return inquiryPath(messageId) + '/status'
}

export function inquiryReplyPath(messageId: string): string {
  return inquiryPath(messageId) + '/reply'
}

/** The list of files of one message (the first message or a follow-up) of an inquiry. */
export function attachmentListPath(inquiryId: string, messageId: string): string {
  return inquiryPath(inquiryId) + '/messages/' + encodeURIComponent(messageId) + '/attachments'
}

export function attachmentPath(inquiryId: string, messageId: string, attachmentId: string): string {
  return attachmentListPath(inquiryId, messageId) + '/' + encodeURIComponent(attachmentId)
}
