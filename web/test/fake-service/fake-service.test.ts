import { describe, expect, it } from 'vitest'
import { ApiError, errorMessage } from '../../src/frame/service'
import {
  article,
  createFakeService,
  draft,
  member,
  revisionText,
  teamsWorkspace,
  thread,
  type FakeArticle,
  type FakeService,
} from '.'

async function refusal(promise: Promise<unknown>): Promise<{ status: number; code?: string; message: string }> {
  try {
    await promise
  } catch (error) {
    if (error instanceof ApiError) return { status: error.status, code: error.code, message: error.message }
    throw error
  }
  throw new Error('expected a refusal')
}

async function failure(promise: Promise<unknown>): Promise<unknown> {
  try {
    await promise
  } catch (error) {
    return error
  }
  throw new Error('expected a failure')
}

describe('transport', () => {
  it('answers copies, so a caller cannot change what the service keeps', async () => {
    const fake = createFakeService({ threads: [thread({ messageId: 'a', subject: 'Kept' })] })
    const first = await fake.api.json<{ entry: { subject: string } }>('/staff/inbox/a', {})
    first.entry.subject = 'Changed'
    const second = await fake.api.json<{ entry: { subject: string } }>('/staff/inbox/a', {})
    expect(second.entry.subject).toBe('Kept')
  })

  it('logs the method, path, a copy of the body, the signal and the bound workspace', async () => {
    const fake = createFakeService()
    const signal = new AbortController().signal
    const body = { q: 'refund' }
    const pending = fake.api.forDesk('zelvo').json('/staff/inbox/search', { signal, body })
    body.q = 'changed later'
    await pending
    expect(fake.calls).toEqual([
      { seq: 1, method: 'json', path: '/staff/inbox/search', body: { q: 'refund' }, signal, workspace: 'zelvo' },
    ])
  })

  it('never answers inside the call', () => {
    const fake = createFakeService()
    let answered = false
    void fake.api.json('/staff/session').then(() => (answered = true))
    expect(answered).toBe(false)
  })

  it('rejects an aborted request with an AbortError and does not apply it', async () => {
    const fake = createFakeService({ threads: [thread({ messageId: 'a' })] })
    const controller = new AbortController()
    const pending = fake.api.json('/staff/inbox/a/status', { signal: controller.signal, body: { status: 'resolved' } })
    controller.abort()
    const error = await failure(pending)
    expect(error).toBeInstanceOf(DOMException)
    expect((error as DOMException).name).toBe('AbortError')
    expect(fake.store.threads.get('a')?.entry.status).toBe('open')
  })

  it('rejects at once for a signal that was aborted before the call', async () => {
    const fake = createFakeService()
    const error = await failure(fake.api.json('/staff/session', { signal: AbortSignal.abort() }))
    expect((error as DOMException).name).toBe('AbortError')
  })

  it('answers after an abort when told to ignore signals, like the preview', async () => {
    const fake = createFakeService({ ignoreAbort: true })
    const controller = new AbortController()
    const pending = fake.api.json('/staff/session', { signal: controller.signal })
    controller.abort()
    await expect(pending).resolves.toMatchObject({ uid: 'staff-1' })
  })

  it.each([
    ['/staff/unknown', 404],
    ['/elsewhere', 404],
    ['/staff/inbox/%E0%A4%A', 400],
  ])('refuses %s with %i', async (path, status) => {
    const fake = createFakeService()
    expect((await refusal(fake.api.json(path))).status).toBe(status)
  })
})

