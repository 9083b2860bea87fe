import { recordOf, recordWithRows, text, type StaffApi } from '../../frame/records'
import { attachmentListPath } from '../paths'
import type { Attachment, AttachmentListAnswer, InquiryThread } from '../records'

export interface AttachmentLists {
  /** The files of every list that could be read, in message order. */
  attachments: Attachment[]
  /** True when at least one list, or one file of a list, could not be read. */
  missing: boolean
  /** Files of the lists read that could not be read themselves, and are left out. */
  unread: number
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

type ListedFile = AttachmentListAnswer['attachments'][number]

// A file that does not read is left out and counted; the files beside it still show. An answer
// whose list is not a list at all fails, and counts as a missing list.
const readFileList = recordWithRows<AttachmentListAnswer, 'attachments'>(
  {},
  { attachments: recordOf<ListedFile>({ id: text, filename: text, contentType: text }) },
)

interface ReadList {
  files: Attachment[]
  unread: number
}

function filesOf(answer: unknown, messageId: string): ReadList {
  const list = readFileList(answer)
  // The service does not say which message a file belongs to; the list it came from does.
  const files = list.attachments.map(({ id, filename, contentType }) => ({ id, filename, contentType, messageId }))
  return { files, unread: list.unread }
}

/**
 * Reads the file lists of every message that has files, one after another. A list that fails is
 * left out and marked as missing, as is a file of a list that does not read; an abort ends the
 * whole read.
 */
export async function readAttachmentLists(
  api: StaffApi,
  inquiryId: string,
  thread: InquiryThread,
  signal: AbortSignal,
): Promise<AttachmentLists> {
  const attachments: Attachment[] = []
  let missing = false
  let unread = 0
  for (const messageId of messagesWithAttachments(thread)) {
    if (signal.aborted) throw abortReason(signal)
    let list: ReadList | undefined
    try {
      list = filesOf(await api.json(attachmentListPath(inquiryId, messageId), { signal }), messageId)
    } catch {
      if (signal.aborted) throw abortReason(signal)
      list = undefined
    }
    if (signal.aborted) throw abortReason(signal)
    if (list === undefined) {
      missing = true
      continue
    }
    attachments.push(...list.files)
    unread += list.unread
    if (list.unread > 0) missing = true
  }
  return { attachments, missing, unread }
}
