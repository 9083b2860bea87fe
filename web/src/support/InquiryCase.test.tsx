import { act, fireEvent, screen, waitFor, within } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { describe, expect, it, vi } from 'vitest'
import { createFakeService, thread } from '../../test/fake-service'
import type { FakeService, FakeServiceOptions, FakeThread } from '../../test/fake-service'
import { mountSupport } from '../../test/support/mountSupport'
import { mergeHistory, replySender } from './InquiryCase'

const caseId = 'case-1'
const replyPath = `/staff/inbox/${caseId}/reply`
const statusPath = `/staff/inbox/${caseId}/status`
const threadPath = `/staff/inbox/${caseId}`

function serviceWith(
  item: Partial<FakeThread['entry']> = {},
  rest: Partial<Omit<FakeThread, 'entry'>> = {},
  options: FakeServiceOptions = {},
) {
  return createFakeService({
    threads: [thread({ messageId: caseId, subject: 'Printer on fire', ...item }, rest)],
    ...options,
  })
}

async function openCase(service: FakeService, options: Parameters<typeof mountSupport>[1] = {}) {
  const view = mountSupport(service, { selected: caseId, ...options })
  await screen.findByRole('region', { name: 'Message history' })
  return view
}

async function openReply(user: ReturnType<typeof userEvent.setup>) {
  await user.click(screen.getByRole('button', { name: 'Reply' }))
  return screen.getByRole('textbox', { name: 'Reply message' })
}

/** The one live region of the role that says something; the empty ones stay in the page. */
function saidBy(role: 'status' | 'alert'): HTMLElement {
  const regions = screen.queryAllByRole(role).filter((region) => region.textContent !== '')
  expect(regions).toHaveLength(1)
  return regions[0]
}
const findSaid = (role: 'status' | 'alert') => waitFor(() => saidBy(role))

/** Busy or waiting, yet focusable: unavailable to assistive technology, and a press starts nothing. */
async function expectUnavailable(user: ReturnType<typeof userEvent.setup>, button: HTMLElement, service: FakeService) {
  expect(button).toHaveAttribute('aria-disabled', 'true')
  expect(button).toBeEnabled()
  const calls = service.calls.length
  await user.click(button)
  expect(service.calls).toHaveLength(calls)
}

const confirm = () => vi.mocked(window.confirm)
const replyIds = (service: FakeService) =>
  service.callsTo(replyPath).map((call) => (call.body as { requestId: string }).requestId)

