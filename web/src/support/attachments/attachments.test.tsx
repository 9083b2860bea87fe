import { act, render, screen, waitFor, within } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { afterEach, beforeEach, describe, expect, it } from 'vitest'
import { objectUrls } from '../../../test/env'
import { createFakeService, thread } from '../../../test/fake-service'
import type { Failure, FakeCall, FakeService, FakeServiceOptions, FakeThread } from '../../../test/fake-service'
import { mountSupport } from '../../../test/support/mountSupport'
import { keepFocus } from '../../frame/kit'
import { PreviewService } from '../../frame/service'
import type { StaffApi } from '../../frame/records'
import type { Attachment } from '../records'
import { AttachmentPreview } from './AttachmentPreview'
import { findAlertSaying } from '../../../test/live'

// As the console does: a control the page takes away hands the focus to its successor.
let stopKeeping = () => {}
beforeEach(() => {
  stopKeeping = keepFocus()
})
afterEach(() => stopKeeping())

const caseId = 'case-1'
const listPath = (messageId: string) => `/staff/inbox/${caseId}/messages/${encodeURIComponent(messageId)}/attachments`
const filePath = (messageId: string, id: string) => `${listPath(messageId)}/${encodeURIComponent(id)}`
const isFileRead = (call: FakeCall) => call.method === 'blob'

interface FileSpec {
  messageId?: string
  id: string
  filename: string
  contentType: string
  bytes?: Blob
}

function serviceWith(
  files: FileSpec[],
  counts: { entry?: number; followUps?: [string, number][] } = {},
  options: FakeServiceOptions = {},
): FakeService {
  const item: FakeThread = thread(
    { messageId: caseId, subject: 'Printer on fire', attachmentCount: counts.entry ?? 1 },
    {
      followUps: (counts.followUps ?? []).map(([messageId, attachmentCount], index) => ({
        messageId,
        from: 'Noor Haddad <noor@example.com>',
        text: `Follow-up ${index + 1}`,
        receivedAt: `2026-03-0${index + 2}T08:00:00.000Z`,
        attachmentCount,
      })),
    },
  )
  return createFakeService({
    threads: [item],
    attachments: files.map((file) => ({ inquiryId: caseId, messageId: caseId, ...file })),
    ...options,
  })
}

const png = (name = 'shot.png') => ({ id: name, filename: name, contentType: 'image/png' })

async function openCase(service: FakeService) {
  const view = mountSupport(service, { selected: caseId })
  await screen.findByRole('region', { name: 'Message history' })
  return view
}

const strip = () => screen.getByRole('region', { name: 'Attachments' })
const chips = () => [...strip().querySelectorAll<HTMLButtonElement>('button.support-attachment')]
const chipNames = () => chips().map((chip) => chip.textContent)
const layout = () => document.querySelector('.support-case-layout')
const preview = () => screen.queryByRole('region', { name: 'Attachment preview' })
/** The texts that the live regions of a role hold under the element; empty regions stay in the page. */
const spoken = (container: HTMLElement, role: 'status' | 'alert') =>
  within(container)
    .queryAllByRole(role)
    .map((region) => region.textContent)
    .filter(Boolean)

async function loadedStrip() {
  await waitFor(() => expect(strip()).toHaveAttribute('aria-busy', 'false'))
  return strip()
}

async function openChip(user: ReturnType<typeof userEvent.setup>, name: string, index = 0) {
  await loadedStrip()
  await user.click(within(strip()).getAllByRole('button', { name })[index])
  return screen.getByRole('region', { name: 'Attachment preview' })
}

async function chooseStatus(user: ReturnType<typeof userEvent.setup>, label: string) {
  await user.click(screen.getByRole('button', { name: 'Inquiry status' }))
  await user.click(screen.getByRole('button', { name: /Inquiry status/, expanded: false }))
  await user.click(screen.getByRole('option', { name: label }))
}

