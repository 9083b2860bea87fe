// Malformed answers of the service, on the whole desk with every area's real page: each page shows
// its failure or leaves the bad rows out and says how many, and the desk goes on navigating. No
// answer, however malformed, leaves the window without its window bar and sidebar.
import { screen, waitFor, within } from '@testing-library/react'
import type { UserEvent } from '@testing-library/user-event'
import { describe, expect, it } from 'vitest'
import {
  failedWith as failed,
  gridRows as rows,
  mountDesk as mount,
  openSection as open,
  saysLeftOut as leftOut,
} from '../../../test/desk/wholeDesk'
import {
  article,
  createFakeService,
  fullAccessActor,
  member,
  teamsWorkspace,
  thread,
  type CallMatcher,
  type FakeService,
} from '../../../test/fake-service'

const good = thread({ messageId: 'good', subject: 'A readable inquiry', receivedAt: '2026-03-01T09:00:00.000Z' })
const other = thread({ messageId: 'other', subject: 'Another inquiry', receivedAt: '2026-03-01T08:00:00.000Z' })
const goodArticle = article({ slug: 'readable', draft: { title: 'A readable article' } })
const goodMember = member({ uid: 'amina', label: 'Amina Diallo' })

function fakeService(): FakeService {
  return createFakeService({
    actor: fullAccessActor,
    threads: [good, other],
    articles: [goodArticle],
    teams: { group: teamsWorkspace({ members: [goodMember, member({ uid: 'bo', label: 'Bo Lindqvist' })] }) },
  })
}

const entry = good.entry
const summaryRow = {
  slug: 'readable',
  title: 'A readable article',
  category: '',
  author: '',
  status: 'draft',
  revision: 1,
}

interface Case {
  name: string
  section: 'Support' | 'Publishing' | 'Teams' | 'Overview'
  path: CallMatcher
  answer: unknown
  /** Steps after the section opened, before the check. */
  then?: (user: UserEvent) => Promise<void>
  check: () => Promise<void>
}

const openCase = async (user: UserEvent) => {
  // A click anywhere on a row opens its case.
  await user.click(await screen.findByText('A readable inquiry'))
}