describe('InquiryCase replies', () => {
  it('sends the trimmed text, empties the form and re-reads the thread and the list', async () => {
    const user = userEvent.setup()
    const service = serviceWith({}, { replySignature: 'Qel Team' }, { replyStatus: 'local' })
    const view = await openCase(service)
    const searches = service.callsTo('/staff/inbox/search').length
    const input = await openReply(user)
    expect(input).toHaveFocus()
    expect(screen.getByText('Signed as Qel Team')).toBeInTheDocument()
    await user.type(input, '  We are on it.  ')
    await user.click(screen.getByRole('button', { name: 'Send reply' }))
    expect(confirm()).toHaveBeenCalledWith('Save this sample reply locally?')
    expect(await findSaid('status')).toHaveTextContent('Saved locally. No email sent.')
    expect(service.callsTo(replyPath)[0].body).toEqual({ text: 'We are on it.', requestId: expect.any(String) })
    expect(input).toHaveValue('')
    await waitFor(() => expect(service.callsTo(threadPath)).toHaveLength(2))
    expect(service.callsTo('/staff/inbox/search')).toHaveLength(searches + 1)
    const history = screen.getByRole('region', { name: 'Message history' })
    await within(history).findByText('We are on it.')
    // Nothing is left unsent, so leaving asks nothing.
    confirm().mockClear()
    expect(view.allowLeave()).toBe(true)
    expect(confirm()).not.toHaveBeenCalled()
  })

  it('keeps the request id while the same text is retried and makes a new one for another text', async () => {
    const user = userEvent.setup()
    const service = serviceWith()
    const failing = service.fail(replyPath, 'network')
    await openCase(service)
    const input = await openReply(user)
    const send = () => user.click(screen.getByRole('button', { name: 'Send reply' }))
    const steps: [string, 'same' | 'new'][] = [
      ['Hello there', 'new'],
      ['Hello there  ', 'same'],
      ['Hello  there', 'new'],
      ['Hello  there', 'same'],
      ['Hello  there!', 'new'],
    ]
    for (const [text, expected] of steps) {
      await user.clear(input)
      await user.type(input, text)
      await send()
      await findSaid('alert')
      const ids = replyIds(service)
      if (ids.length > 1) {
        if (expected === 'same') expect(ids.at(-1)).toBe(ids.at(-2))
        else expect(ids.at(-1)).not.toBe(ids.at(-2))
      }
      expect(input).toHaveValue(text)
    }
    expect(failing.count).toBe(steps.length)
    expect(saidBy('alert')).toHaveTextContent('The connection did not complete. Check the service and try again.')
  })

  it('stores a reply once when the answer was lost and the same reply is sent again', async () => {
    const user = userEvent.setup()
    const service = serviceWith()
    service.fail(replyPath, 'network', { times: 1, afterApply: true })
    await openCase(service)
    const input = await openReply(user)
    await user.type(input, 'Only once, please')
    await user.click(screen.getByRole('button', { name: 'Send reply' }))
    await findSaid('alert')
    await user.click(screen.getByRole('button', { name: 'Send reply' }))
    expect(await screen.findByText('Saved locally. No email sent.')).toBeInTheDocument()
    const [first, second] = replyIds(service)
    expect(second).toBe(first)
    expect(service.store.threads.get(caseId)?.replies).toHaveLength(1)
  })

  it('drops the request id after a success, so the same text later is a new reply', async () => {
    const user = userEvent.setup()
    const service = serviceWith()
    await openCase(service)
    const input = await openReply(user)
    for (let round = 0; round < 2; round += 1) {
      await user.type(input, 'Same words')
      await user.click(screen.getByRole('button', { name: 'Send reply' }))
      await waitFor(() => expect(input).toHaveValue(''))
    }
    const [first, second] = replyIds(service)
    expect(second).not.toBe(first)
  })

  it('reports a delivery state that is no success and keeps the text', async () => {
    const user = userEvent.setup()
    const service = serviceWith({}, {}, { replyStatus: 'bounced' })
    await openCase(service)
    const input = await openReply(user)
    await user.type(input, 'Try this')
    await user.click(screen.getByRole('button', { name: 'Send reply' }))
    expect(await findSaid('alert')).toHaveTextContent('Email service status: bounced.')
    expect(input).toHaveValue('Try this')
  })

  it.each<[string, unknown]>([
    ['no status', {}],
    ['a status that is a number', { status: 200 }],
    ['a status that is null', { status: null }],
    ['no record at all', null],
  ])(
    'fails an answer with %s with the connection text, keeps the text and retries under the same id',
    async (_name, answer) => {
      const user = userEvent.setup()
      const service = serviceWith()
      const rule = service.answerWith(replyPath, answer)
      await openCase(service)
      const input = await openReply(user)
      await user.type(input, 'Try this')
      await user.click(screen.getByRole('button', { name: 'Send reply' }))
      expect(await findSaid('alert')).toHaveTextContent(
        'The connection did not complete. Check the service and try again.',
      )
      expect(input).toHaveValue('Try this')
      expect(service.store.threads.get(caseId)?.replies).toHaveLength(0)

      rule.clear()
      await user.click(screen.getByRole('button', { name: 'Send reply' }))
      expect(await findSaid('status')).toHaveTextContent('Saved locally. No email sent.')
      const [first, second] = replyIds(service)
      expect(second).toBe(first)
    },
  )

  it.each(['local', 'sent', 'queued', 'accepted', 'delivered'])('counts %s as a success', async (status) => {
    const user = userEvent.setup()
    await openCase(serviceWith({}, {}, { replyStatus: status }))
    const input = await openReply(user)
    await user.type(input, 'Fine')
    await user.click(screen.getByRole('button', { name: 'Send reply' }))
    expect(await findSaid('status')).toHaveTextContent('Saved locally. No email sent.')
  })

  it('sends nothing when the confirmation is declined', async () => {
    const user = userEvent.setup()
    const service = serviceWith()
    await openCase(service)
    const input = await openReply(user)
    await user.type(input, 'Not yet')
    confirm().mockReturnValueOnce(false)
    await user.click(screen.getByRole('button', { name: 'Send reply' }))
    expect(service.callsTo(replyPath)).toHaveLength(0)
    expect(input).toHaveValue('Not yet')
  })

  it.each([
    ['x', false],
    ['  x  ', false],
    ['xy', true],
  ])('a reply of %j can be sent: %s', async (text, sendable) => {
    const user = userEvent.setup()
    const service = serviceWith()
    await openCase(service)
    const input = await openReply(user)
    await user.type(input, text)
    const send = screen.getByRole('button', { name: 'Send reply' })
    expect(send.getAttribute('aria-disabled') === 'true').toBe(!sendable)
    if (!sendable) {
      await expectUnavailable(user, send, service)
      // The press kept the focus on the button, where the user put it.
      expect(send).toHaveFocus()
      input.focus()
    }
    await user.keyboard('{Control>}{Enter}{/Control}')
    await waitFor(() => expect(service.callsTo(replyPath)).toHaveLength(sendable ? 1 : 0))
    // Ctrl+Enter never adds a line.
    if (!sendable) expect(input).toHaveValue(text)
  })

  it('sends with Cmd+Enter too', async () => {
    const user = userEvent.setup()
    const service = serviceWith()
    await openCase(service)
    const input = await openReply(user)
    await user.type(input, 'From a Mac')
    await user.keyboard('{Meta>}{Enter}{/Meta}')
    await waitFor(() => expect(service.callsTo(replyPath)).toHaveLength(1))
  })

  it('shows Sending… and ignores a second send while the reply is in flight', async () => {
    const user = userEvent.setup()
    const service = serviceWith()
    const hold = service.hold(replyPath)
    await openCase(service)
    const input = await openReply(user)
    await user.type(input, 'Patience')
    await user.click(screen.getByRole('button', { name: 'Send reply' }))
    await hold.nextCall()
    const sending = screen.getByRole('button', { name: 'Sending…' })
    await expectUnavailable(user, sending, service)
    expect(sending).toHaveFocus()
    // Busy, not disabled: the field keeps a focus but takes no text.
    expect(input).toHaveAttribute('aria-disabled', 'true')
    expect(input).toHaveAttribute('readonly')
    await user.type(input, ' more')
    expect(input).toHaveValue('Patience')
    fireEvent.keyDown(input, { key: 'Enter', ctrlKey: true })
    fireEvent.submit(input.closest('form')!)
    expect(service.callsTo(replyPath)).toHaveLength(1)
    hold.release()
    await waitFor(() => expect(input).toHaveValue(''))
  })
})

