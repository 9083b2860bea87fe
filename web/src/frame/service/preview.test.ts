import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { PreviewService, offlinePreviewText, previewActor, previewSamples, type StaffApi } from './index'

interface Entry {
  messageId: string
  subject: string
  category: string
  status: string
  text: string
  from: string
  receivedAt: string
  statusChangedAt?: string
}
interface Thread {
  entry: Entry
  followUps: unknown[]
  replies: { requestId: string; text: string; sentAt: string; status: string }[]
  replySignature: string
}

const start = new Date('2030-04-05T12:00:00.000Z')
let api: PreviewService

const search = async (body: Record<string, unknown>) =>
  (await api.json<{ messages: Entry[] }>('/staff/inbox/search', { body })).messages
const ids = (entries: Entry[]) => entries.map((entry) => entry.messageId)
const read = (id: string) => api.json<Thread>(`/staff/inbox/${id}`, { signal: new AbortController().signal })

beforeEach(() => {
  api = new PreviewService(start)
})

afterEach(() => {
  vi.useRealTimers()
})

describe('preview samples', () => {
  it('builds five threads, newest first, one hour apart', () => {
    const samples = previewSamples(start)
    expect(samples.map((thread) => thread.entry.receivedAt)).toEqual([
      '2030-04-05T11:00:00.000Z',
      '2030-04-05T10:00:00.000Z',
      '2030-04-05T09:00:00.000Z',
      '2030-04-05T08:00:00.000Z',
      '2030-04-05T07:00:00.000Z',
    ])
    expect(
      samples.map((thread) => [thread.entry.messageId, thread.entry.subject, thread.entry.status, thread.entry.text]),
    ).toEqual([
      ['demo-0', '[Products] Qel One support · Qel-DEMO0', 'open', 'How do I change the sections in the sidebar?'],
      [
        'demo-1',
        '[Software] Business automation · Qel-DEMO1',
        'open',
        'Can you connect our stock records to the order form?',
      ],
      [
        'demo-2',
        '[Cloud] Cloud and infrastructure · Qel-DEMO2',
        'in_progress',
        'We need a recovery plan for our booking system.',
      ],
      [
        'demo-3',
        '[Corporate] Partnerships · Qel-DEMO3',
        'open',
        'Could we run a product workshop for local businesses?',
      ],
      [
        'demo-4',
        '[Research] Research collaboration · Qel-DEMO4',
        'open',
        'We would like to compare offline synchronisation methods.',
      ],
    ])
  })

  it('gives every thread the same fixed fields and a distinct sender', () => {
    const samples = previewSamples(start)
    for (const thread of samples) {
      expect(thread.entry).toMatchObject({ category: 'qel_contact', source: 'website', attachmentCount: 0 })
      expect(thread.entry).not.toHaveProperty('statusChangedAt')
      expect(thread).toMatchObject({ followUps: [], replies: [], replySignature: 'Qel Team' })
      const [, name, address] = /^(\S+) <([^<>]+)>$/.exec(thread.entry.from) ?? []
      expect(address).toMatch(new RegExp(`^${name.toLowerCase()}@[a-z.]+\\.[a-z]+$`))
    }
    const names = samples.map((thread) => thread.entry.from.split(' ')[0])
    expect(new Set(names).size).toBe(5)
    expect(new Set(samples.map((thread) => thread.entry.from.split('@')[1])).size).toBe(1)
  })
})

