import type { StaffApi } from '../../frame/records'
import { attachmentListPath } from '../paths'
import type { Attachment, InquiryThread } from '../records'

export interface AttachmentLists {
  /** The files of every list that could be read, in message order. */
  attachments: Attachment[]
  /** True when at least one list could not be read. */
  missing: boolean
}

/** The messages of a thread that carry files: the first message, then its follow-ups. */
export function messagesWithAttachments(thread: InquiryThread): string[] {
  const followUps = Array.isArray(thread.followUps) ? thread.followUps : []
  return [thread.entry, ...followUps]
    .filter((message) => message.attachmentCount > 0)
    .map((message) => message.messageId)
}

function abortReason(signal: AbortSignal): unknown {
  return signal.reason ?? new DOMException('The operation was aborted.', 'AbortError')
}

function isListed(value: unknown): value is Omit<Attachment, 'messageId'> {
  if (typeof value !== 'object' || value === null) return false
  const item = value as Record<string, unknown>
  return typeof item.id === 'string' && typeof item.filename === 'string' && typeof item.contentType === 'string'
}

/** The files of one list, or nothing when the answer is not a list of files. */
function filesOf(answer: unknown, messageId: string): Attachment[] | undefined {
  const listed = (answer as { attachments?: unknown } | null | undefined)?.attachments
  if (!Array.isArray(listed) || !listed.every(isListed)) return undefined
  // The service does not say which message a file belongs to; the list it came from does.
  return listed.map(({ id, filename, contentType }) => ({ id, filename, contentType, messageId }))
}

/**
 * Reads the file lists of every message that has files, one after another. A list that fails is
 * left out and marked as missing; an abort ends the whole read.
 */
export async function readAttachmentLists(
  api: StaffApi,
  inquiryId: string,
  thread: InquiryThread,
  signal: AbortSignal,
): Promise<AttachmentLists> {
  const attachments: Attachment[] = []
  let missing = false
  for (const messageId of messagesWithAttachments(thread)) {
    if (signal.aborted) throw abortReason(signal)
    let files: Attachment[] | undefined
    try {
      files = filesOf(await api.json(attachmentListPath(inquiryId, messageId), { signal }), messageId)
    } catch {
      if (signal.aborted) throw abortReason(signal)
      files = undefined
    }
    if (signal.aborted) throw abortReason(signal)
    if (files === undefined) missing = true
    else attachments.push(...files)
  }
  return { attachments, missing }
}