describe('InquiryCase guard', () => {
  it('asks before an unsent reply is left, and a declined answer keeps the case and the text', async () => {
    const user = userEvent.setup()
    const service = serviceWith()
    const view = await openCase(service)
    const input = await openReply(user)
    await user.type(input, 'Half a thought')
    confirm().mockReturnValueOnce(false)
    await user.click(screen.getByRole('button', { name: 'Back to Support' }))
    expect(confirm()).toHaveBeenLastCalledWith('Discard this unsent reply?')
    expect(view.navigate).toHaveLastReturnedWith(false)
    expect(screen.getByRole('region', { name: 'Message history' })).toBeInTheDocument()
    expect(input).toHaveValue('Half a thought')
    // A desk move from elsewhere (history buttons, sidebar) asks the same question.
    confirm().mockReturnValueOnce(true)
    view.visit()
    expect(confirm()).toHaveBeenCalledTimes(2)
    expect(screen.queryByRole('region', { name: 'Message history' })).not.toBeInTheDocument()
    expect(view.registerGuard).toHaveBeenLastCalledWith()
    expect(view.slot.guard).toBeUndefined()
  })

  it('asks nothing for a text of blanks', async () => {
    const user = userEvent.setup()
    const view = await openCase(serviceWith())
    await user.type(await openReply(user), '    ')
    expect(view.allowLeave()).toBe(true)
    expect(confirm()).not.toHaveBeenCalled()
  })

  it('keeps the reply text when the tool is switched or closed', async () => {
    const user = userEvent.setup()
    const view = await openCase(serviceWith())
    await user.type(await openReply(user), 'Keep me')
    await user.click(screen.getByRole('button', { name: 'Inquiry status' }))
    await user.click(screen.getByRole('button', { name: 'Inquiry status' }))
    expect(screen.queryByRole('textbox')).not.toBeInTheDocument()
    confirm().mockReturnValueOnce(false)
    expect(view.allowLeave()).toBe(false)
    expect(await openReply(user)).toHaveValue('Keep me')
  })

  it.each([
    ['a status save', 'status'],
    ['a reply', 'reply'],
  ])('refuses every move without a question while %s is in flight', async (_name, action) => {
    const user = userEvent.setup()
    const service = serviceWith()
    const view = await openCase(service)
    if (action === 'status') {
      const hold = service.hold(statusPath)
      await user.click(screen.getByRole('button', { name: 'Inquiry status' }))
      await user.click(screen.getByRole('button', { name: /^Inquiry status / }))
      await user.click(screen.getByRole('option', { name: 'Resolved' }))
      await user.click(screen.getByRole('button', { name: 'Save inquiry status' }))
      await hold.nextCall()
      await expectUnavailable(user, screen.getByRole('button', { name: 'Save inquiry status' }), service)
    } else {
      service.hold(replyPath)
      await user.type(await openReply(user), 'On its way')
      await user.click(screen.getByRole('button', { name: 'Send reply' }))
      await waitFor(() => expect(service.callsTo(replyPath)).toHaveLength(1))
    }
    confirm().mockClear()
    await user.click(screen.getByRole('button', { name: 'Back to Support' }))
    expect(view.navigate).toHaveLastReturnedWith(false)
    expect(view.allowLeave()).toBe(false)
    expect(confirm()).not.toHaveBeenCalled()
    expect(screen.getByRole('region', { name: 'Message history' })).toBeInTheDocument()
  })

  it('aborts an action in flight when the case goes and shows nothing of it', async () => {
    const user = userEvent.setup()
    const service = serviceWith()
    const hold = service.hold(statusPath)
    const view = await openCase(service)
    await user.click(screen.getByRole('button', { name: 'Inquiry status' }))
    await user.click(screen.getByRole('button', { name: /^Inquiry status / }))
    await user.click(screen.getByRole('option', { name: 'Resolved' }))
    await user.click(screen.getByRole('button', { name: 'Save inquiry status' }))
    const held = await hold.nextCall()
    view.unmount()
    expect(held.call.signal?.aborted).toBe(true)
  })
})