describe('held answers', () => {
  it('keeps a call waiting until released, then answers from the service', async () => {
    const fake = createFakeService()
    const held = fake.hold('/staff/session')
    let answered = false
    const pending = fake.api.json('/staff/session').then((value) => {
      answered = true
      return value
    })
    await Promise.resolve()
    await Promise.resolve()
    expect(answered).toBe(false)
    expect(held.waiting).toHaveLength(1)
    held.release()
    await expect(pending).resolves.toMatchObject({ uid: 'staff-1' })
    // Released holds catch nothing more.
    await fake.api.json('/staff/session')
    expect(held.caught).toHaveLength(1)
  })

  it('settles waiting calls one by one, in any order', async () => {
    const fake = createFakeService()
    const held = fake.hold(/^\/staff\/session/)
    const first = fake.api.json('/staff/session')
    const second = fake.api.json('/staff/session')
    const [a, b] = held.waiting
    b.answer({ uid: 'second' })
    a.fail({ status: 500 })
    await expect(second).resolves.toEqual({ uid: 'second' })
    expect((await refusal(first)).status).toBe(500)
  })

  it('hands out the next held call to a test that waits for it', async () => {
    const fake = createFakeService()
    const held = fake.hold('/staff/session')
    const next = held.nextCall()
    void fake.api.json('/staff/session')
    const call = await next
    expect(call.call.path).toBe('/staff/session')
    call.release()
  })

  it('never applies a held write that was aborted before its release', async () => {
    const fake = createFakeService({ threads: [thread({ messageId: 'a' })] })
    const held = fake.hold('/staff/inbox/a/status')
    const controller = new AbortController()
    const pending = fake.api.json('/staff/inbox/a/status', { signal: controller.signal, body: { status: 'resolved' } })
    controller.abort()
    expect(((await failure(pending)) as DOMException).name).toBe('AbortError')
    held.release()
    await Promise.resolve()
    expect(fake.store.threads.get('a')?.entry.status).toBe('open')
  })
})

describe('failures', () => {
  it('fails with the service codes and their texts', async () => {
    const fake = createFakeService()
    fake.fail('/staff/teams', { status: 409, code: 'TEAM_CONFLICT' })
    const refused = await refusal(fake.api.json('/staff/teams'))
    expect(refused).toEqual({
      status: 409,
      code: 'TEAM_CONFLICT',
      message: 'Membership changed. Close the panel, refresh and try again.',
    })
  })

  it('fails as an unreachable service with a network failure', async () => {
    const fake = createFakeService()
    fake.failOnce('/staff/session', 'network')
    const error = await failure(fake.api.json('/staff/session'))
    expect(error).not.toBeInstanceOf(ApiError)
    expect(errorMessage(error)).toBe('The connection did not complete. Check the service and try again.')
    await expect(fake.api.json('/staff/session')).resolves.toBeDefined()
  })

  it('can apply a write and lose only its answer', async () => {
    const fake = createFakeService({ threads: [thread({ messageId: 'a' })] })
    const rule = fake.fail('/staff/inbox/a/reply', 'network', { times: 1, afterApply: true })
    await failure(fake.api.json('/staff/inbox/a/reply', { body: { text: 'Hello', requestId: 'r1' } }))
    expect(rule.count).toBe(1)
    expect(fake.store.threads.get('a')?.replies).toHaveLength(1)
    // The retry under the same id answers the same, without a second reply.
    await expect(fake.api.json('/staff/inbox/a/reply', { body: { text: 'Hello', requestId: 'r1' } })).resolves.toEqual({
      status: 'sent',
    })
    expect(fake.store.threads.get('a')?.replies).toHaveLength(1)
  })

  it('stops failing when cleared', async () => {
    const fake = createFakeService()
    const rule = fake.fail('/staff/session', { status: 503 })
    await failure(fake.api.json('/staff/session'))
    rule.clear()
    await expect(fake.api.json('/staff/session')).resolves.toBeDefined()
  })
})