const cases: Case[] = [
  {
    name: 'a search whose rows are null, text or lack fields',
    section: 'Support',
    path: '/staff/inbox/search',
    answer: { messages: [null, 'x', { ...entry, from: undefined }, { ...entry, receivedAt: 5 }, entry] },
    check: async () => {
      await waitFor(async () => expect(await rows('Inquiries')).toHaveLength(1))
      expect(screen.getByText('A readable inquiry')).toBeInTheDocument()
      await leftOut(4)
    },
  },
  {
    name: 'a search answer that is null',
    section: 'Support',
    path: '/staff/inbox/search',
    answer: null,
    check: () => failed(),
  },
  {
    name: 'a search answer whose messages are not a list',
    section: 'Support',
    path: '/staff/inbox/search',
    answer: { messages: { 0: entry } },
    check: () => failed(),
  },
  {
    name: 'a thread with null follow-ups and replies',
    section: 'Support',
    path: '/staff/inbox/good',
    answer: {
      ...good,
      followUps: [null, { messageId: 'f', from: 'Noor <noor@example.com>', text: 'Later', receivedAt: 'x' }],
      replies: [null, { requestId: 'r', text: 'Staff answer', sentAt: '2026-03-01T10:00:00.000Z' }],
    },
    then: openCase,
    check: async () => {
      const history = await screen.findByRole('region', { name: 'Message history' })
      expect(within(history).getAllByRole('article')).toHaveLength(2)
      expect(within(history).getByText('Staff answer')).toBeInTheDocument()
      await leftOut(3)
    },
  },
  {
    name: 'a thread whose entry is null',
    section: 'Support',
    path: '/staff/inbox/good',
    answer: { ...good, entry: null },
    then: openCase,
    check: async () => {
      await failed()
      expect(screen.getByRole('button', { name: 'Retry history' })).toBeInTheDocument()
    },
  },
  {
    name: 'a thread whose sender is a number',
    section: 'Support',
    path: '/staff/inbox/good',
    answer: { ...good, entry: { ...entry, from: 7 } },
    then: openCase,
    check: () => failed(),
  },
  {
    name: 'a thread without its replies',
    section: 'Support',
    path: '/staff/inbox/good',
    answer: { entry, followUps: [], replySignature: 'Qel Team' },
    then: openCase,
    check: () => failed(),
  },
  {
    name: 'an article list with rows of the wrong types',
    section: 'Publishing',
    path: (call) => call.path.startsWith('/staff/articles?'),
    answer: { articles: [null, { ...summaryRow, slug: 3 }, { ...summaryRow, revision: '1' }, summaryRow] },
    check: async () => {
      await waitFor(async () => expect(await rows('Articles')).toHaveLength(1))
      expect(screen.getByText('A readable article')).toBeInTheDocument()
      await leftOut(3)
    },
  },
  {
    name: 'an article list without its list',
    section: 'Publishing',
    path: (call) => call.path.startsWith('/staff/articles?'),
    answer: { items: [] },
    check: () => failed(),
  },
  {
    name: 'an article whose draft is null',
    section: 'Publishing',
    path: '/staff/articles/readable',
    answer: { ...goodArticle, draft: null },
    then: async (user) => user.click(await screen.findByRole('button', { name: /A readable article/ })),
    check: async () => {
      await failed()
      expect(screen.getByRole('button', { name: 'Retry' })).toBeInTheDocument()
    },
  },
  {
    name: 'an article with a malformed and an unknown block',
    section: 'Publishing',
    path: '/staff/articles/readable',
    answer: {
      ...goodArticle,
      draft: {
        ...goodArticle.draft,
        body: [
          { type: 'paragraph' },
          null,
          { type: 'table', rows: [] },
          { type: 'heading', text: 'Kept heading', format: { spans: 'bold' } },
          { type: 'paragraph', text: 'Kept paragraph' },
        ],
      },
    },
    then: async (user) => user.click(await screen.findByRole('button', { name: /A readable article/ })),
    check: async () => {
      expect(await screen.findByText('Kept paragraph')).toBeInTheDocument()
      expect(screen.queryByText('Kept heading')).toBeNull()
      expect(screen.queryByRole('region', { name: 'This page could not be shown.' })).toBeNull()
    },
  },
  {
    name: 'a teams answer with an unknown role and a null member',
    section: 'Teams',
    path: '/staff/teams',
    answer: {
      members: [null, { ...member({ uid: 'x', label: 'Xavier Role' }), access: { editorial: 'chief' } }, goodMember],
      teams: [],
      activity: [],
      owner: true,
      revision: 4,
    },
    // Who has access is read whole or not at all.
    check: async () => {
      await failed()
      expect(screen.getByRole('button', { name: 'Retry' })).toBeInTheDocument()
      expect(screen.queryByText('Amina Diallo')).toBeNull()
    },
  },
  {
    name: 'a teams answer without its revision',
    section: 'Teams',
    path: '/staff/teams',
    answer: { members: [goodMember], teams: [], activity: [], owner: true },
    check: () => failed(),
  },
  {
    name: 'an inbox answer of the overview with rows that do not read',
    section: 'Overview',
    path: '/staff/inbox/search',
    answer: { messages: [null, { ...entry, messageId: 'bad', from: undefined }, entry, other.entry] },
    check: async () => {
      const card = (await screen.findByRole('heading', { name: 'Open inquiries' })).closest('article')
      await waitFor(() => expect(card?.querySelector('p')?.textContent).toBe('2'))
      await leftOut(2)
    },
  },
]

describe('a malformed answer', () => {
  it.each(cases.map((item) => [item.name, item] as const))(
    '%s: the page copes and the desk navigates on',
    async (_name, item) => {
      const fake = fakeService()
      fake.answerWith(item.path, item.answer)
      const user = mount(fake)
      await screen.findByRole('heading', { name: 'Operations overview' })
      if (item.section !== 'Overview') await open(user, item.section)
      await item.then?.(user)
      await item.check()
      expect(screen.queryByRole('region', { name: 'This page could not be shown.' })).toBeNull()
      expect(screen.queryByRole('region', { name: 'The console could not be shown.' })).toBeNull()

      // The desk goes on: another section opens from the sidebar.
      await open(user, item.section === 'Support' ? 'Teams' : 'Support')
      expect(
        await screen.findByRole('heading', { name: item.section === 'Support' ? 'Teams' : 'Support' }),
      ).toBeInTheDocument()
      expect(screen.getByRole('button', { name: 'Previous view' })).not.toHaveAttribute('aria-disabled')
    },
  )
})