describe('InquiryCase status', () => {
  it('saves the chosen status, then re-reads and disables the button again', async () => {
    const user = userEvent.setup()
    const service = serviceWith({ status: 'open' })
    await openCase(service)
    await user.click(screen.getByRole('button', { name: 'Inquiry status' }))
    const save = screen.getByRole('button', { name: 'Save inquiry status' })
    await expectUnavailable(user, save, service)
    await user.click(screen.getByRole('button', { name: /^Inquiry status / }))
    await user.click(screen.getByRole('option', { name: 'In progress' }))
    expect(save).not.toHaveAttribute('aria-disabled')
    save.focus()
    await user.keyboard('{Enter}')
    expect(await findSaid('status')).toHaveTextContent('Inquiry status saved.')
    expect(service.callsTo(statusPath)[0].body).toEqual({ status: 'in_progress' })
    await waitFor(() => expect(document.querySelector('.support-status')).toHaveTextContent('In progress'))
    // Unavailable again once the thread carries the saved status, and still holding the focus.
    expect(save).toHaveFocus()
    await expectUnavailable(user, save, service)
  })

  it('keeps the chosen status and reads nothing again when the save fails', async () => {
    const user = userEvent.setup()
    const service = serviceWith({ status: 'open' })
    service.failOnce(statusPath, { status: 403 })
    await openCase(service)
    const reads = service.callsTo(threadPath).length
    const searches = service.callsTo('/staff/inbox/search').length
    await user.click(screen.getByRole('button', { name: 'Inquiry status' }))
    await user.click(screen.getByRole('button', { name: /^Inquiry status / }))
    await user.click(screen.getByRole('option', { name: 'Resolved' }))
    await user.click(screen.getByRole('button', { name: 'Save inquiry status' }))
    expect(await findSaid('alert')).toHaveTextContent('This Qel Account does not have permission for this operation.')
    expect(screen.getByRole('button', { name: /^Inquiry status / })).toHaveTextContent('Resolved')
    expect(screen.getByRole('button', { name: 'Save inquiry status' })).toBeEnabled()
    expect(document.querySelector('.support-status')).toHaveTextContent('Open')
    expect(service.callsTo(threadPath)).toHaveLength(reads)
    expect(service.callsTo('/staff/inbox/search')).toHaveLength(searches)
  })

  it.each([
    ['open', 'Awaiting staff review.'],
    ['in_progress', 'Staff review in progress.'],
    ['resolved', 'Staff review resolved.'],
    ['archived', 'Staff review resolved.'],
  ])('a verified deletion request in %s reads %j', async (status, sentence) => {
    await openCase(serviceWith({ category: 'zelvo_privacy', source: 'verified_deletion', status }), { role: 'privacy' })
    expect(screen.getByRole('heading', { level: 2, name: 'Verified account deletion request' })).toBeInTheDocument()
    expect(screen.getByText(`Email verification completed. ${sentence}`)).toBeInTheDocument()
  })

  it('follows the saved status in the deletion notice', async () => {
    const user = userEvent.setup()
    await openCase(serviceWith({ category: 'zelvo_privacy', source: 'verified_deletion', status: 'in_progress' }), {
      role: 'privacy',
    })
    await user.click(screen.getByRole('button', { name: 'Inquiry status' }))
    await user.click(screen.getByRole('button', { name: /^Inquiry status / }))
    await user.click(screen.getByRole('option', { name: 'Resolved' }))
    await user.click(screen.getByRole('button', { name: 'Save inquiry status' }))
    expect(await screen.findByText('Email verification completed. Staff review resolved.')).toBeInTheDocument()
  })
})

