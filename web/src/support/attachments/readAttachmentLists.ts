import { listOf, recordOf, text, type StaffApi } from '../../frame/records'
import { attachmentListPath } from '../paths'
import type { Attachment, AttachmentListAnswer, InquiryThread } from '../records'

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

const readFileList = recordOf<AttachmentListAnswer>({
  // One file that does not read makes the list unread: the message says it has that file.
  attachments: listOf(
    recordOf<AttachmentListAnswer['attachments'][number]>({ id: text, filename: text, contentType: text }),
  ),
})

/** The files of one list; a list with a file that does not read fails, and counts as missing. */
function filesOf(answer: unknown, messageId: string): Attachment[] {
  // The service does not say which message a file belongs to; the list it came from does.
  return readFileList(answer).attachments.map(({ id, filename, contentType }) => ({
    id,
    filename,
    contentType,
    messageId,
  }))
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