describe('the attachment strip', () => {
  it('lists the files of every message that has some, with icons by the listed type', async () => {
    const service = serviceWith(
      [
        png('shot.png'),
        { id: 'doc', filename: 'spec.pdf', contentType: 'application/pdf' },
        { messageId: 'f2', id: 'v', filename: 'vector.svg', contentType: 'image/svg+xml' },
        { messageId: 'f2', id: 'j', filename: 'photo.jpeg', contentType: 'image/jpeg' },
        { messageId: 'f2', id: 't', filename: 'log.txt', contentType: 'text/plain' },
      ],
      {
        entry: 2,
        followUps: [
          ['f1', 0],
          ['f2', 3],
        ],
      },
    )
    const hold = service.hold(listPath(caseId))
    await openCase(service)
    await hold.nextCall()
    expect(strip()).toHaveAttribute('aria-busy', 'true')
    expect(within(strip()).getByRole('status')).toHaveTextContent('Loading attachments…')
    hold.release()
    const line = within(strip()).getByRole('status')
    await loadedStrip()
    // The same region, now empty: it stays to say the next read.
    expect(within(strip()).getByRole('status')).toBe(line)
    expect(spoken(strip(), 'status')).toEqual([])
    expect(service.callsTo(/\/attachments$/).map((call) => call.path)).toEqual([listPath(caseId), listPath('f2')])
    expect(chipNames()).toEqual(['shot.png', 'spec.pdf', 'vector.svg', 'photo.jpeg', 'log.txt'])
    expect(chips().map((chip) => chip.title)).toEqual(chipNames())
    const icons = chips().map((chip) =>
      ['lucide-image', 'lucide-file-text', 'lucide-file'].find((name) => chip.querySelector(`svg.${name}`)),
    )
    expect(icons).toEqual(['lucide-image', 'lucide-file-text', 'lucide-file', 'lucide-image', 'lucide-file'])
    expect(chips().every((chip) => chip.getAttribute('aria-pressed') === 'false')).toBe(true)
    expect(within(strip()).queryByText('No attachments available')).not.toBeInTheDocument()
  })

  it('is not there, and reads nothing, when no message has files', async () => {
    const service = serviceWith([], { entry: 0, followUps: [['f1', 0]] })
    await openCase(service)
    expect(screen.queryByRole('region', { name: 'Attachments' })).not.toBeInTheDocument()
    expect(service.callsTo(/\/attachments$/)).toHaveLength(0)
  })

  it('says so when the lists hold nothing', async () => {
    await openCase(serviceWith([]))
    expect(within(await loadedStrip()).getByText('No attachments available')).toBeInTheDocument()
    expect(chips()).toHaveLength(0)
  })

  it('keeps the chips of the lists it could read and retries every list from empty', async () => {
    const user = userEvent.setup()
    const service = serviceWith([png('first.png'), { messageId: 'f1', ...png('second.png') }], {
      followUps: [['f1', 1]],
    })
    service.failOnce(listPath('f1'), { status: 500 })
    await openCase(service)
    await loadedStrip()
    expect(chipNames()).toEqual(['first.png'])
    expect(within(strip()).queryByText('No attachments available')).not.toBeInTheDocument()
    const hold = service.hold(listPath(caseId))
    await user.click(within(strip()).getByRole('button', { name: 'Retry unavailable attachments' }))
    expect(strip()).toHaveAttribute('aria-busy', 'true')
    expect(chips()).toHaveLength(0)
    hold.release()
    await loadedStrip()
    expect(chipNames()).toEqual(['first.png', 'second.png'])
    expect(within(strip()).queryByRole('button', { name: 'Retry unavailable attachments' })).not.toBeInTheDocument()
    expect(service.callsTo(/\/attachments$/).map((call) => call.path)).toEqual([
      listPath(caseId),
      listPath('f1'),
      listPath(caseId),
      listPath('f1'),
    ])
  })

  it('offers a retry and no empty text when the only list fails', async () => {
    const service = serviceWith([png()])
    service.failOnce(listPath(caseId), 'network')
    await openCase(service)
    await loadedStrip()
    expect(within(strip()).getByRole('button', { name: 'Retry unavailable attachments' })).toBeInTheDocument()
    expect(within(strip()).queryByText('No attachments available')).not.toBeInTheDocument()
  })

  it.each<[string, unknown, string[], string[]]>([
    [
      'a file whose id is a number',
      {
        attachments: [
          { id: 7, filename: 'a.txt', contentType: 'text/plain' },
          { id: 'b', filename: 'b.txt', contentType: 'text/plain' },
        ],
      },
      ['b.txt'],
      ['1 attachment could not be read and is not shown.'],
    ],
    [
      'a file whose type is null',
      {
        attachments: [
          { id: 'a', filename: 'a.txt', contentType: null },
          { id: 'b', filename: 'b.txt', contentType: 'text/plain' },
        ],
      },
      ['b.txt'],
      ['1 attachment could not be read and is not shown.'],
    ],
    ['a list that is not a list', { attachments: { id: 'b', filename: 'b.txt', contentType: 'text/plain' } }, [], []],
  ])('shows the files that read beside %s, and offers the retry', async (_name, answer, shown, said) => {
    const service = serviceWith([])
    service.answerWith(listPath(caseId), answer)
    await openCase(service)
    await loadedStrip()
    expect(chipNames()).toEqual(shown)
    expect(spoken(strip(), 'status')).toEqual(said)
    expect(within(strip()).getByRole('button', { name: 'Retry unavailable attachments' })).toBeInTheDocument()
    expect(within(strip()).queryByText('No attachments available')).not.toBeInTheDocument()
  })

  it('gives the focus of its retry to the strip, which says the new read in the region that was there', async () => {
    const user = userEvent.setup()
    const service = serviceWith([png('first.png')])
    service.failOnce(listPath(caseId), 'network')
    await openCase(service)
    await loadedStrip()
    const line = within(strip()).getByRole('status')
    const hold = service.hold(listPath(caseId))
    within(strip()).getByRole('button', { name: 'Retry unavailable attachments' }).focus()
    await user.keyboard('{Enter}')
    await waitFor(() => expect(strip()).toHaveFocus())
    expect(within(strip()).getByRole('status')).toBe(line)
    expect(line).toHaveTextContent('Loading attachments…')
    hold.release()
    await loadedStrip()
    expect(chipNames()).toEqual(['first.png'])
    expect(strip()).toHaveFocus()
  })

  it('marks only the chip of the open file when two messages hold a file with the same id', async () => {
    const user = userEvent.setup()
    const service = serviceWith(
      [
        { id: 'a1', filename: 'same.png', contentType: 'image/png', bytes: new Blob(['first'], { type: 'image/png' }) },
        {
          messageId: 'f1',
          id: 'a1',
          filename: 'same.png',
          contentType: 'image/png',
          bytes: new Blob(['second'], { type: 'image/png' }),
        },
      ],
      { followUps: [['f1', 1]] },
    )
    await openCase(service)
    await openChip(user, 'same.png', 1)
    expect(chips().map((chip) => chip.getAttribute('aria-pressed'))).toEqual(['false', 'true'])
    expect(service.callsTo(isFileRead).map((call) => call.path)).toEqual([filePath('f1', 'a1')])
    const image = await screen.findByRole('img', { name: 'same.png' })
    await expect((objectUrls.blobOf(image.getAttribute('src') ?? '') as Blob).text()).resolves.toBe('second')
    // Pressing the open chip again changes nothing.
    await user.click(chips()[1])
    expect(service.callsTo(isFileRead)).toHaveLength(1)
    expect(objectUrls.created).toHaveLength(1)
  })

  it('reads the lists anew after a saved status, keeping the open file as it is', async () => {
    const user = userEvent.setup()
    const service = serviceWith([png()])
    await openCase(service)
    await openChip(user, 'shot.png')
    await screen.findByRole('img', { name: 'shot.png' })
    await chooseStatus(user, 'Resolved')
    const hold = service.hold(listPath(caseId))
    await user.click(screen.getByRole('button', { name: 'Save inquiry status' }))
    await hold.nextCall()
    expect(strip()).toHaveAttribute('aria-busy', 'true')
    expect(within(strip()).getByRole('status')).toHaveTextContent('Loading attachments…')
    expect(chips()).toHaveLength(0)
    hold.release()
    await loadedStrip()
    expect(chipNames()).toEqual(['shot.png'])
    expect(chips()[0]).toHaveAttribute('aria-pressed', 'true')
    expect(service.callsTo(listPath(caseId))).toHaveLength(2)
    expect(service.callsTo(isFileRead)).toHaveLength(1)
    expect(screen.getByRole('img', { name: 'shot.png' })).toBeInTheDocument()
  })
})

