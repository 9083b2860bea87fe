// Answers as a JSON service commonly writes them, on the whole desk with every area's real page: an
// empty optional field comes as null, which every page reads as absent; a row that does not read is
// left out and the page says how many; what decides who has access is read whole or not at all.
import { screen, waitFor, within } from '@testing-library/react'
import type { UserEvent } from '@testing-library/user-event'
import { describe, expect, it } from 'vitest'
import { connectionText, failedWith, gridRows, mountDesk, openSection, saysLeftOut } from '../../../test/desk/wholeDesk'
import {
  article,
  createFakeService,
  fullAccessActor,
  member,
  teamsWorkspace,
  thread,
  type FakeCall,
  type FakeService,
} from '../../../test/fake-service'

// The live regions stand empty in the page; an error is an alert with text.
const shownAlerts = () =>
  screen
    .queryAllByRole('alert')
    .map((alert) => alert.textContent ?? '')
    .filter((text) => text !== '')

const inquiry = thread(
  { messageId: 'case', subject: 'A readable inquiry', attachmentCount: 1 },
  { replies: [{ requestId: 'r1', text: 'Staff answer', sentAt: '2026-03-01T10:00:00.000Z', signedBy: 'Qel Team' }] },
)
const stored = article({ slug: 'readable', draft: { title: 'A readable article' } })
const amina = member({ uid: 'amina', label: 'Amina Diallo', access: { teamId: 'care' } })
const bo = member({ uid: 'bo', label: 'Bo Lindqvist' })

function fakeService(): FakeService {
  return createFakeService({
    actor: fullAccessActor,
    threads: [inquiry],
    articles: [stored],
    attachments: [{ inquiryId: 'case', messageId: 'case', id: 'a1', filename: 'photo.png', contentType: 'image/png' }],
    teams: {
      group: teamsWorkspace({ members: [amina, bo], teams: [{ id: 'care', name: 'Care', description: '' }] }),
    },
  })
}

const entryWithNulls = { ...inquiry.entry, statusChangedAt: null }
const summaryWithNulls = {
  slug: 'readable',
  title: 'A readable article',
  category: '',
  author: '',
  status: 'draft',
  revision: 1,
  updatedAt: null,
  publishedAt: null,
}
const draftNulls = { cover: null, seoTitle: null, seoDescription: null, shareImage: null }
const teamsAnswer = {
  members: [
    { ...amina, owner: null, access: { teamId: 'care', manager: null, editorial: null, inbox: null, paused: null } },
    { ...bo, access: { teamId: null, owner: null } },
  ],
  teams: [{ id: 'care', name: 'Care', description: 'Answers customers.' }],
  activity: [
    { action: 'Member added', subject: 'Bo Lindqvist', actor: 'amina', at: '2026-03-01T08:00:00Z', before: null },
  ],
  owner: true,
  revision: null,
  next: null,
}

const openInbox = async (user: UserEvent) => {
  await openSection(user, 'Support')
  await user.click(await screen.findByText('A readable inquiry'))
}
const openArticle = async (user: UserEvent) => {
  await openSection(user, 'Publishing')
  await user.click(await screen.findByRole('button', { name: /A readable article/ }))
}
const isWrite = (call: FakeCall) => call.body !== undefined
const teamsWrite = (call: FakeCall) => call.path === '/staff/teams' && isWrite(call)

