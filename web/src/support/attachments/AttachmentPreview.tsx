import { useLayoutEffect, useRef } from 'react'
import { Download, X } from 'lucide-react'
import { displayFileName, StatusLine, IconButton, landingAttribute, placeFocus } from '../../frame/kit'
import type { StaffApi } from '../../frame/records'
import type { Attachment } from '../records'
import { isPlainTextType, isPreviewImageType, pdfType } from './types'
import { useAttachmentPreview } from './useAttachmentPreview'
import './attachments.css'

export interface AttachmentPreviewProps {
  api: StaffApi
  /** The inquiry's own message id. */
  inquiryId: string
  attachment: Attachment
  close: () => void
}

/** One open attachment in the case's side panel. Key it by message id and file id. */
export function AttachmentPreview({ api, inquiryId, attachment, close }: AttachmentPreviewProps) {
  const { state, retry } = useAttachmentPreview(api, inquiryId, attachment)
  // Header, download name, image text and frame title all show the name without hidden controls.
  const filename = displayFileName(attachment.filename)
  const section = useRef<HTMLElement>(null)

  // The preview opens as a panel does: with the focus, which "Close attachment" gives back to the chip.
  useLayoutEffect(() => {
    placeFocus(section.current)
  }, [])

  return (
    // Also where the focus of "Retry preview" lands, as the button gives way to the loading state.
    <section
      ref={section}
      className="support-resource"
      aria-label="Attachment preview"
      {...{ [landingAttribute]: true }}
      tabIndex={-1}
    >
      <header className="support-panel-header">
        <strong title={filename}>{filename}</strong>
        {state.status === 'ready' && (
          <a
            className="publishing-icon-button"
            href={state.url}
            download={filename}
            title="Download attachment"
            aria-label="Download attachment"
          >
            <Download size={16} aria-hidden="true" />
          </a>
        )}
        <IconButton label="Close attachment" Icon={X} onClick={close} />
      </header>
      {state.status === 'ready' ? (
        <PreviewBody url={state.url} type={state.type} text={state.text} filename={filename} />
      ) : (
        // One line for loading and failure: each of its regions keeps its role, so a retry is heard.
        <div className="support-resource-message">
          <StatusLine error={state.status === 'error'}>
            {state.status === 'error' ? state.error : 'Loading attachment…'}
          </StatusLine>
          {state.status === 'error' && (
            <button type="button" className="support-action-button ops-focus-ring" onClick={retry}>
              Retry preview
            </button>
          )}
        </div>
      )}
    </section>
  )
}

interface PreviewBodyProps {
  url: string
  type: string
  text: string | undefined
  filename: string
}

/** Chooses by the file's own media type, never by what the list said it was. */
export function PreviewBody({ url, type, text, filename }: PreviewBodyProps) {
  if (isPreviewImageType(type)) return <img className="support-resource-image" src={url} alt={filename} />
  if (type === pdfType) {
    // The document comes from outside: it runs with no rights of the console's page.
    return (
      <iframe
        className="support-resource-pdf"
        src={`${url}#view=FitH&navpanes=0`}
        title={filename}
        referrerPolicy="no-referrer"
        sandbox=""
      />
    )
  }
  if (isPlainTextType(type)) return <pre className="support-resource-text">{text ?? ''}</pre>
  return <p className="support-resource-message">Download this attachment to view it.</p>
}