describe('preview dispatch', () => {
  it('answers the session with the preview actor, as a copy', async () => {
    const answer = await api.json<typeof previewActor>('/staff/session', { signal: new AbortController().signal })
    expect(answer).toEqual({ uid: 'preview', inbox: 'support', scopes: { group: { inbox: 'support' }, zelvo: {} } })
    expect(answer).not.toBe(previewActor)
    answer.scopes!.group!.inbox = 'administrator'
    expect(previewActor.scopes?.group?.inbox).toBe('support')
    expect(await api.json('/staff/session')).toEqual(previewActor)
  })

  it.each([
    ['a list', { hidden: ['orders', 'gallery'] }, ['orders', 'gallery']],
    ['an empty list', { hidden: [] }, []],
    ['no list', {}, []],
    ['no body', undefined, []],
    ['a non-list', { hidden: 'orders' }, []],
  ])('echoes the hidden sections given %s', async (_label, body, expected) => {
    expect(await api.json('/staff/sections', body === undefined ? {} : { body })).toEqual({ hidden: expected })
  })

  it('echoes the hidden list as a copy and keeps nothing', async () => {
    const hidden = ['orders']
    const answer = await api.json<{ hidden: string[] }>('/staff/sections', { body: { hidden } })
    hidden.push('gallery')
    expect(answer.hidden).toEqual(['orders'])
    expect(await api.json('/staff/sections', { body: {} })).toEqual({ hidden: [] })
  })

  it('reads a thread as a copy that a caller cannot change', async () => {
    const thread = await read('demo-3')
    expect(thread.entry.messageId).toBe('demo-3')
    expect(thread).toMatchObject({ followUps: [], replies: [], replySignature: 'Qel Team' })
    thread.entry.status = 'resolved'
    thread.replies.push({ requestId: 'r', text: 'x', sentAt: '', status: '' })
    const again = await read('demo-3')
    expect(again.entry.status).toBe('open')
    expect(again.replies).toEqual([])
  })

  it('hands out search entries that a caller cannot change', async () => {
    const [first] = await search({})
    first.status = 'resolved'
    first.subject = 'changed'
    const [again] = await search({})
    expect(again).toMatchObject({
      messageId: 'demo-0',
      status: 'open',
      subject: '[Products] Qel One support · Qel-DEMO0',
    })
    expect((await read('demo-0')).entry.status).toBe('open')
  })

  it('stores a status change, seen by later searches and reads', async () => {
    const answer = await api.json<Thread>('/staff/inbox/demo-2/status', { body: { status: 'resolved' } })
    expect(answer.entry.status).toBe('resolved')
    expect(answer.entry).not.toHaveProperty('statusChangedAt')
    expect((await read('demo-2')).entry.status).toBe('resolved')
    expect(await search({ status: 'in_progress' })).toEqual([])
    expect(ids(await search({ status: 'resolved' }))).toEqual(['demo-2'])
  })

  it.each([
    ['no status', {}],
    ['an empty status', { status: '' }],
    ['a status that is no text', { status: 3 }],
  ])('changes nothing for a status write with %s', async (_label, body) => {
    const answer = await api.json<Thread>('/staff/inbox/demo-1/status', { body })
    expect(answer.entry.status).toBe('open')
    expect((await read('demo-1')).entry.status).toBe('open')
  })

  it('stores any non-empty status text unchecked', async () => {
    await api.json('/staff/inbox/demo-1/status', { body: { status: 'waiting' } })
    expect((await read('demo-1')).entry.status).toBe('waiting')
  })

  it('stores a reply and answers its local status', async () => {
    vi.useFakeTimers({ toFake: ['Date'] })
    vi.setSystemTime(new Date('2030-04-05T12:30:15.250Z'))
    const body = { text: 'Thanks, we will look at it.', requestId: 'req-1' }
    expect(await api.json('/staff/inbox/demo-0/reply', { body })).toEqual({ status: 'local' })
    expect((await read('demo-0')).replies).toEqual([
      {
        requestId: 'req-1',
        text: 'Thanks, we will look at it.',
        sentAt: '2030-04-05T12:30:15.250Z',
        status: 'Local preview',
      },
    ])
    expect((await read('demo-1')).replies).toEqual([])
  })

  it('appends a reply again when its request id was stored before', async () => {
    const body = { text: 'Hello', requestId: 'same' }
    await api.json('/staff/inbox/demo-4/reply', { body })
    await api.json('/staff/inbox/demo-4/reply', { body })
    expect((await read('demo-4')).replies.map((reply) => reply.requestId)).toEqual(['same', 'same'])
  })

  it.each([
    ['no text', { requestId: 'r1' }],
    ['no request id', { text: 'Hello' }],
    ['an empty text', { text: '', requestId: 'r1' }],
    ['an empty request id', { text: 'Hello', requestId: '' }],
    ['no body', undefined],
  ])('stores nothing for a reply with %s and answers the thread', async (_label, body) => {
    const answer = await api.json<Thread>('/staff/inbox/demo-0/reply', body ? { body } : {})
    expect(answer.entry.messageId).toBe('demo-0')
    expect(answer.replies).toEqual([])
    expect((await read('demo-0')).replies).toEqual([])
  })

  it('answers the thread for any other action', async () => {
    const answer = await api.json<Thread>('/staff/inbox/demo-1/archive', { body: { status: 'resolved' } })
    expect(answer.entry).toMatchObject({ messageId: 'demo-1', status: 'open' })
  })

  it('applies a change at the moment of the call, whatever the signal', async () => {
    const controller = new AbortController()
    controller.abort()
    const pending = api.json('/staff/inbox/demo-3/status', { signal: controller.signal, body: { status: 'resolved' } })
    expect((await read('demo-3')).entry.status).toBe('resolved')
    await expect(pending).resolves.toBeDefined()
  })

  it.each([
    '/staff/inbox/demo-9',
    '/staff/inbox/demo-9/status',
    '/staff/inbox/DEMO-0',
    '/staff/inbox/demo%2D0',
    '/staff/inbox/',
    '/staff/inbox',
    '/staff/articles',
    '/staff/articles?q=news&status=draft',
    '/staff/articles/launch-notes',
    '/staff/articles/demo-0',
    '/staff/articles/launch-notes/media',
    '/staff/teams',
    '/staff/teams/demo-0/reply',
    '/staff/other/demo-1',
    '/elsewhere/inbox/demo-1',
    '/staff/session/',
    '',
  ])('refuses %j', async (path) => {
    let call: Promise<unknown> | undefined
    expect(() => {
      call = api.json(path, { body: { status: 'resolved', text: 'x', requestId: 'r' } })
    }).not.toThrow()
    await expect(call).rejects.toThrow(new Error(offlinePreviewText))
    await expect(call).rejects.not.toHaveProperty('status')
    for (const entry of await search({})) expect(entry.status).not.toBe('resolved')
  })

  it('is its own client in every workspace and has no byte reads', () => {
    for (const workspace of ['group', 'zelvo', 'pendrel', 'varrow']) expect(api.forDesk(workspace)).toBe(api)
    const client: StaffApi = api
    expect(client.image).toBeUndefined()
    expect(client.blob).toBeUndefined()
  })

  it('keeps each service instance apart', async () => {
    await api.json('/staff/inbox/demo-0/status', { body: { status: 'resolved' } })
    expect((await new PreviewService(start).json<Thread>('/staff/inbox/demo-0')).entry.status).toBe('open')
  })
})

