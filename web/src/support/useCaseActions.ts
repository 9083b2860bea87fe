import { useCallback, useEffect, useRef, useState } from 'react'
import { errorMessage, recordOf, text } from '../frame/records'
import type { Feedback } from '../frame/kit'
import type { RegisterGuard, StaffApi } from '../frame/records'
import { parseSender } from './inquiry'
import { inquiryReplyPath, inquiryStatusPath } from './paths'
import type { InquiryThread, ReplyAnswer } from './records'

export type CaseAction = 'status' | 'reply'

/** Delivery states that count as a stored or sent reply. */
export const replySuccessStatuses: ReadonlySet<string> = new Set(['local', 'sent', 'queued', 'accepted', 'delivered'])

export const minimumReplyLength = 2
export const replyMaxLength = 4000

interface ReplyKey {
  text: string
  requestId: string
}

const noFeedback: Feedback = { text: '', error: false }

// An answer without a delivery state says nothing of the reply: it fails like a lost answer.
const readReplyAnswer = recordOf<ReplyAnswer>({ status: text })

export interface CaseActionsInput {
  api: StaffApi
  messageId: string
  /** The thread while it can be worked on; none while loading, failed or unavailable. */
  thread: InquiryThread | undefined
  /** Re-reads the thread and the list without clearing them. */
  refresh: () => void
  guard: RegisterGuard
}

export interface CaseActions {
  /** The status shown in the editor: the chosen one, else the thread's. */
  shownStatus: string
  chooseStatus: (status: string) => void
  canSaveStatus: boolean
  saveStatus: () => void
  text: string
  setText: (text: string) => void
  canSend: boolean
  sendReply: () => void
  pending: CaseAction | undefined
  feedback: Feedback
  recipient: string
}

/**
 * The state behind a case's tools. It lives as long as the case, not only while
 * the thread shows, so an unsent reply survives a failed re-read of the thread
 * and stays under the guard until the user answers for it.
 */
export function useCaseActions({ api, messageId, thread, refresh, guard }: CaseActionsInput): CaseActions {
  const [chosenStatus, setChosenStatus] = useState<string>()
  const [text, setTextState] = useState('')
  const [pending, setPending] = useState<CaseAction>()
  const [feedback, setFeedback] = useState<Feedback>(noFeedback)
  const inFlight = useRef<AbortController | null>(null)
  const replyKey = useRef<ReplyKey | null>(null)
  const textRef = useRef('')

  const setText = useCallback((next: string) => {
    textRef.current = next
    setTextState(next)
  }, [])

  // The guard reads refs, so the one registration always sees the current draft.
  useEffect(() => {
    guard(() => {
      if (inFlight.current) return false
      if (textRef.current.trim() === '') return true
      return window.confirm('Discard this unsent reply?')
    })
    return () => guard()
  }, [guard])

  // Leaving the case drops whatever is still on its way.
  useEffect(() => () => inFlight.current?.abort(), [])

  // Feedback belongs to the shown thread; a failed re-read takes it away.
  const usable = thread !== undefined
  const [wasUsable, setWasUsable] = useState(usable)
  if (usable !== wasUsable) {
    setWasUsable(usable)
    if (!usable) setFeedback(noFeedback)
  }

  const run = useCallback(async (action: CaseAction, write: (signal: AbortSignal) => Promise<void>) => {
    if (inFlight.current) return
    const controller = new AbortController()
    inFlight.current = controller
    setPending(action)
    setFeedback(noFeedback)
    try {
      await write(controller.signal)
    } catch (failure) {
      if (!controller.signal.aborted) setFeedback({ text: errorMessage(failure), error: true })
    } finally {
      inFlight.current = null
      if (!controller.signal.aborted) setPending(undefined)
    }
  }, [])

  const currentStatus = thread?.entry.status ?? ''
  const shownStatus = chosenStatus ?? currentStatus

  const saveStatus = () => {
    if (!thread || shownStatus === currentStatus) return
    const status = shownStatus
    void run('status', async (signal) => {
      await api.json(inquiryStatusPath(messageId), { signal, body: { status } })
      if (signal.aborted) return
      setFeedback({ text: 'Inquiry status saved.', error: false })
      refresh()
    })
  }

  const sendReply = () => {
    const trimmed = text.trim()
    if (!thread || inFlight.current || trimmed.length < minimumReplyLength) return
    if (!window.confirm('Save this sample reply locally?')) return
    // The same text keeps its request id across retries, so the service can drop a repeat.
    if (!replyKey.current || replyKey.current.text !== trimmed) {
      replyKey.current = { text: trimmed, requestId: crypto.randomUUID() }
    }
    const { requestId } = replyKey.current
    void run('reply', async (signal) => {
      const answer = await api.json(inquiryReplyPath(messageId), {
        signal,
        body: { text: trimmed, requestId },
      })
      if (signal.aborted) return
      const { status } = readReplyAnswer(answer)
      if (replySuccessStatuses.has(status)) {
        replyKey.current = null
        setText('')
        setFeedback({ text: 'Saved locally. No email sent.', error: false })
        refresh()
      } else {
        setFeedback({ text: `Email service status: ${status}.`, error: true })
      }
    })
  }

  return {
    shownStatus,
    chooseStatus: setChosenStatus,
    canSaveStatus: thread !== undefined && pending === undefined && shownStatus !== currentStatus,
    saveStatus,
    text,
    setText,
    canSend: thread !== undefined && pending === undefined && text.trim().length >= minimumReplyLength,
    sendReply,
    pending,
    feedback,
    recipient: thread ? parseSender(thread.entry.from).email : '',
  }
}
