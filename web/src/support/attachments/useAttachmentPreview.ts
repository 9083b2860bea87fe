import { useCallback, useEffect, useState } from 'react'
import { errorMessage } from '../../frame/records'
import type { StaffApi } from '../../frame/records'
import { attachmentPath } from '../paths'
import type { Attachment } from '../records'

export type AttachmentPreviewState =
  | { status: 'loading' }
  | {
      status: 'ready'
      /** The object URL of the file; it lives exactly as long as this preview. */
      url: string
      /** The file's own media type, which may differ from the listed one. */
      type: string
      /** The file's text, for plain text only. */
      text?: string
    }
  | { status: 'error'; error: string }

export interface AttachmentPreview {
  state: AttachmentPreviewState
  /** Empties the preview and reads the file again. */
  retry: () => void
}

interface Stored {
  read: ReadKey
  state: AttachmentPreviewState
}

interface ReadKey {
  api: StaffApi
  inquiryId: string
  messageId: string
  id: string
  attempt: number
}

const loading: AttachmentPreviewState = { status: 'loading' }

function sameRead(a: ReadKey, b: ReadKey): boolean {
  return (
    a.api === b.api &&
    a.inquiryId === b.inquiryId &&
    a.messageId === b.messageId &&
    a.id === b.id &&
    a.attempt === b.attempt
  )
}

function readFile(api: StaffApi, path: string, signal: AbortSignal): Promise<Blob> {
  // Without a file operation there is no way to the bytes; that reads as a failed connection.
  if (!api.blob) return Promise.reject(new Error('This client reads no files.'))
  return api.blob(path, signal)
}

/**
 * Reads one attachment's bytes and makes the object URL the preview shows. Every read has its own
 * abort signal and owns the one URL it made: a new read, or the preview going away, aborts the
 * read and revokes that URL, so a late answer never shows and no URL outlives its preview.
 */
export function useAttachmentPreview(api: StaffApi, inquiryId: string, attachment: Attachment): AttachmentPreview {
  const { messageId, id } = attachment
  const [attempt, setAttempt] = useState(0)
  const [stored, setStored] = useState<Stored>()
  const current: ReadKey = { api, inquiryId, messageId, id, attempt }

  useEffect(() => {
    const read: ReadKey = { api, inquiryId, messageId, id, attempt }
    const controller = new AbortController()
    const { signal } = controller
    let url: string | undefined
    const run = async () => {
      const file = await readFile(api, attachmentPath(inquiryId, messageId, id), signal)
      const type = file.type
      const text = type.startsWith('text/plain') ? await file.text() : undefined
      if (signal.aborted) return
      url = URL.createObjectURL(file)
      setStored({ read, state: { status: 'ready', url, type, ...(text !== undefined ? { text } : {}) } })
    }
    run().catch((failure: unknown) => {
      if (!signal.aborted) setStored({ read, state: { status: 'error', error: errorMessage(failure) } })
    })
    return () => {
      controller.abort()
      if (url !== undefined) URL.revokeObjectURL(url)
    }
  }, [api, inquiryId, messageId, id, attempt])

  const retry = useCallback(() => setAttempt((value) => value + 1), [])
  // Only the outcome of the current read is shown; anything older is already revoked.
  const state = stored !== undefined && sameRead(stored.read, current) ? stored.state : loading
  return { state, retry }
}
