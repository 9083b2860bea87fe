import { describe, expect, it } from 'vitest'
import { errorMessage } from './errors'
import { readInquiryThread } from './inbox'
import {
  AnswerShapeError,
  carried,
  integer,
  listOf,
  oneOf,
  optional,
  reads,
  recordOf,
  recordWithRows,
  rowsOf,
  text,
} from './shapes'

const readPerson = recordOf<{ name: string; age?: number }>({ name: text, age: optional(integer) })

describe('recordOf', () => {
  it('carries the keys it does not name, and leaves an absent optional key absent', () => {
    const read = readPerson({ name: 'Ada', extra: { kept: true } })
    expect(read).toEqual({ name: 'Ada', extra: { kept: true } })
    expect(Object.hasOwn(read, 'age')).toBe(false)
  })

  it('reads an optional key that is null as absent: the page never sees the null', () => {
    const read = readPerson({ name: 'Ada', age: null, extra: null })
    expect(Object.hasOwn(read, 'age')).toBe(false)
    // A key it does not name is carried as it came.
    expect(read).toEqual({ name: 'Ada', extra: null })
  })

  it('keeps a carried value of null as it came, and refuses it absent', () => {
    const read = recordOf<{ token: unknown }>({ token: carried })
    expect(read({ token: null })).toEqual({ token: null })
    expect(Object.hasOwn(read({ token: null }), 'token')).toBe(true)
    expect(() => read({})).toThrow(AnswerShapeError)
  })

  it.each<[string, unknown]>([
    ['null', null],
    ['a list', [{ name: 'Ada' }]],
    ['a text', 'Ada'],
    ['a missing key', {}],
    ['a key of the wrong type', { name: 5 }],
    ['an optional key of the wrong type', { name: 'Ada', age: '12' }],
    ['a key that must be there and is null', { name: null }],
  ])('refuses %s', (_name, value) => {
    expect(() => readPerson(value)).toThrow(AnswerShapeError)
  })

  it('names the key that is wrong, down the records', () => {
    const read = recordOf<{ person: { name: string } }>({ person: readPerson })
    expect(() => read({ person: { name: 1 } })).toThrow(/person › name › not a text/)
  })

  it('fails as the connection text, never as a refusal of its own', () => {
    let caught: unknown
    try {
      readPerson(null)
    } catch (failure) {
      caught = failure
    }
    expect(errorMessage(caught)).toBe('The connection did not complete. Check the service and try again.')
  })
})

describe('rowsOf and listOf', () => {
  it('rowsOf leaves out the rows that do not read, in order, and counts them', () => {
    expect(rowsOf(readPerson)([null, { name: 'Ada' }, 'x', { name: 2 }, { name: 'Bo', age: 3 }])).toEqual({
      rows: [{ name: 'Ada' }, { name: 'Bo', age: 3 }],
      unread: 3,
    })
    expect(rowsOf(readPerson)([])).toEqual({ rows: [], unread: 0 })
  })

  it('recordWithRows puts the rows under their keys and counts what all its lists left out', () => {
    const read = recordWithRows<
      { title: string; people: { name: string }[]; pets: { name: string }[] },
      'people' | 'pets'
    >({ title: text }, { people: readPerson, pets: readPerson })
    expect(read({ title: 'T', people: [{ name: 'Ada' }, null], pets: [7, 8, { name: 'Rex' }], more: 1 })).toEqual({
      title: 'T',
      people: [{ name: 'Ada' }],
      pets: [{ name: 'Rex' }],
      more: 1,
      unread: 3,
    })
    expect(() => read({ title: 'T', people: [], pets: null })).toThrow(/pets › not a list/)
    expect(() => read({ people: [], pets: [] })).toThrow(/title › not a text/)
  })

  it('both refuse a value that is not a list', () => {
    expect(() => rowsOf(readPerson)({ 0: { name: 'Ada' } })).toThrow(AnswerShapeError)
    expect(() => listOf(text)(undefined)).toThrow(AnswerShapeError)
  })

  it('listOf refuses the list for one item that does not read', () => {
    expect(listOf(text)(['a', 'b'])).toEqual(['a', 'b'])
    expect(() => listOf(text)(['a', 2])).toThrow(AnswerShapeError)
  })

  it('rowsOf lets a fault that is not a shape go through', () => {
    const broken = () => {
      throw new TypeError('a fault of the reader')
    }
    expect(() => rowsOf(broken)([1])).toThrow(TypeError)
  })
})

describe('oneOf and reads', () => {
  it('tell a known value from any other', () => {
    const role = oneOf(['editor', 'publisher'] as const)
    expect(reads(role, 'editor')).toBe(true)
    expect(reads(role, 'chief')).toBe(false)
    expect(reads(role, undefined)).toBe(false)
  })
})

describe('readInquiryThread', () => {
  const entry = {
    messageId: 'm1',
    subject: 'Hello',
    category: 'qel_contact',
    status: 'open',
    text: 'Hi',
    source: 'website',
    from: 'Noor <noor@example.com>',
    attachmentCount: 0,
    receivedAt: '2026-03-01T08:00:00.000Z',
  }

  it('keeps the thread and leaves out follow-ups and replies that do not read; a reply may have no status', () => {
    const reply = { requestId: 'r1', text: 'Thanks', sentAt: '2026-03-01T09:00:00.000Z' }
    const thread = readInquiryThread({
      entry,
      followUps: [null, { messageId: 'f1' }],
      replies: [reply, { ...reply, requestId: 7 }],
      replySignature: '',
    })
    expect(thread).toEqual({ entry, followUps: [], replies: [reply], replySignature: '', unread: 3 })
  })

  it.each<[string, Record<string, unknown>, (thread: Record<string, unknown>) => object]>([
    ['an entry statusChangedAt', { entry: { ...entry, statusChangedAt: null } }, (thread) => thread.entry as object],
    ...(['status', 'staffName', 'signedBy'] as const).map(
      (key): [string, Record<string, unknown>, (thread: Record<string, unknown>) => object] => [
        `a reply ${key}`,
        { replies: [{ requestId: 'r1', text: 'Thanks', sentAt: '2026-03-01T09:00:00.000Z', [key]: null }] },
        (thread) => (thread.replies as object[])[0],
      ],
    ),
  ])('reads %s of null as absent and keeps the record', (name, change, holder) => {
    const thread = readInquiryThread({ entry, followUps: [], replies: [], replySignature: '', ...change })
    expect(thread.unread).toBe(0)
    expect(Object.hasOwn(holder(thread as unknown as Record<string, unknown>), name.split(' ').at(-1) as string)).toBe(
      false,
    )
  })

  it.each<[string, unknown]>([
    ['no entry', { followUps: [], replies: [], replySignature: '' }],
    [
      'an entry without its sender',
      { entry: { ...entry, from: undefined }, followUps: [], replies: [], replySignature: '' },
    ],
    ['follow-ups that are not a list', { entry, followUps: null, replies: [], replySignature: '' }],
    ['no signature', { entry, followUps: [], replies: [] }],
  ])('refuses a thread with %s', (_name, value) => {
    expect(() => readInquiryThread(value)).toThrow(AnswerShapeError)
  })
})