describe('InquiryCase reading', () => {
  it('keeps an unsent reply and its guard when a quiet re-read fails, and gives it back on retry', async () => {
    const user = userEvent.setup()
    const service = serviceWith({ status: 'open' })
    const view = await openCase(service)
    await user.type(await openReply(user), 'Draft that must survive')
    await user.click(screen.getByRole('button', { name: 'Inquiry status' }))
    await user.click(screen.getByRole('button', { name: /^Inquiry status / }))
    await user.click(screen.getByRole('option', { name: 'Resolved' }))
    service.failOnce(threadPath, 'network')
    await user.click(screen.getByRole('button', { name: 'Save inquiry status' }))
    expect(await screen.findByRole('button', { name: 'Retry history' })).toBeInTheDocument()
    expect(screen.queryByRole('button', { name: 'Reply' })).not.toBeInTheDocument()
    expect(screen.queryByRole('complementary', { name: 'Actions and attachments' })).not.toBeInTheDocument()

    confirm().mockReturnValueOnce(false)
    expect(view.allowLeave()).toBe(false)
    expect(confirm()).toHaveBeenLastCalledWith('Discard this unsent reply?')

    await user.click(screen.getByRole('button', { name: 'Retry history' }))
    await screen.findByRole('region', { name: 'Message history' })
    expect(await openReply(user)).toHaveValue('Draft that must survive')
  })

  it('shows the list entry, the failure and Retry history when the first read fails', async () => {
    const user = userEvent.setup()
    const service = serviceWith()
    service.failOnce(threadPath, { status: 404 })
    mountSupport(service)
    await user.click(await screen.findByRole('button', { name: /Noor Haddad/ }))
    expect(await findSaid('alert')).toHaveTextContent('This record could not be found.')
    expect(screen.getByRole('heading', { level: 1, name: 'Printer on fire' })).toBeInTheDocument()
    expect(screen.queryByRole('button', { name: 'Reply' })).not.toBeInTheDocument()
    await user.click(screen.getByRole('button', { name: 'Retry history' }))
    expect(await screen.findByRole('region', { name: 'Message history' })).toBeInTheDocument()
  })

  it('refuses an inquiry of an inbox the role may not see, before the thread arrives', async () => {
    const user = userEvent.setup()
    const service = serviceWith({ category: 'zelvo_privacy', subject: 'Private matter' })
    const hold = service.hold(threadPath)
    mountSupport(service, { role: 'support' })
    await user.click(await screen.findByRole('button', { name: /Noor Haddad/ }))
    await hold.nextCall()
    expect(saidBy('alert')).toHaveTextContent('This inquiry is unavailable in this workspace.')
    hold.release()
    await act(async () => {})
    expect(screen.queryByRole('heading', { name: 'Private matter' })).not.toBeInTheDocument()
    expect(screen.queryByRole('region', { name: 'Message history' })).not.toBeInTheDocument()
    expect(screen.queryByRole('button', { name: 'Reply' })).not.toBeInTheDocument()
  })

  it('shows the heading with its topic, status and every service text as text', async () => {
    const hostile = '<img src=x onerror="alert(1)">'
    await openCase(
      serviceWith(
        { subject: `[Cloud] ${hostile}`, text: `Line one\n${hostile}`, from: `${hostile} <a@example.com>` },
        {
          replySignature: hostile,
          replies: [
            { requestId: 'r1', text: hostile, sentAt: '2026-03-02T00:00:00.000Z', status: hostile, signedBy: hostile },
          ],
        },
      ),
    )
    const kind = document.querySelector('.support-case .support-kind')
    expect(kind).toHaveTextContent('Cloud')
    expect(kind).toHaveAttribute('data-kind', 'inquiry')
    expect(document.querySelector('.support-status')).toHaveAttribute('data-status', 'open')
    expect(screen.getByRole('heading', { level: 1 })).toHaveTextContent(`[Cloud] ${hostile}`)
    expect(document.querySelector('.support-case img')).toBeNull()
    expect(screen.getAllByText(hostile).length).toBeGreaterThan(3)
  })

  it('lists the history in time order with the senders, statuses and signatures it carries', async () => {
    await openCase(
      serviceWith(
        { receivedAt: '2026-03-01T08:00:00.000Z', from: 'Noor Haddad <noor@example.com>' },
        {
          replySignature: '',
          followUps: [
            {
              messageId: 'f2',
              from: 'noor@example.com',
              text: 'Third',
              receivedAt: '2026-03-01T10:00:00.000Z',
              attachmentCount: 0,
            },
            {
              messageId: 'f1',
              from: 'Noor <noor@example.com>',
              text: 'Second',
              receivedAt: '2026-03-01T09:00:00.000Z',
              attachmentCount: 0,
            },
          ],
          replies: [
            { requestId: 'r1', text: 'Fourth', sentAt: '2026-03-01T10:00:00.000Z', status: 'Local preview' },
            {
              requestId: 'r2',
              text: 'Fifth',
              sentAt: '2026-03-01T11:00:00.000Z',
              status: 'sent',
              signedBy: 'Qel Team',
            },
            {
              requestId: 'r2',
              text: 'Sixth',
              sentAt: '2026-03-01T12:00:00.000Z',
              status: 'sent',
              staffName: 'Ada',
              signedBy: 'Qel Team',
            },
          ],
        },
      ),
    )
    const notes = screen.getAllByRole('article')
    expect(notes.map((note) => note.querySelector('.support-message-text')?.textContent)).toEqual([
      'Hello, I have a question.',
      'Second',
      'Third',
      'Fourth',
      'Fifth',
      'Sixth',
    ])
    const senders = notes.map((note) => note.querySelector('.support-message-meta strong')?.textContent)
    expect(senders).toEqual(['Noor Haddad', 'Noor', 'noor@example.com', 'Staff reply', 'Qel Team', 'Ada'])
    expect(notes[0]).toHaveTextContent('noor@example.com')
    expect(notes[3]).toHaveTextContent('Local preview')
    expect(notes[3].querySelector('.support-signature')).toBeNull()
    expect(notes[4].querySelector('.support-signature')).toHaveTextContent('Kind regards,Qel Team')
    expect(notes[0].querySelector('time')).toHaveAttribute('datetime', '2026-03-01T08:00:00.000Z')
  })

  it('shows no Signed as line for an empty signature', async () => {
    const user = userEvent.setup()
    await openCase(serviceWith({}, { replySignature: '' }))
    await openReply(user)
    expect(screen.queryByText(/Signed as/)).not.toBeInTheDocument()
    expect(document.querySelector('.support-reply-to')).toHaveTextContent('To noor@example.com')
  })
})

