import { describe, expect, it } from 'vitest'
import { createFakeService, thread } from '../../../test/fake-service'
import type { FakeServiceOptions } from '../../../test/fake-service'
import type { InquiryThread } from '../records'
import { messagesWithAttachments, readAttachmentLists } from './readAttachmentLists'

const inquiry = 'inq 1/a'
const listPath = (messageId: string) =>
  `/staff/inbox/${encodeURIComponent(inquiry)}/messages/${encodeURIComponent(messageId)}/attachments`

function caseWith(entryCount: number, followUps: [string, number][]): InquiryThread {
  return thread(
    { messageId: inquiry, attachmentCount: entryCount },
    {
      followUps: followUps.map(([messageId, attachmentCount], index) => ({
        messageId,
        from: 'Noor Haddad <noor@example.com>',
        text: `Follow-up ${index + 1}`,
        receivedAt: `2026-03-0${index + 2}T08:00:00.000Z`,
        attachmentCount,
      })),
    },
  ) as InquiryThread
}

function serviceFor(item: InquiryThread, options: FakeServiceOptions = {}) {
  return createFakeService({ threads: [item], ...options })
}

const file = (messageId: string, id: string, filename: string, contentType = 'image/png') => ({
  inquiryId: inquiry,
  messageId,
  id,
  filename,
  contentType,
})