describe('the attachment preview', () => {
  it('shows an image from an object URL with its download link, and revokes the URL on close', async () => {
    const user = userEvent.setup()
    const service = serviceWith([png('shot.png')])
    await openCase(service)
    expect(layout()).toHaveAttribute('data-side', 'false')
    const hold = service.hold(isFileRead)
    const panel = await openChip(user, 'shot.png')
    expect(layout()).toHaveAttribute('data-side', 'true')
    expect(within(panel).getByRole('status')).toHaveTextContent('Loading attachment…')
    expect(within(panel).queryByRole('link', { name: 'Download attachment' })).not.toBeInTheDocument()
    expect(within(panel).getByText('shot.png', { selector: 'strong' })).toHaveAttribute('title', 'shot.png')
    const held = await hold.nextCall()
    expect(held.call.path).toBe(filePath(caseId, 'shot.png'))
    expect(held.call.signal).toBeInstanceOf(AbortSignal)
    hold.release()
    const image = await within(panel).findByRole('img', { name: 'shot.png' })
    expect(image).toHaveClass('support-resource-image')
    const [url] = objectUrls.live
    expect(objectUrls.created).toEqual([url])
    expect(image).toHaveAttribute('src', url)
    const download = within(panel).getByRole('link', { name: 'Download attachment' })
    expect(download).toHaveAttribute('href', url)
    expect(download).toHaveAttribute('download', 'shot.png')
    expect(chips()[0]).toHaveAttribute('aria-pressed', 'true')

    await user.click(within(panel).getByRole('button', { name: 'Close attachment' }))
    expect(preview()).not.toBeInTheDocument()
    expect(objectUrls.revoked).toEqual([url])
    expect(objectUrls.live).toEqual([])
    expect(layout()).toHaveAttribute('data-side', 'false')
    expect(chips()[0]).toHaveAttribute('aria-pressed', 'false')
  })

  it('takes the focus when it opens and gives it back to its chip when it closes', async () => {
    const user = userEvent.setup()
    const service = serviceWith([png('one.png'), png('two.png')])
    await openCase(service)
    await loadedStrip()
    const two = within(strip()).getByRole('button', { name: 'two.png' })
    two.focus()
    const hold = service.hold(isFileRead)
    await user.keyboard('{Enter}')
    const panel = screen.getByRole('region', { name: 'Attachment preview' })
    // Opened, the preview says "Loading attachment…" where the focus is.
    expect(panel).toHaveFocus()
    expect(spoken(panel, 'status')).toEqual(['Loading attachment…'])
    hold.release()
    await within(panel).findByRole('img', { name: 'two.png' })
    within(panel).getByRole('button', { name: 'Close attachment' }).focus()
    await user.keyboard('{Enter}')
    expect(preview()).not.toBeInTheDocument()
    await waitFor(() => expect(two).toHaveFocus())
  })

  it('keeps the panel for a chosen tool when the preview closes', async () => {
    const user = userEvent.setup()
    await openCase(serviceWith([png()]))
    await user.click(screen.getByRole('button', { name: 'Inquiry status' }))
    const panel = await openChip(user, 'shot.png')
    expect(screen.getByRole('region', { name: 'Conversation actions' })).toBeInTheDocument()
    await user.click(within(panel).getByRole('button', { name: 'Close attachment' }))
    expect(layout()).toHaveAttribute('data-side', 'true')
    expect(screen.getByRole('region', { name: 'Conversation actions' })).toBeInTheDocument()
  })

  it('revokes the first URL before the next file is read, and aborts a read that is superseded', async () => {
    const user = userEvent.setup()
    const service = serviceWith([png('one.png'), png('two.png'), png('three.png')])
    await openCase(service)
    await openChip(user, 'one.png')
    await screen.findByRole('img', { name: 'one.png' })
    const [first] = objectUrls.live

    const hold = service.hold(isFileRead)
    await user.click(within(strip()).getByRole('button', { name: 'two.png' }))
    const second = await hold.nextCall()
    expect(objectUrls.revoked).toEqual([first])
    expect(objectUrls.created).toEqual([first])
    expect(screen.queryByRole('img', { name: 'one.png' })).not.toBeInTheDocument()
    expect(within(preview()!).getByRole('status')).toHaveTextContent('Loading attachment…')

    await user.click(within(strip()).getByRole('button', { name: 'three.png' }))
    expect(second.call.signal?.aborted).toBe(true)
    hold.release()
    await screen.findByRole('img', { name: 'three.png' })
    expect(objectUrls.created).toHaveLength(2)
    expect(objectUrls.live).toHaveLength(1)
    expect(chips().map((chip) => chip.getAttribute('aria-pressed'))).toEqual(['false', 'false', 'true'])
  })

  it('drops a late answer of a superseded read even from a service that ignores the abort', async () => {
    const user = userEvent.setup()
    const service = serviceWith(
      [
        { ...png('late.png'), bytes: new Blob(['late'], { type: 'image/png' }) },
        { ...png('current.png'), bytes: new Blob(['current'], { type: 'image/png' }) },
      ],
      {},
      { ignoreAbort: true },
    )
    await openCase(service)
    const hold = service.hold(filePath(caseId, 'late.png'))
    await openChip(user, 'late.png')
    const late = await hold.nextCall()
    await user.click(within(strip()).getByRole('button', { name: 'current.png' }))
    const image = await screen.findByRole('img', { name: 'current.png' })
    expect(late.call.signal?.aborted).toBe(true)
    late.release()
    await act(async () => {})
    expect(objectUrls.created).toHaveLength(1)
    await expect((objectUrls.blobOf(image.getAttribute('src') ?? '') as Blob).text()).resolves.toBe('current')
    expect(screen.queryByRole('img', { name: 'late.png' })).not.toBeInTheDocument()
  })

  it.each<[string, Failure, string]>([
    ['an unavailable file', { status: 404, code: 'ATTACHMENT_UNAVAILABLE' }, 'This attachment is unavailable.'],
    [
      'a file that is too large',
      { status: 413, code: 'ATTACHMENT_TOO_LARGE' },
      'This attachment is larger than 25 MB.',
    ],
    ['a failed connection', 'network', 'The connection did not complete. Check the service and try again.'],
  ])('shows %s with a retry that reads again', async (_name, failure, text) => {
    const user = userEvent.setup()
    const service = serviceWith([png()])
    service.failOnce(isFileRead, failure)
    await openCase(service)
    const panel = await openChip(user, 'shot.png')
    await findAlertSaying(text, panel)
    expect(within(panel).queryByRole('link', { name: 'Download attachment' })).not.toBeInTheDocument()
    expect(objectUrls.created).toHaveLength(0)
    const hold = service.hold(isFileRead)
    const [polite, assertive] = [within(panel).getByRole('status'), within(panel).getByRole('alert')]
    await user.click(within(panel).getByRole('button', { name: 'Retry preview' }))
    expect(spoken(panel, 'alert')).toEqual([])
    expect(spoken(panel, 'status')).toEqual(['Loading attachment…'])
    // The regions that said the failure say the retry: each kept its role.
    expect([within(panel).getByRole('status'), within(panel).getByRole('alert')]).toEqual([polite, assertive])
    // The retry gives way to the loading state; the preview it reloads has the focus.
    expect(panel).toHaveFocus()
    hold.release()
    expect(await within(panel).findByRole('img', { name: 'shot.png' })).toBeInTheDocument()
    expect(service.callsTo(isFileRead)).toHaveLength(2)
  })

  it('shows plain text as text, so markup in it stays inert', async () => {
    const user = userEvent.setup()
    const hostile = '<img src=x onerror="alert(1)">\n<b>bold</b> & <script>alert(2)</script>'
    const service = serviceWith([
      {
        id: 't',
        filename: '<b>notes</b>.txt',
        contentType: 'text/plain',
        bytes: new Blob([hostile], { type: 'text/plain;charset=utf-8' }),
      },
    ])
    await openCase(service)
    const panel = await openChip(user, '<b>notes</b>.txt')
    await waitFor(() => expect(panel.querySelector('pre.support-resource-text')).not.toBeNull())
    const text = panel.querySelector('pre.support-resource-text')!
    expect(text.textContent).toBe(hostile)
    expect(text.children).toHaveLength(0)
    expect(document.querySelector('.support-case img, .support-case b, .support-case script')).toBeNull()
    expect(within(panel).getByText('<b>notes</b>.txt', { selector: 'strong' })).toBeInTheDocument()
    expect(within(panel).getByRole('link', { name: 'Download attachment' })).toHaveAttribute(
      'download',
      '<b>notes</b>.txt',
    )
  })

  it.each([
    { name: 'a listed image that is really a document', listed: 'image/png', actual: 'application/pdf', shows: 'pdf' },
    { name: 'a vector image', listed: 'image/svg+xml', actual: 'image/svg+xml', shows: 'download' },
    { name: 'a web page', listed: 'text/html', actual: 'text/html', shows: 'download' },
    { name: 'a file listed as text that is an image', listed: 'text/plain', actual: 'image/webp', shows: 'image' },
    { name: 'a file without a type', listed: 'application/octet-stream', actual: '', shows: 'download' },
  ])('previews $name by the type of the file read', async ({ listed, actual, shows }) => {
    const user = userEvent.setup()
    const service = serviceWith([
      { id: 'f', filename: 'file', contentType: listed, bytes: new Blob(['<p>hello</p>'], { type: actual }) },
    ])
    await openCase(service)
    const panel = await openChip(user, 'file')
    const download = await within(panel).findByRole('link', { name: 'Download attachment' })
    const [url] = objectUrls.live
    expect(download).toHaveAttribute('href', url)
    const frame = panel.querySelector('iframe')
    const image = panel.querySelector('img')
    const message = within(panel).queryByText('Download this attachment to view it.')
    expect({ frame: frame !== null, image: image !== null, message: message !== null }).toEqual({
      frame: shows === 'pdf',
      image: shows === 'image',
      message: shows === 'download',
    })
    if (frame) {
      expect(frame).toHaveClass('support-resource-pdf')
      expect(frame).toHaveAttribute('src', `${url}#view=FitH&navpanes=0`)
      expect(frame).toHaveAttribute('title', 'file')
      expect(frame).toHaveAttribute('referrerpolicy', 'no-referrer')
      expect(frame).toHaveAttribute('sandbox', '')
    }
    if (image) expect(image).toHaveAttribute('src', url)
    // Only plain text is ever read out of a file; nothing else reaches the page as text or markup.
    expect(panel).not.toHaveTextContent('hello')
  })

  it('aborts the read and revokes the URL when the case goes away', async () => {
    const user = userEvent.setup()
    const service = serviceWith([png('one.png'), png('two.png')])
    const view = await openCase(service)
    await openChip(user, 'one.png')
    await screen.findByRole('img', { name: 'one.png' })
    const hold = service.hold(isFileRead)
    await user.click(within(strip()).getByRole('button', { name: 'two.png' }))
    const held = await hold.nextCall()
    await user.click(screen.getByRole('button', { name: 'Back to Support' }))
    expect(screen.queryByRole('region', { name: 'Inquiry' })).not.toBeInTheDocument()
    expect(held.call.signal?.aborted).toBe(true)
    expect(objectUrls.live).toEqual([])
    hold.release()
    await act(async () => {})
    expect(objectUrls.created).toHaveLength(1)
    view.unmount()
  })

  it('aborts the list read when the case goes away', async () => {
    const user = userEvent.setup()
    const service = serviceWith([png()], { followUps: [['f1', 1]] })
    const hold = service.hold(listPath(caseId))
    await openCase(service)
    const held = await hold.nextCall()
    await user.click(screen.getByRole('button', { name: 'Back to Support' }))
    expect(held.call.signal?.aborted).toBe(true)
    hold.release()
    await act(async () => {})
    expect(service.callsTo(listPath('f1'))).toHaveLength(0)
  })

  it('closes with the thread when a quiet re-read fails, and comes back closed', async () => {
    const user = userEvent.setup()
    const service = serviceWith([png()])
    await openCase(service)
    await openChip(user, 'shot.png')
    await screen.findByRole('img', { name: 'shot.png' })
    await chooseStatus(user, 'In progress')
    service.failOnce(`/staff/inbox/${caseId}`, 'network')
    await user.click(screen.getByRole('button', { name: 'Save inquiry status' }))
    await screen.findByRole('button', { name: 'Retry history' })
    expect(screen.queryByRole('region', { name: 'Attachments' })).not.toBeInTheDocument()
    expect(preview()).not.toBeInTheDocument()
    // The preview's unmount clean-up revokes the URL; React may run it just after the screen changes.
    await waitFor(() => expect(objectUrls.live).toEqual([]))
    await user.click(screen.getByRole('button', { name: 'Retry history' }))
    await loadedStrip()
    expect(preview()).not.toBeInTheDocument()
    expect(chips()[0]).toHaveAttribute('aria-pressed', 'false')
  })

  it('ends in the connection text on a client without a file operation, such as the offline preview', async () => {
    const attachment: Attachment = { messageId: 'demo-0', id: 'a1', filename: 'shot.png', contentType: 'image/png' }
    const api: StaffApi = new PreviewService()
    expect(api.blob).toBeUndefined()
    render(<AttachmentPreview api={api} inquiryId="demo-0" attachment={attachment} close={() => {}} />)
    await findAlertSaying('The connection did not complete. Check the service and try again.')
    expect(screen.getByRole('button', { name: 'Retry preview' })).toBeInTheDocument()
    expect(objectUrls.created).toHaveLength(0)
  })
})