describe('preview search', () => {
  it.each([
    ['no filters', {}, ['demo-0', 'demo-1', 'demo-2', 'demo-3', 'demo-4']],
    ['kind inquiry', { kind: 'inquiry' }, ['demo-0', 'demo-1', 'demo-2', 'demo-3', 'demo-4']],
    ['an empty kind', { kind: '' }, ['demo-0', 'demo-1', 'demo-2', 'demo-3', 'demo-4']],
    ['kind privacy', { kind: 'privacy' }, []],
    ['kind support', { kind: 'support' }, []],
    ['kind report', { kind: 'report' }, []],
    ['category qel_contact', { category: 'qel_contact' }, ['demo-0', 'demo-1', 'demo-2', 'demo-3', 'demo-4']],
    ['category zelvo_support', { category: 'zelvo_support' }, []],
    ['status open', { status: 'open' }, ['demo-0', 'demo-1', 'demo-3', 'demo-4']],
    ['status in_progress', { status: 'in_progress' }, ['demo-2']],
    ['status resolved', { status: 'resolved' }, []],
    ['q in capitals', { q: 'RECOVERY' }, ['demo-2']],
    ['q in a subject', { q: 'qel-demo3' }, ['demo-3']],
    ['q in a sender', { q: 'elena' }, ['demo-4']],
    ['q across subject and sender', { q: 'qel-demo1 bongani' }, ['demo-1']],
    ['q found nowhere', { q: 'zebra crossing' }, []],
    ['an empty q', { q: '' }, ['demo-0', 'demo-1', 'demo-2', 'demo-3', 'demo-4']],
    ['filters together', { category: 'qel_contact', status: 'open', q: 'workshop' }, ['demo-3']],
    ['a product outside the group', { product: 'pendrel' }, ['demo-0', 'demo-1', 'demo-2', 'demo-3', 'demo-4']],
    ['deletion only', { deletionOnly: true, product: 'zelvo' }, ['demo-0', 'demo-1', 'demo-2', 'demo-3', 'demo-4']],
  ])('with %s', async (_label, body, expected) => {
    expect(ids(await search(body))).toEqual(expected)
  })

  it('answers only a list of entries under messages', async () => {
    const answer = await api.json<Record<string, unknown>>('/staff/inbox/search', { body: { q: 'sidebar' } })
    expect(Object.keys(answer)).toEqual(['messages'])
    expect(answer.messages).toEqual([previewSamples(start)[0].entry])
  })
})
