import { useCallback, useEffect, useRef, useState } from 'react'
import type { KeyboardEvent } from 'react'
import { ArrowLeft, Reply as ReplyIcon, Save, Send, Settings2, ShieldCheck } from 'lucide-react'
import {
  StatusLine,
  UnreadRows,
  buttonClass,
  formatDateTime,
  handFocus,
  landingAttribute,
  uniqueKeys,
  useAsyncData,
  IconButton,
  Button,
} from '../frame/kit'
import { readInquiryThread, type InboxCategory, type RegisterGuard, type StaffApi } from '../frame/records'
import { inquiryKind, kindLabels, parseSender, websiteTopic } from './inquiry'
import { inquiryPath } from './paths'
import type { Attachment, FollowUp, InboxEntry, InquiryThread, Reply } from './records'
import { AttachmentBar, AttachmentPreview, attachmentChip, attachmentKey, threadHasAttachments } from './attachments'
import { statusChoices, statusLabel } from './search'
import { SupportSelect } from './SupportSelect'
import { replyMaxLength, useCaseActions } from './useCaseActions'
import type { CaseActions as CaseActionsState } from './useCaseActions'

export interface InquiryCaseProps {
  api: StaffApi
  messageId: string
  /** The list's entry for this inquiry, when the current result holds it. */
  entry?: InboxEntry
  allowed: readonly InboxCategory[]
  /** Re-reads the list quietly after a change. */
  changed: () => void
  guard: RegisterGuard
  back: () => void
}

type Tool = 'status' | 'reply'

export function InquiryCase({ api, messageId, entry, allowed, changed, guard, back }: InquiryCaseProps) {
  const fetcher = useCallback(
    (signal: AbortSignal) => api.json(inquiryPath(messageId), { signal }).then(readInquiryThread),
    [api, messageId],
  )
  const read = useAsyncData(fetcher)
  const shown = read.data?.entry ?? entry
  const unavailable = shown !== undefined && !allowed.includes(shown.category as InboxCategory)
  const thread = unavailable ? undefined : read.data
  const [tool, setTool] = useState<Tool>()
  const [opened, setOpened] = useState<Attachment>()

  const { refetch } = read
  const refresh = useCallback(() => {
    refetch()
    changed()
  }, [refetch, changed])
  const actions = useCaseActions({ api, messageId, thread, refresh, guard })

  // The open file goes with the thread it belongs to, as the panel does.
  const usable = thread !== undefined
  const [wasUsable, setWasUsable] = useState(usable)
  if (usable !== wasUsable) {
    setWasUsable(usable)
    if (!usable) setOpened(undefined)
  }

  const side = usable && (tool !== undefined || opened !== undefined)
  const toggle = (next: Tool) => setTool((was) => (was === next ? undefined : next))
  const caseRoot = useRef<HTMLElement>(null)
  const landing = { [landingAttribute]: true, tabIndex: -1 }

  const closeAttachment = (attachment: Attachment) => {
    // The preview goes with its close button; its chip in the strip takes the focus back.
    handFocus(() => (caseRoot.current ? attachmentChip(caseRoot.current, attachment) : null))
    setOpened(undefined)
  }

  return (
    // A control of the case that goes without a successor of its own leaves the focus in the case.
    <section ref={caseRoot} className="support-case" aria-label="Inquiry" {...landing}>
      <header className="publishing-top support-case-header">
        <IconButton label="Back to Support" Icon={ArrowLeft} onClick={back} />
        <span>Support</span>
        {thread && (
          <div className="support-case-tools">
            <IconButton
              label="Inquiry status"
              Icon={Settings2}
              pressed={tool === 'status'}
              onClick={() => toggle('status')}
            />
            <IconButton label="Reply" Icon={ReplyIcon} pressed={tool === 'reply'} onClick={() => toggle('reply')} />
          </div>
        )}
      </header>
      <div className="support-case-layout" data-side={side}>
        <div className="support-message-pane" {...landing}>
          {unavailable ? (
            <StatusLine error>This inquiry is unavailable in this workspace.</StatusLine>
          ) : (
            <>
              {shown && <ConversationHeading entry={shown} />}
              {shown?.source === 'verified_deletion' && <VerifiedDeletionNotice status={shown.status} />}
              {read.loading && <div className="publishing-skeleton support-history-skeleton" aria-hidden="true" />}
              {read.error !== undefined && (
                <>
                  <StatusLine error>{read.error}</StatusLine>
                  <button type="button" className={buttonClass} onClick={read.reload}>
                    Retry history
                  </button>
                </>
              )}
              {thread && <MessageHistory thread={thread} />}
              <UnreadRows count={thread?.unread ?? 0} />
            </>
          )}
        </div>
        {thread && (
          <aside className="support-case-panel" aria-label="Actions and attachments" hidden={!side}>
            <CaseActions tool={tool} actions={actions} signature={thread.replySignature} />
            {opened && (
              <AttachmentPreview
                key={attachmentKey(opened)}
                api={api}
                inquiryId={messageId}
                attachment={opened}
                close={() => closeAttachment(opened)}
              />
            )}
          </aside>
        )}
      </div>
      {thread && threadHasAttachments(thread) && (
        <AttachmentBar api={api} inquiryId={messageId} thread={thread} opened={opened} open={setOpened} />
      )}
    </section>
  )
}

function ConversationHeading({ entry }: { entry: InboxEntry }) {
  const kind = inquiryKind(entry)
  return (
    <div className="support-conversation-heading">
      <div className="support-inquiry-labels">
        <span className="support-kind" data-kind={kind}>
          {websiteTopic(entry) ?? kindLabels[kind]}
        </span>
        <span className="support-status" data-status={entry.status}>
          {statusLabel(entry.status)}
        </span>
      </div>
      <h1>{entry.subject}</h1>
    </div>
  )
}