describe('mergeHistory and replySender', () => {
  const followUp = (messageId: string, receivedAt: string) => ({
    messageId,
    from: 'a',
    text: '',
    receivedAt,
    attachmentCount: 0,
  })
  const reply = (requestId: string, sentAt: string) => ({ requestId, text: '', sentAt, status: '' })

  it.each([
    ['equal times keep follow-ups first', [followUp('f', 't2')], [reply('r', 't2')], ['f', 'r']],
    ['a reply before a follow-up', [followUp('f', 't3')], [reply('r', 't1')], ['r', 'f']],
    ['equal replies keep their order', [], [reply('r1', 't1'), reply('r2', 't1')], ['r1', 'r2']],
    [
      'texts compare as texts',
      [followUp('f', '2026-03-01T10:00:00.000Z')],
      [reply('r', '2026-03-01T09:59:59.999Z')],
      ['r', 'f'],
    ],
  ])('%s', (_name, followUps, replies, order) => {
    const ids = mergeHistory({ followUps, replies }).map((item) =>
      item.type === 'followUp' ? item.record.messageId : item.record.requestId,
    )
    expect(ids).toEqual(order)
  })

  it.each([
    [{ staffName: 'Ada', signedBy: 'Team' }, 'Ada'],
    [{ signedBy: 'Team' }, 'Team'],
    [{}, 'Staff reply'],
  ])('reply %j is from %s', (fields, sender) => {
    expect(replySender({ ...reply('r', 't'), ...fields })).toBe(sender)
  })
})