describe('file names from the sender', () => {
  // Each bidi control and invisible format character, and a control, a separator and a tag of the
  // categories removed with them, on its own inside a name.
  const hidden = [
    ['U+0009 character tabulation', '\t'],
    ['U+00AD soft hyphen', '\u00AD'],
    ['U+061C arabic letter mark', '\u061C'],
    ['U+200B zero width space', '\u200B'],
    ['U+200C zero width non-joiner', '\u200C'],
    ['U+200D zero width joiner', '\u200D'],
    ['U+200E left-to-right mark', '\u200E'],
    ['U+200F right-to-left mark', '\u200F'],
    ['U+202A left-to-right embedding', '\u202A'],
    ['U+202B right-to-left embedding', '\u202B'],
    ['U+202C pop directional formatting', '\u202C'],
    ['U+202D left-to-right override', '\u202D'],
    ['U+202E right-to-left override', '\u202E'],
    ['U+2060 word joiner', '\u2060'],
    ['U+2061 function application', '\u2061'],
    ['U+2062 invisible times', '\u2062'],
    ['U+2063 invisible separator', '\u2063'],
    ['U+2064 invisible plus', '\u2064'],
    ['U+2066 left-to-right isolate', '\u2066'],
    ['U+2067 right-to-left isolate', '\u2067'],
    ['U+2068 first strong isolate', '\u2068'],
    ['U+2069 pop directional isolate', '\u2069'],
    ['U+FEFF zero width no-break space', '\uFEFF'],
    ['U+2028 line separator', '\u2028'],
    ['U+E0041 tag latin capital letter a', '\u{E0041}'],
  ] as const
  const cases: { kind: string; filename: string; shown: string; contentType: string }[] = [
    ...hidden.map(([kind, character], index) => ({
      kind,
      filename: `note${character}-${index}.txt`,
      shown: `note-${index}.txt`,
      contentType: 'text/plain',
    })),
    // Reversed, this one reads "invoiceexe.png"; the icon still follows the listed type.
    {
      kind: 'a disguised program',
      filename: 'invoice\u202Egnp.exe',
      shown: 'invoicegnp.exe',
      contentType: 'image/png',
    },
    { kind: 'controls only', filename: '\u202E\u200B\u2066\uFEFF', shown: 'attachment', contentType: 'text/plain' },
    { kind: 'an empty name', filename: '', shown: 'attachment', contentType: 'application/zip' },
    { kind: 'letters of a right-to-left script', filename: 'تقرير.txt', shown: 'تقرير.txt', contentType: 'text/plain' },
  ]

  it('shows them without bidi controls or invisible characters, in the chip, the header and the download', async () => {
    const user = userEvent.setup()
    const service = serviceWith(
      cases.map(({ filename, contentType }, index) => ({
        id: `f${index}`,
        filename,
        contentType,
        bytes: new Blob(['content'], { type: 'text/plain' }),
      })),
    )
    await openCase(service)
    await loadedStrip()
    expect(chipNames()).toEqual(cases.map((item) => item.shown))
    expect(chips().map((chip) => chip.title)).toEqual(cases.map((item) => item.shown))
    const disguised = chips()[hidden.length]
    expect(disguised.querySelector('svg.lucide-image')).not.toBeNull()

    for (const [index, { kind, shown }] of cases.entries()) {
      await user.click(chips()[index])
      const panel = screen.getByRole('region', { name: 'Attachment preview' })
      const download = await within(panel).findByRole('link', { name: 'Download attachment' })
      const header = panel.querySelector('.support-panel-header strong')
      expect({ kind, header: header?.textContent, title: header?.getAttribute('title') }).toEqual({
        kind,
        header: shown,
        title: shown,
      })
      expect({ kind, download: download.getAttribute('download') }).toEqual({ kind, download: shown })
    }
  })
})
