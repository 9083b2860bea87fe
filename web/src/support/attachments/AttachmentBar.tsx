import { useCallback } from 'react'
import { File, FileText, Image, Paperclip } from 'lucide-react'
import { StatusLine, displayFileName, landingAttribute, uniqueKeys, useAsyncData } from '../../frame/kit'
import type { StaffApi } from '../../frame/records'
import type { Attachment, InquiryThread } from '../records'
import { readAttachmentLists } from './readAttachmentLists'
import { attachmentKey, isPreviewImageType, pdfType, sameAttachment } from './types'
import './attachments.css'

export interface AttachmentBarProps {
  api: StaffApi
  /** The inquiry's own message id. */
  inquiryId: string
  /** A new record after every re-read of the case, and each one reads the lists anew. */
  thread: InquiryThread
  opened: Attachment | undefined
  open: (attachment: Attachment) => void
}

/** True when the first message or a follow-up says it carries files. */
export function threadHasAttachments(thread: InquiryThread): boolean {
  const followUps = Array.isArray(thread.followUps) ? thread.followUps : []
  return thread.entry.attachmentCount > 0 || followUps.some((followUp) => followUp.attachmentCount > 0)
}

/** What the strip says of the files of its lists that could not be read. */
export function unreadFilesText(count: number): string {
  return count === 1
    ? '1 attachment could not be read and is not shown.'
    : `${count.toLocaleString()} attachments could not be read and are not shown.`
}

/** The chip of a file in the strip inside `container`, found by message id and file id. */
export function attachmentChip(container: ParentNode, attachment: Attachment): HTMLElement | null {
  const key = attachmentKey(attachment)
  return (
    [...container.querySelectorAll<HTMLElement>('.support-attachments button.support-attachment')].find(
      (chip) => chip.getAttribute('data-attachment') === key,
    ) ?? null
  )
}

function ChipIcon({ contentType }: { contentType: string }) {
  if (isPreviewImageType(contentType)) return <Image size={14} aria-hidden="true" />
  if (contentType === pdfType) return <FileText size={14} aria-hidden="true" />
  return <File size={14} aria-hidden="true" />
}

/** The strip of files at the foot of a case; a chip opens its file in the side panel. */
export function AttachmentBar({ api, inquiryId, thread, opened, open }: AttachmentBarProps) {
  const fetcher = useCallback(
    (signal: AbortSignal) => readAttachmentLists(api, inquiryId, thread, signal),
    [api, inquiryId, thread],
  )
  const lists = useAsyncData(fetcher)
  const attachments = lists.data?.attachments ?? []
  const unavailable = lists.error !== undefined || lists.data?.missing === true
  const unread = lists.data?.unread ?? 0
  // One line says what the strip is doing and what it found: it stays in the page, so it is heard.
  const said = lists.loading
    ? 'Loading attachments…'
    : unread > 0
      ? unreadFilesText(unread)
      : lists.data !== undefined && attachments.length === 0 && !lists.data.missing
        ? 'No attachments available'
        : ''
  // A service that lists one file twice must not make two chips share a key.
  const uniqueKey = uniqueKeys()
  const keyOf = (attachment: Attachment) => uniqueKey(attachmentKey(attachment))

  return (
    // The strip takes the focus of its retry, which gives way to the strip's loading state.
    <div
      className="support-attachments"
      role="region"
      aria-label="Attachments"
      aria-busy={lists.loading}
      {...{ [landingAttribute]: true }}
      tabIndex={-1}
    >
      <Paperclip size={15} aria-hidden="true" />
      {attachments.map((attachment) => {
        const pressed = sameAttachment(attachment, opened)
        const name = displayFileName(attachment.filename)
        return (
          <button
            key={keyOf(attachment)}
            type="button"
            className="support-attachment"
            data-attachment={attachmentKey(attachment)}
            title={name}
            aria-pressed={pressed}
            onClick={() => {
              if (!pressed) open(attachment)
            }}
          >
            <ChipIcon contentType={attachment.contentType} />
            <span>{name}</span>
          </button>
        )
      })}
      <StatusLine>{said}</StatusLine>
      {unavailable && (
        <button type="button" className="support-attachment-retry" onClick={lists.reload}>
          Retry unavailable attachments
        </button>
      )}
    </div>
  )
}