describe('readAttachmentLists', () => {
  it.each([
    {
      name: 'only the follow-up that has files',
      entry: 0,
      followUps: [
        ['f1', 0],
        ['f2', 2],
      ] as [string, number][],
      read: ['f2'],
    },
    { name: 'the first message alone', entry: 1, followUps: [], read: [inquiry] },
    {
      name: 'every message with files, in thread order',
      entry: 2,
      followUps: [
        ['f/1', 1],
        ['f2', 0],
        ['f3', 3],
      ] as [string, number][],
      read: [inquiry, 'f/1', 'f3'],
    },
    { name: 'nothing when no message has files', entry: 0, followUps: [['f1', 0]] as [string, number][], read: [] },
  ])('reads $name', async ({ entry, followUps, read }) => {
    const item = caseWith(entry, followUps)
    const service = serviceFor(item)
    expect(messagesWithAttachments(item)).toEqual(read)
    await expect(readAttachmentLists(service.api, inquiry, item, new AbortController().signal)).resolves.toEqual({
      attachments: [],
      missing: false,
      unread: 0,
    })
    expect(service.calls.map((call) => [call.method, call.path, call.body])).toEqual(
      read.map((messageId) => ['json', listPath(messageId), undefined]),
    )
  })

  it('adds the message id to every file, keeping files of two messages with the same id apart', async () => {
    const item = caseWith(1, [
      ['f1', 0],
      ['f2', 2],
    ])
    const service = serviceFor(item, {
      attachments: [
        file(inquiry, 'a1', 'first.png'),
        file('f2', 'a1', 'again.png'),
        file('f2', 'a2', 'notes.txt', 'text/plain'),
      ],
    })
    const result = await readAttachmentLists(service.api, inquiry, item, new AbortController().signal)
    expect(result).toEqual({
      missing: false,
      unread: 0,
      attachments: [
        { id: 'a1', filename: 'first.png', contentType: 'image/png', messageId: inquiry },
        { id: 'a1', filename: 'again.png', contentType: 'image/png', messageId: 'f2' },
        { id: 'a2', filename: 'notes.txt', contentType: 'text/plain', messageId: 'f2' },
      ],
    })
  })

  it('takes the message id from the list it read, not from the answer', async () => {
    const item = caseWith(1, [])
    const service = serviceFor(item)
    const hold = service.hold(listPath(inquiry))
    const reading = readAttachmentLists(service.api, inquiry, item, new AbortController().signal)
    ;(await hold.nextCall()).answer({
      attachments: [
        { id: 'x', filename: 'x.png', contentType: 'image/png', messageId: 'someone-else', extra: 'dropped' },
      ],
    })
    await expect(reading).resolves.toEqual({
      missing: false,
      unread: 0,
      attachments: [{ id: 'x', filename: 'x.png', contentType: 'image/png', messageId: inquiry }],
    })
  })

  it('leaves out a list that fails, marks it missing and reads the lists after it', async () => {
    const item = caseWith(1, [
      ['f1', 1],
      ['f2', 1],
    ])
    const service = serviceFor(item, {
      attachments: [file(inquiry, 'a', 'one.png'), file('f1', 'b', 'two.png'), file('f2', 'c', 'three.png')],
    })
    service.failOnce(listPath('f1'), { status: 500 })
    const result = await readAttachmentLists(service.api, inquiry, item, new AbortController().signal)
    expect(result.missing).toBe(true)
    expect(result.attachments.map((attachment) => attachment.filename)).toEqual(['one.png', 'three.png'])
    expect(service.calls.map((call) => call.path)).toEqual([listPath(inquiry), listPath('f1'), listPath('f2')])
  })

  it.each([
    ['no list at all', { files: [] }],
    ['a list that is not a list', { attachments: 'a.png' }],
    ['nothing', null],
  ])('counts an answer with %s as a missing list', async (_name, answer) => {
    const item = caseWith(1, [])
    const service = serviceFor(item)
    service
      .hold(listPath(inquiry))
      .nextCall()
      .then((held) => held.answer(answer))
    await expect(readAttachmentLists(service.api, inquiry, item, new AbortController().signal)).resolves.toEqual({
      attachments: [],
      missing: true,
      unread: 0,
    })
  })

  it.each([
    ['a file without a name', { id: 'a', contentType: 'image/png' }],
    ['a file whose id is a number', { id: 7, filename: 'a.txt', contentType: 'text/plain' }],
    ['a file whose type is null', { id: 'a', filename: 'a.txt', contentType: null }],
    ['a file that is not a record', 'a.png'],
    ['a file that is null', null],
  ])('keeps the other files of a list with %s, and marks the file missing', async (_name, broken) => {
    const item = caseWith(1, [['f1', 1]])
    const service = serviceFor(item, { attachments: [file('f1', 'c', 'c.png')] })
    const good = { id: 'b', filename: 'b.txt', contentType: 'text/plain' }
    service
      .hold(listPath(inquiry))
      .nextCall()
      .then((held) => held.answer({ attachments: [broken, good] }))
    await expect(readAttachmentLists(service.api, inquiry, item, new AbortController().signal)).resolves.toEqual({
      attachments: [
        { ...good, messageId: inquiry },
        { id: 'c', filename: 'c.png', contentType: 'image/png', messageId: 'f1' },
      ],
      missing: true,
      unread: 1,
    })
  })

  it('reads nothing under a signal that is already aborted', async () => {
    const item = caseWith(1, [['f1', 1]])
    const service = serviceFor(item)
    const controller = new AbortController()
    controller.abort()
    await expect(readAttachmentLists(service.api, inquiry, item, controller.signal)).rejects.toMatchObject({
      name: 'AbortError',
    })
    expect(service.calls).toHaveLength(0)
  })

  it.each([
    ['rejects at once', false],
    ['answers anyway', true],
  ])('stops at an abort while a list is read, also when the service %s', async (_name, ignoreAbort) => {
    const item = caseWith(1, [['f1', 1]])
    const service = serviceFor(item, { ignoreAbort, attachments: [file(inquiry, 'a', 'one.png')] })
    const hold = service.hold(listPath(inquiry))
    const controller = new AbortController()
    const reading = readAttachmentLists(service.api, inquiry, item, controller.signal)
    const held = await hold.nextCall()
    expect(held.call.signal).toBe(controller.signal)
    controller.abort()
    held.release()
    await expect(reading).rejects.toMatchObject({ name: 'AbortError' })
    expect(service.callsTo(listPath('f1'))).toHaveLength(0)
  })
})
