import { useCallback, useEffect, useRef } from 'react'
import { StatusLine, UnreadRows, buttonClass, cardClass, formatDateTime, useAsyncData } from '../../frame/kit'
import type { StaffApi } from '../../frame/records'
import { readArticleHistory } from '../service'
import { useOpener } from '../useOpener'
import '../publishing.css'

export interface RevisionHistoryProps {
  api: StaffApi
  /** The saved article's slug. */
  slug: string
  close: () => void
}

/** The article's command history in a modal dialog; closing it aborts the read. */
export function RevisionHistory({ api, slug, close }: RevisionHistoryProps) {
  const dialog = useRef<HTMLDialogElement>(null)
  const history = useAsyncData(useCallback((signal: AbortSignal) => readArticleHistory(api, slug, signal), [api, slug]))
  // Closed, the dialog gives the focus back to "Revision history".
  const returnFocus = useOpener()
  const dismiss = () => {
    returnFocus()
    close()
  }

  useEffect(() => {
    const element = dialog.current
    if (element && !element.open) element.showModal()
  }, [])

  const events = Array.isArray(history.data?.events) ? history.data.events : []
  let status: string | undefined
  if (history.loading) status = 'Loading history…'
  else if (history.data?.limited === true) status = 'Showing a bounded history sample.'

  return (
    <dialog
      ref={dialog}
      className={`${cardClass} publishing-dialog publishing-history`}
      aria-label="Revision history"
      onCancel={(event) => {
        // The caller removes the dialog; it must not close itself behind React's back.
        event.preventDefault()
        dismiss()
      }}
    >
      <div className="publishing-dialog-header">
        <h2>Revision history</h2>
        <button type="button" className={buttonClass} onClick={dismiss}>
          Close
        </button>
      </div>
      <StatusLine error={history.error !== undefined}>{history.error ?? status}</StatusLine>
      <UnreadRows count={history.data?.unread ?? 0} />
      {events.length > 0 ? (
        <ol className="publishing-history-list">
          {events.map((event, index) => (
            <li key={index}>
              <span className="publishing-history-action">{`${event.action} · revision ${event.articleRevision}`}</span>
              <time className="publishing-history-time" dateTime={event.at}>
                {formatDateTime(event.at)}
              </time>
            </li>
          ))}
        </ol>
      ) : null}
    </dialog>
  )
}