describe('answers given instead of the service', () => {
  it('answer matching calls as given, later than the call, without the service applying them, until cleared', async () => {
    const fake = createFakeService({ threads: [thread({ messageId: 'a' })] })
    const rule = fake.answerWith('/staff/inbox/a/reply', { state: 7 })
    let answered = false
    const reply = fake.api.json('/staff/inbox/a/reply', { body: { text: 'Hello', requestId: 'r1' } }).then((value) => {
      answered = true
      return value
    })
    expect(answered).toBe(false)
    await expect(reply).resolves.toEqual({ state: 7 })
    expect(fake.store.threads.get('a')?.replies).toHaveLength(0)
    rule.clear()
    await expect(fake.api.json('/staff/inbox/a/reply', { body: { text: 'Hello', requestId: 'r1' } })).resolves.toEqual({
      status: 'sent',
    })
  })

  it('take a function of the call, and the call is logged as any other', async () => {
    const fake = createFakeService()
    fake.answerWith(/^\/staff\/articles\//, (call: { path: string }) => ({ slug: call.path, revision: 'x' }))
    await expect(fake.api.json('/staff/articles/one')).resolves.toEqual({ slug: '/staff/articles/one', revision: 'x' })
    expect(fake.callsTo('/staff/articles/one')).toHaveLength(1)
  })
})

describe('inbox', () => {
  const threads = [
    thread({
      messageId: 'q1',
      category: 'qel_contact',
      subject: '[Cloud] Backups',
      status: 'open',
      receivedAt: '2026-03-01T10:00:00.000Z',
    }),
    thread({
      messageId: 'z1',
      category: 'zelvo_support',
      subject: '[Report a problem] Crash',
      source: 'website',
      status: 'in_progress',
      receivedAt: '2026-03-02T10:00:00.000Z',
    }),
    thread({
      messageId: 'z2',
      category: 'zelvo_support',
      subject: 'Billing',
      status: 'resolved',
      receivedAt: '2026-03-03T10:00:00.000Z',
    }),
    thread({
      messageId: 'p1',
      category: 'zelvo_privacy',
      subject: 'Delete my account',
      source: 'verified_deletion',
      receivedAt: '2026-03-04T10:00:00.000Z',
    }),
    thread({
      messageId: 'p2',
      category: 'zelvo_privacy',
      subject: 'What data do you keep?',
      from: 'Lena <lena@example.org>',
      receivedAt: '2026-03-05T10:00:00.000Z',
    }),
    thread({
      messageId: 'w/1',
      category: 'pendrel_contact',
      subject: 'Workshop',
      text: 'About the RECOVERY plan',
      receivedAt: '2026-02-01T10:00:00.000Z',
    }),
  ]

  it.each([
    [{}, ['p2', 'p1', 'z2', 'z1', 'q1', 'w/1']],
    [{ kind: 'report' }, ['z1']],
    [{ kind: 'support' }, ['z2']],
    [{ kind: 'privacy' }, ['p2', 'p1']],
    [{ kind: 'inquiry' }, ['q1', 'w/1']],
    [{ category: 'zelvo_support' }, ['z2', 'z1']],
    [{ product: 'zelvo' }, ['p2', 'p1', 'z2', 'z1']],
    [{ product: 'pendrel' }, ['w/1']],
    [{ category: 'zelvo_privacy', deletionOnly: true }, ['p1']],
    [{ status: 'in_progress' }, ['z1']],
    [{ q: 'recovery' }, ['w/1']],
    [{ q: 'LENA@' }, ['p2']],
    [{ q: 'nothing like this' }, []],
  ])('search %j finds %j, newest first', async (body, ids) => {
    const fake = createFakeService({ threads })
    const answer = await fake.api.json<{ messages: { messageId: string }[] }>('/staff/inbox/search', { body })
    expect(answer.messages.map((entry) => entry.messageId)).toEqual(ids)
  })

  it('refuses a search without filters body', async () => {
    const fake = createFakeService({ threads })
    expect((await refusal(fake.api.json('/staff/inbox/search'))).status).toBe(400)
  })

  it('reads a thread by its encoded id and refuses an id sent unencoded', async () => {
    const fake = createFakeService({ threads })
    await expect(fake.api.json(`/staff/inbox/${encodeURIComponent('w/1')}`)).resolves.toMatchObject({
      entry: { messageId: 'w/1' },
    })
    expect((await refusal(fake.api.json('/staff/inbox/w/1'))).status).toBe(404)
  })

  it('changes a status, stamps the change and refuses unknown statuses', async () => {
    const fake = createFakeService({ threads, now: () => Date.UTC(2026, 3, 1) })
    await fake.api.json('/staff/inbox/q1/status', { body: { status: 'resolved' } })
    expect(fake.store.threads.get('q1')?.entry).toMatchObject({
      status: 'resolved',
      statusChangedAt: '2026-04-01T00:00:00.000Z',
    })
    expect((await refusal(fake.api.json('/staff/inbox/q1/status', { body: { status: 'closed' } }))).status).toBe(400)
    const after = await fake.api.json<{ messages: unknown[] }>('/staff/inbox/search', { body: { status: 'open' } })
    expect(after.messages.map((entry) => (entry as { messageId: string }).messageId)).not.toContain('q1')
  })

  it('stores a reply once per request id and refuses the id with another text', async () => {
    const fake = createFakeService({ threads, replyStatus: 'queued' })
    const body = { text: '  Thanks, we are on it.  ', requestId: 'req-1' }
    await expect(fake.api.json('/staff/inbox/q1/reply', { body })).resolves.toEqual({ status: 'queued' })
    await expect(fake.api.json('/staff/inbox/q1/reply', { body })).resolves.toEqual({ status: 'queued' })
    const read = await fake.api.json<{ replies: { text: string; requestId: string; signedBy?: string }[] }>(
      '/staff/inbox/q1',
    )
    expect(read.replies).toEqual([
      expect.objectContaining({ requestId: 'req-1', text: 'Thanks, we are on it.', signedBy: 'Qel Team' }),
    ])
    const refused = await refusal(
      fake.api.json('/staff/inbox/q1/reply', { body: { text: 'Other', requestId: 'req-1' } }),
    )
    expect(refused.status).toBe(422)
  })

  it.each([[{ text: '   ', requestId: 'r' }], [{ text: 'Hello' }]])('refuses the reply %j', async (body) => {
    const fake = createFakeService({ threads })
    expect((await refusal(fake.api.json('/staff/inbox/q1/reply', { body }))).status).toBe(400)
  })

  it('lists attachments per message and serves their bytes', async () => {
    const fake = createFakeService({
      threads: [
        thread(
          { messageId: 'a', attachmentCount: 1 },
          {
            followUps: [
              { messageId: 'f', from: 'x', text: 'y', receivedAt: '2026-01-01T00:00:00.000Z', attachmentCount: 1 },
            ],
          },
        ),
      ],
    })
    fake.addAttachment('a', { messageId: 'a', id: 'same', filename: 'first.pdf', contentType: 'application/pdf' })
    fake.addAttachment('a', {
      messageId: 'f',
      id: 'same',
      filename: 'second.png',
      contentType: 'image/png',
      bytes: new Blob(['png'], { type: 'image/png' }),
    })
    const first = await fake.api.json('/staff/inbox/a/messages/a/attachments')
    expect(first).toEqual({ attachments: [{ id: 'same', filename: 'first.pdf', contentType: 'application/pdf' }] })
    const bytes = await fake.api.blob('/staff/inbox/a/messages/f/attachments/same')
    expect(bytes.type).toBe('image/png')
    expect(await bytes.text()).toBe('png')
    expect(await refusal(fake.api.blob('/staff/inbox/a/messages/f/attachments/none'))).toMatchObject({
      status: 404,
      code: 'ATTACHMENT_UNAVAILABLE',
    })
    expect((await refusal(fake.api.json('/staff/inbox/a/messages/other/attachments'))).status).toBe(404)
  })
})

describe('articles', () => {
  const save = (fake: FakeService, slug: string, expectedRevision: number, requestId: string, title = 'Title') =>
    fake.api.json<FakeArticle>(`/staff/articles/${slug}`, {
      body: { expectedRevision, command: { action: 'save', article: draft({ title }) }, requestId },
    })

  it('creates at revision 0, then needs the current revision for every command', async () => {
    const fake = createFakeService()
    const created = await save(fake, 'new-one', 0, 'r1')
    expect(created).toMatchObject({ slug: 'new-one', revision: 1 })
    const conflict = await refusal(save(fake, 'new-one', 0, 'r2'))
    expect(conflict).toEqual({
      status: 409,
      code: 'revision_conflict',
      message: 'This article changed. Reload its current revision before saving.',
    })
    await expect(save(fake, 'new-one', 1, 'r3', 'Second')).resolves.toMatchObject({
      revision: 2,
      draft: { title: 'Second' },
    })
  })

  it('answers a repeated request id with the same result and acts only once', async () => {
    const fake = createFakeService()
    const first = await save(fake, 'idem', 0, 'same')
    const again = await save(fake, 'idem', 0, 'same')
    expect(again).toEqual(first)
    expect(fake.store.articles.get('idem')?.revision).toBe(1)
    expect((await refusal(save(fake, 'idem', 0, 'same', 'Other title'))).status).toBe(422)
  })

  it('publishes, unpublishes and archives, and refuses commands on an archived article', async () => {
    const fake = createFakeService({
      articles: [article({ slug: 'live', revision: 3, draft: { summary: 'S', author: 'A' } })],
    })
    const run = (action: string, expectedRevision: number, requestId: string) =>
      fake.api.json<FakeArticle>('/staff/articles/live', { body: { expectedRevision, command: { action }, requestId } })
    expect(await run('publish', 3, 'a')).toMatchObject({ revision: 4, published: { publishedAt: expect.any(String) } })
    expect(await run('unpublish', 4, 'b')).not.toHaveProperty('published')
    expect(await run('archive', 5, 'c')).toMatchObject({ revision: 6, archived: expect.any(Object) })
    expect(await refusal(run('publish', 6, 'd'))).toMatchObject({ status: 409 })
    const history = await fake.api.json<{ events: { action: string; articleRevision: number }[] }>(
      '/staff/articles/live/history',
    )
    expect(history.events.map((event) => [event.action, event.articleRevision])).toEqual([
      ['publish', 4],
      ['unpublish', 5],
      ['archive', 6],
    ])
  })

  it.each([['Bad-Slug'], ['-lead'], ['a--b'], ['x'.repeat(101)]])('refuses commands for the slug %s', async (slug) => {
    const fake = createFakeService()
    expect((await refusal(save(fake, encodeURIComponent(slug), 0, 'r'))).status).toBe(400)
  })

  it('filters the list and pages it with cursors', async () => {
    const articles = Array.from({ length: 5 }, (_, index) =>
      article({
        slug: `a-${index}`,
        draft: { title: `Story ${index}`, products: index % 2 ? ['zelvo'] : ['qel'] },
        ...(index === 4 ? { published: { publishedAt: '2026-01-01T00:00:00.000Z' } } : {}),
      }),
    )
    const fake = createFakeService({ articles, articlePageSize: 2 })
    const first = await fake.api.json<{ articles: { slug: string }[]; next?: string }>('/staff/articles?')
    expect(first.articles.map((row) => row.slug)).toEqual(['a-0', 'a-1'])
    const second = await fake.api.json<{ articles: { slug: string }[]; next?: string }>(
      `/staff/articles?after=${encodeURIComponent(first.next!)}`,
    )
    expect(second.articles.map((row) => row.slug)).toEqual(['a-2', 'a-3'])
    const last = await fake.api.json<{ articles: { slug: string; status: string }[]; next?: string }>(
      `/staff/articles?after=${second.next}`,
    )
    expect(last).toEqual({ articles: [expect.objectContaining({ slug: 'a-4', status: 'published' })] })
    const zelvo = await fake.api.json<{ articles: { slug: string }[] }>('/staff/articles?product=zelvo')
    expect(zelvo.articles.map((row) => row.slug)).toEqual(['a-1', 'a-3'])
    const searched = await fake.api.json<{ articles: { slug: string }[] }>('/staff/articles?q=story%203&status=draft')
    expect(searched.articles.map((row) => row.slug)).toEqual(['a-3'])
  })

  it('marks a history that was cut', async () => {
    const events = Array.from({ length: 4 }, (_, index) => ({
      action: 'save',
      articleRevision: index + 1,
      at: `2026-01-0${index + 1}T00:00:00.000Z`,
    }))
    const fake = createFakeService({
      articles: [article({ slug: 'long' })],
      history: { long: events },
      historyLimit: 3,
    })
    const answer = await fake.api.json<{ events: unknown[]; limited?: boolean }>('/staff/articles/long/history')
    expect(answer.events).toHaveLength(3)
    expect(answer.limited).toBe(true)
  })

  it('takes image uploads and serves them back through image', async () => {
    const fake = createFakeService()
    const file = new File(['img'], 'photo.png', { type: 'image/png' })
    const { mediaId } = await fake.api.json<{ mediaId: string }>('/staff/articles/draft-1/media', { body: file })
    expect(fake.calls[0].body).toBe(file)
    const bytes = await fake.api.image(`/staff/articles/draft-1/media/${mediaId}`)
    expect(await bytes.text()).toBe('img')
    const refused = await refusal(
      fake.api.json('/staff/articles/draft-1/media', { body: new File(['x'], 'a.gif', { type: 'image/gif' }) }),
    )
    expect(refused).toMatchObject({
      status: 400,
      code: 'INVALID_EDITORIAL_IMAGE',
      message: 'Choose a valid JPEG, PNG or WebP image up to 6 MB.',
    })
  })
})

describe('teams', () => {
  function teamsFake(owner = false) {
    return createFakeService({
      actor: { uid: 'me' },
      memberPageSize: 2,
      teams: {
        group: teamsWorkspace({
          owner,
          teams: [
            { id: 't1', name: 'Editorial', description: '' },
            { id: 't2', name: 'Empty', description: '' },
          ],
          members: [
            member({ uid: 'me', access: { manager: true } }),
            member({ uid: 'm1', access: { teamId: 't1', editorial: 'editor' } }),
            member({ uid: 'boss', access: { manager: true } }),
            member({ uid: 'own', owner: true }),
          ],
          accounts: [
            { uid: 'n1', label: 'New person', email: 'new@example.com', usable: true },
            { uid: 'n2', label: 'Gone', email: 'gone@example.com', usable: false },
          ],
        }),
      },
    })
  }

  const write = async (fake: FakeService, command: Record<string, unknown>) => {
    const data = await fake.api.json<{ revision: string }>('/staff/teams')
    return fake.api.json('/staff/teams', { body: { ...command, revision: data.revision } })
  }

  it('pages the members with a cursor and gives teams, activity and revision on every page', async () => {
    const fake = teamsFake()
    const first = await fake.api.json<{
      members: { uid: string }[]
      next?: string
      revision: string
      teams: unknown[]
    }>('/staff/teams')
    expect(first.members.map((row) => row.uid)).toEqual(['me', 'm1'])
    expect(first.teams).toHaveLength(2)
    const second = await fake.api.json<{ members: { uid: string }[]; next?: string }>(
      `/staff/teams?after=${encodeURIComponent(first.next!)}`,
    )
    expect(second.members.map((row) => row.uid)).toEqual(['boss', 'own'])
    expect(second.next).toBeUndefined()
  })

  it('refuses a command on a stale revision with TEAM_CONFLICT', async () => {
    const fake = teamsFake()
    const data = await fake.api.json<{ revision: string }>('/staff/teams')
    await fake.api.json('/staff/teams', {
      body: { action: 'team', name: 'Support', description: '', revision: data.revision },
    })
    const refused = await refusal(
      fake.api.json('/staff/teams', {
        body: { action: 'team', name: 'Other', description: '', revision: data.revision },
      }),
    )
    expect(refused).toMatchObject({ status: 409, code: 'TEAM_CONFLICT' })
    expect(revisionText(fake.store.teams.get('group')!)).not.toBe(data.revision)
  })

  it.each([
    [{ action: 'team', name: 'editorial', description: '' }, 'TEAM_NAME_TAKEN'],
    [{ action: 'delete', id: 't1' }, 'TEAM_IN_USE'],
    [{ action: 'add', email: 'gone@example.com', access: {} }, 'TEAM_ACCOUNT_UNAVAILABLE'],
    [{ action: 'add', email: 'nobody@example.com', access: {} }, 'TEAM_ACCOUNT_UNAVAILABLE'],
    [{ action: 'update', uid: 'own', access: {} }, 'TEAM_MEMBER_PROTECTED'],
    [{ action: 'remove', uid: 'me' }, 'TEAM_MEMBER_PROTECTED'],
  ])('refuses %j with %s', async (command, code) => {
    const fake = teamsFake()
    expect((await refusal(write(fake, command))).code).toBe(code)
  })

  it.each([
    [false, 403],
    [true, undefined],
  ])('lets only owners change a team manager (owner %s)', async (owner, status) => {
    const fake = teamsFake(owner)
    const outcome = write(fake, { action: 'update', uid: 'boss', access: {} })
    if (status === undefined) await expect(outcome).resolves.toBeDefined()
    else expect((await refusal(outcome)).status).toBe(status)
  })

  it('applies a change, records it and moves the revision on', async () => {
    const fake = teamsFake()
    await write(fake, { action: 'update', uid: 'm1', access: { teamId: 't2', editorial: 'publisher' } })
    await write(fake, { action: 'add', email: 'NEW@example.com', access: { inbox: 'support' } })
    await write(fake, { action: 'delete', id: 't1' })
    const data = await fake.api.json<{
      activity: { action: string; subject: string; actor: string }[]
      teams: { id: string }[]
    }>('/staff/teams')
    expect(data.activity.map((entry) => entry.action)).toEqual(['Team removed', 'Member added', 'Access changed'])
    expect(data.activity.every((entry) => entry.actor === 'me')).toBe(true)
    expect(data.teams.map((team) => team.id)).toEqual(['t2'])
    expect(fake.store.teams.get('group')?.revision).toBe(4)
  })

  it('keeps each workspace apart and refuses a workspace without teams data', async () => {
    const fake = createFakeService({ teams: { zelvo: teamsWorkspace({ members: [member({ uid: 'z' })] }) } })
    const zelvo = await fake.api.forDesk('zelvo').json<{ members: { uid: string }[] }>('/staff/teams')
    expect(zelvo.members.map((row) => row.uid)).toEqual(['z'])
    expect((await refusal(fake.api.forDesk('pendrel').json('/staff/teams'))).status).toBe(403)
  })
})

describe('session and sections', () => {
  it('answers the actor and stores the hidden sections', async () => {
    const fake = createFakeService({ actor: { uid: 'ana', scopes: { group: { manager: true } } } })
    await expect(fake.api.json('/staff/session')).resolves.toEqual({ uid: 'ana', scopes: { group: { manager: true } } })
    await expect(fake.api.json('/staff/sections', { body: { hidden: ['orders'] } })).resolves.toEqual({
      hidden: ['orders'],
    })
    expect(fake.store.hidden).toEqual(['orders'])
    expect((await refusal(fake.api.json('/staff/sections', { body: { hidden: 'orders' } }))).status).toBe(400)
  })
})