function reviewText(status: string): string {
  if (status === 'open') return 'Awaiting staff review.'
  if (status === 'in_progress') return 'Staff review in progress.'
  return 'Staff review resolved.'
}

function VerifiedDeletionNotice({ status }: { status: string }) {
  return (
    <div className="support-verified">
      <h2>
        <ShieldCheck size={16} aria-hidden="true" />
        Verified account deletion request
      </h2>
      <p>
        {'Email verification completed. '}
        {reviewText(status)}
      </p>
    </div>
  )
}

type HistoryItem = { type: 'followUp'; time: string; record: FollowUp } | { type: 'reply'; time: string; record: Reply }

/** Follow-ups and replies, oldest first by their time texts; ties keep follow-ups first. */
export function mergeHistory(thread: Pick<InquiryThread, 'followUps' | 'replies'>): HistoryItem[] {
  const followUps = Array.isArray(thread.followUps) ? thread.followUps : []
  const replies = Array.isArray(thread.replies) ? thread.replies : []
  const items: HistoryItem[] = [
    ...followUps.map((record): HistoryItem => ({ type: 'followUp', time: String(record.receivedAt), record })),
    ...replies.map((record): HistoryItem => ({ type: 'reply', time: String(record.sentAt), record })),
  ]
  // The sort is stable, so equal times keep the order built above.
  return items.sort((a, b) => (a.time < b.time ? -1 : a.time > b.time ? 1 : 0))
}

/** A reply's sender: its staff name, else its signature, else a fixed text. */
export function replySender(reply: Reply): string {
  return reply.staffName || reply.signedBy || 'Staff reply'
}

function MessageHistory({ thread }: { thread: InquiryThread }) {
  // A request id may be stored twice by the service; the keys must stay unique all the same.
  const keyOf = uniqueKeys()
  return (
    <section className="support-history" aria-label="Message history">
      <HistoryNote from={thread.entry.from} time={thread.entry.receivedAt} text={thread.entry.text} />
      {mergeHistory(thread).map((item) =>
        item.type === 'followUp' ? (
          <HistoryNote
            key={keyOf(`message:${item.record.messageId}`)}
            from={item.record.from}
            time={item.record.receivedAt}
            text={item.record.text}
          />
        ) : (
          <HistoryNote
            key={keyOf(`reply:${item.record.requestId}`)}
            from={replySender(item.record)}
            time={item.record.sentAt}
            text={item.record.text}
            status={item.record.status}
            signedBy={item.record.signedBy}
          />
        ),
      )}
    </section>
  )
}

interface HistoryNoteProps {
  from: string
  time: string
  text: string
  status?: string
  signedBy?: string
}

function HistoryNote({ from, time, text, status, signedBy }: HistoryNoteProps) {
  const sender = parseSender(from)
  return (
    <article className="support-message">
      <p className="support-message-meta">
        <strong>{sender.name ?? sender.email}</strong>
        {sender.name !== undefined && <span>{sender.email}</span>}
        <time dateTime={time}>{formatDateTime(time)}</time>
        {status && <span>{status}</span>}
      </p>
      <div className="support-message-text">{text}</div>
      {signedBy && (
        <p className="support-signature">
          Kind regards,
          <br />
          {signedBy}
        </p>
      )}
    </article>
  )
}

interface CaseActionsProps {
  tool: Tool | undefined
  actions: CaseActionsState
  signature: string
}

function CaseActions({ tool, actions, signature }: CaseActionsProps) {
  if (tool === undefined && actions.feedback.text === '') return null
  return (
    <section className="support-action-panel" aria-label="Conversation actions">
      {tool === 'status' && (
        <div className="support-status-editor">
          <SupportSelect
            label="Inquiry status"
            value={actions.shownStatus}
            options={statusChoices}
            change={actions.chooseStatus}
          />
          <IconButton
            label="Save inquiry status"
            Icon={Save}
            unavailable={!actions.canSaveStatus}
            onClick={actions.saveStatus}
          />
        </div>
      )}
      {tool === 'reply' && <ReplyForm actions={actions} signature={signature} />}
      <StatusLine error={actions.feedback.error}>{actions.feedback.text}</StatusLine>
    </section>
  )
}

function ReplyForm({ actions, signature }: { actions: CaseActionsState; signature: string }) {
  const input = useRef<HTMLTextAreaElement>(null)
  const sending = actions.pending === 'reply'

  // Choosing the reply tool puts the cursor in the text.
  useEffect(() => {
    input.current?.focus()
  }, [])

  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key === 'Enter' && (event.ctrlKey || event.metaKey)) {
      event.preventDefault()
      actions.sendReply()
    }
  }

  return (
    <form
      className="support-reply-form"
      onSubmit={(event) => {
        event.preventDefault()
        actions.sendReply()
      }}
    >
      <h2>Reply</h2>
      <p className="support-reply-to">
        <strong>To</strong> {actions.recipient}
      </p>
      <textarea
        ref={input}
        className="support-reply-input"
        aria-label="Reply message"
        maxLength={replyMaxLength}
        // Busy, not disabled: a disabled field would drop the focus of the Ctrl+Enter that sent it.
        readOnly={sending}
        aria-disabled={sending || undefined}
        value={actions.text}
        onChange={(event) => actions.setText(event.target.value)}
        onKeyDown={onKeyDown}
      />
      <div className="support-reply-footer">
        {signature ? <span>Signed as {signature}</span> : <span />}
        <Button type="submit" className="support-action-button ops-focus-ring" unavailable={!actions.canSend}>
          <Send size={15} aria-hidden="true" />
          {sending ? 'Sending…' : 'Send reply'}
        </Button>
      </div>
    </form>
  )
}
