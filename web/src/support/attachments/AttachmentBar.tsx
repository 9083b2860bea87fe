import { useCallback } from 'react'
import { File, FileText, Image, Paperclip } from 'lucide-react'
import { displayFileName, uniqueKeys, useAsyncData } from '../../frame/kit'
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
  // A service that lists one file twice must not make two chips share a key.
  const uniqueKey = uniqueKeys()
  const keyOf = (attachment: Attachment) => uniqueKey(attachmentKey(attachment))

  return (
    <div className="support-attachments" role="region" aria-label="Attachments" aria-busy={lists.loading}>
      <Paperclip size={15} aria-hidden="true" />
      {lists.loading && <span role="status">Loading attachments…</span>}
      {attachments.map((attachment) => {
        const pressed = sameAttachment(attachment, opened)
        const name = displayFileName(attachment.filename)
        return (
          <button
            key={keyOf(attachment)}
            type="button"
            className="support-attachment"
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
      {unavailable && (
        <button type="button" className="support-attachment-retry" onClick={lists.reload}>
          Retry unavailable attachments
        </button>
      )}
      {lists.data !== undefined && attachments.length === 0 && !lists.data.missing && (
        <span>No attachments available</span>
      )}
    </div>
  )
}