describe('an answer that writes its empty fields as null', () => {
  it('keeps an inquiry whose status never changed in Support and in the overview count', async () => {
    const fake = fakeService()
    fake.answerWith('/staff/inbox/search', { messages: [entryWithNulls] })
    const user = mountDesk(fake)
    const card = (await screen.findByRole('heading', { name: 'Open inquiries' })).closest('article')
    await waitFor(() => expect(card?.querySelector('p')?.textContent).toBe('1'))
    await openSection(user, 'Support')
    await waitFor(async () => expect(await gridRows('Inquiries')).toHaveLength(1))
    expect(screen.getByText('A readable inquiry')).toBeInTheDocument()
    expect(screen.queryByText('No inquiries yet')).toBeNull()
  })

  it('shows a thread whose reply has no staff name, signed by its signature', async () => {
    const fake = fakeService()
    fake.answerWith('/staff/inbox/case', {
      ...inquiry,
      entry: entryWithNulls,
      replies: [{ ...inquiry.replies[0], staffName: null, status: null }],
    })
    const user = mountDesk(fake)
    await openInbox(user)
    const history = await screen.findByRole('region', { name: 'Message history' })
    expect(within(history).getByText('Staff answer')).toBeInTheDocument()
    expect(within(history).getAllByText('Qel Team').length).toBeGreaterThan(0)
    expect(shownAlerts()).toEqual([])
  })

  it('shows the catalog’s last page when its cursor is null', async () => {
    const fake = fakeService()
    fake.answerWith((call) => call.path.startsWith('/staff/articles?'), { articles: [summaryWithNulls], next: null })
    const user = mountDesk(fake)
    await openSection(user, 'Publishing')
    await waitFor(async () => expect(await gridRows('Articles')).toHaveLength(1))
    expect(screen.getByText('A readable article')).toBeInTheDocument()
    expect(screen.queryByRole('button', { name: 'Next articles page' })).toBeNull()
    expect(screen.queryByText(connectionText)).toBeNull()
  })

  it('ends a save whose answer writes null fields as a saved draft, sent once', async () => {
    const fake = fakeService()
    // The service applies the save; only its answer is written with nulls.
    let revision = stored.revision
    fake.answerWith('/staff/articles/readable', (call: FakeCall) => {
      if (isWrite(call)) revision += 1
      const draft = isWrite(call) ? (call.body as { command: { article: object } }).command.article : stored.draft
      return { slug: 'readable', revision, draft: { ...draft, ...draftNulls }, published: null, archived: null }
    })
    const user = mountDesk(fake)
    await openArticle(user)
    await user.click(await screen.findByRole('button', { name: 'Edit article' }))
    const title = await screen.findByLabelText('Title')
    await user.clear(title)
    await user.type(title, 'A renamed article')
    await user.click(screen.getByRole('button', { name: 'Save' }))
    expect(await screen.findByText('Draft saved · revision 2')).toBeInTheDocument()
    expect(fake.callsTo((call) => call.path === '/staff/articles/readable' && isWrite(call))).toHaveLength(1)
    expect(shownAlerts()).toEqual([])
  })

  it('shows a history that is not limited, and says how many events it could not read', async () => {
    const fake = fakeService()
    const event = { action: 'save', articleRevision: 1, at: '2026-03-01T08:00:00.000Z' }
    fake.answerWith('/staff/articles/readable/history', { events: [event, { ...event, at: null }], limited: null })
    const user = mountDesk(fake)
    await openArticle(user)
    await user.click(await screen.findByRole('button', { name: 'Revision history' }))
    const dialog = await screen.findByRole('dialog', { name: 'Revision history' })
    expect(await within(dialog).findByText('save · revision 1')).toBeInTheDocument()
    await saysLeftOut(1)
    expect(within(dialog).queryByText('Showing a bounded history sample.')).toBeNull()
  })

  it('shows Teams with a null revision, and sends the null back with the next change', async () => {
    const fake = fakeService()
    fake.answerWith((call) => call.path === '/staff/teams' && !isWrite(call), teamsAnswer)
    const user = mountDesk(fake)
    await openSection(user, 'Teams')
    await waitFor(async () => expect(await gridRows('Members')).toHaveLength(2))
    const rows = await gridRows('Members')
    expect(rows.find((row) => row.textContent?.includes('Bo Lindqvist'))).toHaveTextContent('Unassigned')
    expect(rows.find((row) => row.textContent?.includes('Amina Diallo'))).toHaveTextContent('Care')

    await user.click(screen.getByRole('button', { name: 'Activity' }))
    await waitFor(async () => expect(await gridRows('Activity')).toHaveLength(1))

    const confirmed = window.confirm
    window.confirm = () => true
    try {
      await user.click(screen.getByRole('button', { name: 'Members' }))
      await user.click(await screen.findByText('Bo Lindqvist'))
      await user.click(await screen.findByRole('button', { name: 'Remove access' }))
      await waitFor(() => expect(fake.callsTo(teamsWrite)).toHaveLength(1))
    } finally {
      window.confirm = confirmed
    }
    expect(fake.callsTo(teamsWrite)[0].body).toEqual({ action: 'remove', uid: 'bo', revision: null })
  })
})

describe('an answer with rows the console cannot read', () => {
  it('counts every entry of the inbox answer for its 100-entry notice, and says how many it left out', async () => {
    const fake = fakeService()
    const entries = Array.from({ length: 99 }, (_, index) => ({ ...inquiry.entry, messageId: `m${index}` }))
    fake.answerWith('/staff/inbox/search', { messages: [...entries, { ...inquiry.entry, from: 7 }] })
    const user = mountDesk(fake)
    await openSection(user, 'Support')
    await saysLeftOut(1)
    expect(screen.getByText('100 results. Use search or filters to narrow the list.')).toBeInTheDocument()
  })

  // Without its nulls, so that only the unreadable record can fail it.
  const readableTeams = () => ({
    members: [amina, bo].map((one) => structuredClone(one)),
    teams: [{ id: 'care', name: 'Care', description: '' }],
    activity: [],
    owner: true,
    revision: 'r1',
  })
  it.each<[string, (value: ReturnType<typeof readableTeams>) => void]>([
    ['a team that does not read', (value) => (value.teams = [{ id: 'care' } as (typeof value.teams)[number]])],
    ['a member with a role it does not know', (value) => (value.members[1].access = { inbox: 'sales' } as never)],
  ])('fails Teams with Retry for %s, and shows no member as Unassigned', async (_name, edit) => {
    const fake = fakeService()
    const answer = readableTeams()
    edit(answer)
    fake.answerWith('/staff/teams', answer)
    const user = mountDesk(fake)
    await openSection(user, 'Teams')
    await failedWith()
    expect(screen.getByRole('button', { name: 'Retry' })).toBeInTheDocument()
    expect(screen.queryByText('Unassigned')).toBeNull()
    expect(screen.queryByText('Bo Lindqvist')).toBeNull()
  })

  it('says how many activity records Teams could not read', async () => {
    const fake = fakeService()
    const answer = structuredClone(teamsAnswer)
    answer.activity.push({ ...answer.activity[0], at: 5 as never })
    fake.answerWith('/staff/teams', answer)
    const user = mountDesk(fake)
    await openSection(user, 'Teams')
    await user.click(await screen.findByRole('button', { name: 'Activity' }))
    await waitFor(async () => expect(await gridRows('Activity')).toHaveLength(1))
    await saysLeftOut(1)
  })

  it('offers to retry an attachment list holding a file it cannot read', async () => {
    const fake = fakeService()
    const rule = fake.answerWith('/staff/inbox/case/messages/case/attachments', {
      attachments: [
        { id: 'a1', filename: 'photo.png', contentType: 'image/png' },
        { id: 'a2', filename: null },
      ],
    })
    const user = mountDesk(fake)
    await openInbox(user)
    const retry = await screen.findByRole('button', { name: 'Retry unavailable attachments' })
    expect(screen.queryByText('No attachments available')).toBeNull()
    rule.clear()
    await user.click(retry)
    expect(await screen.findByRole('button', { name: /photo\.png/ })).toBeInTheDocument()
  })
})
