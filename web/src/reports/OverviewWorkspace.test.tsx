import { act, fireEvent, render, screen, within } from '@testing-library/react'
import { describe, expect, it, vi } from 'vitest'
import {
  article,
  createFakeService,
  thread,
  type FakeService,
  type FakeServiceOptions,
  type Hold,
} from '../../test/fake-service'
import type { ScopedActor } from '../frame/records'
import OverviewWorkspace from './OverviewWorkspace'

const connectionText = 'The connection did not complete. Check the service and try again.'
const at = (hour: number) => `2026-03-01T${String(hour).padStart(2, '0')}:00:00.000Z`

function show(actor: ScopedActor, options: FakeServiceOptions = {}, prepare: (fake: FakeService) => void = () => {}) {
  const fake = createFakeService(options)
  prepare(fake)
  const api = fake.api.forDesk('group')
  const go = vi.fn()
  const change = vi.fn()
  const view = render(<OverviewWorkspace api={api} actor={actor} workspace="group" go={go} change={change} />)
  return { ...view, fake, go, change }
}

// Every call of the fake answers in a microtask; one flush settles both reads.
const settle = () => act(async () => new Promise((resolve) => setTimeout(resolve, 0)))

const summary = () => screen.getByRole('region', { name: 'Operational summary' })
/** The live regions of the summary that say something; the status lines keep empty ones in place. */
const saying = (role: 'alert' | 'status') =>
  within(summary())
    .getAllByRole(role)
    .filter((region) => region.textContent !== '')
function cardValues() {
  return Object.fromEntries(
    within(summary())
      .queryAllByRole('article')
      .map((card) => [within(card).getByRole('heading').textContent, card.querySelector('p')?.textContent]),
  )
}
const buttonRow = () =>
  within(summary())
    .getAllByRole('button')
    .filter((button) => !button.getAttribute('aria-label'))
    .map((button) => button.textContent)
function activity() {
  const section = screen.getByRole('region', { name: 'Recent activity' })
  return within(section)
    .queryAllByRole('listitem')
    .map((row) => [
      row.querySelector('p')?.textContent,
      row.querySelectorAll('p')[1]?.textContent,
      row.querySelector('time')?.getAttribute('datetime'),
    ])
}
const activityNote = () => screen.getByRole('region', { name: 'Recent activity' }).querySelector('div > p')?.textContent

// The preview actor as the router scopes it for the group workspace.
const support: ScopedActor = { uid: 'preview', inbox: 'support', scopes: { group: { inbox: 'support' }, zelvo: {} } }
const privacy: ScopedActor = { uid: 'p', inbox: 'privacy' }
const administrator: ScopedActor = { uid: 'a', inbox: 'administrator' }
const publisher: ScopedActor = { uid: 'e', editorial: 'publisher' }

const mixedInbox = [
  thread({ messageId: 'open-1', status: 'open', category: 'qel_contact', receivedAt: at(9) }),
  thread({ messageId: 'open-2', status: 'open', category: 'zelvo_support', receivedAt: at(8) }),
  thread({ messageId: 'busy', status: 'in_progress', category: 'zelvo_contact', receivedAt: at(7) }),
  thread({ messageId: 'privacy-open', status: 'open', category: 'zelvo_privacy', receivedAt: at(6) }),
  thread({
    messageId: 'deletion',
    status: 'in_progress',
    category: 'zelvo_privacy',
    source: 'verified_deletion',
    receivedAt: at(5),
  }),
  thread({
    messageId: 'done',
    status: 'resolved',
    category: 'zelvo_privacy',
    source: 'verified_deletion',
    receivedAt: at(4),
  }),
]

describe('OverviewWorkspace', () => {
  it('shows a support agent the open inquiries and what they can do, reading only the inbox', async () => {
    const { fake } = show(support, { threads: mixedInbox })
    expect(cardValues()).toEqual({ 'Open inquiries': 'Loading…' })
    await settle()
    expect(cardValues()).toEqual({ 'Open inquiries': '2' })
    expect(buttonRow()).toEqual(['Open Support', 'Refresh'])
    expect(fake.calls.map((call) => [call.path, call.body, call.workspace])).toEqual([
      ['/staff/inbox/search', {}, 'group'],
    ])
    expect(fake.calls[0].signal).toBeInstanceOf(AbortSignal)
    expect(screen.getByRole('heading', { level: 1 })).toHaveTextContent('Operations overview')
  })

  it('shows a privacy officer the two privacy cards and the deletion review, not the open inquiries', async () => {
    show(privacy, { threads: mixedInbox })
    await settle()
    expect(cardValues()).toEqual({
      'Unresolved privacy inquiries': '2',
      'Deletion requests awaiting review': '1',
    })
    expect(buttonRow()).toEqual(['Open Support', 'Review deletion requests', 'Refresh'])
  })

  it('shows an administrator all three inquiry cards', async () => {
    show(administrator, { threads: mixedInbox })
    await settle()
    expect(cardValues()).toEqual({
      'Open inquiries': '2',
      'Unresolved privacy inquiries': '2',
      'Deletion requests awaiting review': '1',
    })
  })

  it('shows an editor the article counts and reads only the bare article list', async () => {
    const { fake } = show(publisher, {
      articles: [
        article({ slug: 'a' }),
        article({ slug: 'b' }),
        article({ slug: 'c', published: { publishedAt: at(3) } }),
        article({ slug: 'd', archived: { archivedAt: at(2) } }),
      ],
    })
    await settle()
    expect(cardValues()).toEqual({ 'Editorial drafts': '2', 'Published articles': '1' })
    expect(buttonRow()).toEqual(['Create article', 'Refresh'])
    expect(fake.calls.map((call) => [call.path, call.body])).toEqual([['/staff/articles', undefined]])
  })

  it.each([
    ['Open inquiries', administrator, 'support', 'open'],
    ['Editorial drafts', publisher, 'publishing', 'draft'],
    ['Published articles', publisher, 'publishing', 'published'],
    ['Unresolved privacy inquiries', privacy, 'support', 'privacy'],
    ['Deletion requests awaiting review', privacy, 'support', 'deletion'],
  ] as [string, ScopedActor, string, string][])('the %s card leads to %s', async (label, actor, page, intent) => {
    const { go } = show(actor)
    await settle()
    fireEvent.click(screen.getByRole('button', { name: 'Open ' + label.toLowerCase() }))
    expect(go).toHaveBeenCalledExactlyOnceWith(page, intent)
  })

  it.each([
    ['Create article', { uid: 'e', editorial: 'editor' }, ['publishing', 'new']],
    ['Open Support', support, ['support']],
    ['Review deletion requests', administrator, ['support', 'deletion']],
  ] as [string, ScopedActor, unknown[]][])('"%s" goes where it says', async (name, actor, args) => {
    const { go } = show(actor)
    await settle()
    fireEvent.click(screen.getByRole('button', { name }))
    expect(go).toHaveBeenCalledExactlyOnceWith(...args)
  })

  it('names the card buttons after their cards', async () => {
    show(privacy)
    await settle()
    expect(screen.getByRole('button', { name: 'Open deletion requests awaiting review' })).toBeInTheDocument()
  })

  it('turns the cards of a failed read into "Unavailable" and shows why, while the other read still shows', async () => {
    show(
      { uid: 'x', editorial: 'editor', inbox: 'support' },
      { articles: [article({ slug: 'kept' })], threads: mixedInbox },
      (fake) => fake.fail('/staff/articles', 'network'),
    )
    await settle()
    expect(cardValues()).toEqual({
      'Open inquiries': '2',
      'Editorial drafts': 'Unavailable',
      'Published articles': 'Unavailable',
    })
    expect(saying('alert').map((alert) => alert.textContent)).toEqual([connectionText])
    expect(activity().length).toBeGreaterThan(0)
  })

  it('shows the article failure first when both reads fail, and no activity', async () => {
    show({ uid: 'x', editorial: 'editor', inbox: 'administrator' }, { threads: mixedInbox }, (fake) => {
      fake.fail('/staff/articles', { status: 403 })
      fake.fail('/staff/inbox/search', 'network')
    })
    await settle()
    expect(Object.values(cardValues())).toEqual(Array(5).fill('Unavailable'))
    expect(saying('alert').map((alert) => alert.textContent)).toEqual([
      'This Qel Account does not have permission for this operation.',
    ])
    expect(activityNote()).toBe('Recent activity is unavailable while data loads or the service is offline.')
  })

  it('shows "Restricted" for a read that answers without its list', async () => {
    let held: Hold | undefined
    show(support, {}, (fake) => {
      held = fake.hold('/staff/inbox/search')
    })
    await settle()
    held?.answer({ items: [] })
    await settle()
    expect(cardValues()).toEqual({ 'Open inquiries': 'Restricted' })
    expect(activityNote()).toBe('Recent activity is unavailable while data loads or the service is offline.')
  })

  it('reads both again from empty on Refresh', async () => {
    const { fake } = show({ uid: 'x', editorial: 'editor', inbox: 'support' }, { threads: mixedInbox })
    await settle()
    // One line says the counts of all cards, and stays in the page while they reload.
    const line = saying('status')
    expect(line.map((region) => region.textContent)).toEqual([
      'Open inquiries: 2, Editorial drafts: 0, Published articles: 0',
    ])
    const held = fake.hold(() => true)
    fireEvent.click(screen.getByRole('button', { name: 'Refresh' }))
    expect(Object.values(cardValues())).toEqual(['Loading…', 'Loading…', 'Loading…'])
    expect(saying('status')).toHaveLength(1)
    expect(saying('status')[0]).toBe(line[0])
    expect(line[0]).toHaveTextContent(/^Loading…$/)
    await settle()
    expect(held.caught.map((call) => call.path)).toEqual(['/staff/articles', '/staff/inbox/search'])
    held.release()
    await settle()
    expect(cardValues()['Open inquiries']).toBe('2')
    expect(saying('status')[0]).toBe(line[0])
    expect(line[0]).toHaveTextContent(/^Open inquiries: 2, Editorial drafts: 0, Published articles: 0$/)
  })

  it('says the cards that could not be read in the same line', async () => {
    show({ uid: 'x', editorial: 'editor', inbox: 'support' }, { threads: mixedInbox }, (fake) =>
      fake.fail('/staff/articles', 'network'),
    )
    await settle()
    expect(saying('status').map((region) => region.textContent)).toEqual([
      'Open inquiries: 2, Editorial drafts: Unavailable, Published articles: Unavailable',
    ])
  })

  it('aborts both reads when the page goes away', async () => {
    const { fake, unmount } = show({ uid: 'x', editorial: 'editor', inbox: 'support' }, {}, (service) => {
      service.hold(() => true)
    })
    await settle()
    const signals = fake.calls.map((call) => call.signal)
    expect(signals).toHaveLength(2)
    expect(signals.map((signal) => signal?.aborted)).toEqual([false, false])
    unmount()
    expect(signals.map((signal) => signal?.aborted)).toEqual([true, true])
  })

  it('lists the six newest items, articles first at equal times, and leaves the seventh out', async () => {
    const threads = [10, 14, 9, 13, 12].map((hour) =>
      thread({ messageId: `m${hour}`, subject: `Inquiry ${hour}`, receivedAt: at(hour) }),
    )
    show(
      { uid: 'x', editorial: 'editor', inbox: 'support' },
      {
        threads,
        articles: [
          article({ slug: 'tied', draft: { title: 'Tied article' } }),
          article({ slug: 'old', draft: { title: 'Old article' } }),
        ],
        history: {
          tied: [{ action: 'save', articleRevision: 1, at: at(12) }],
          old: [{ action: 'save', articleRevision: 1, at: at(8) }],
        },
      },
    )
    await settle()
    expect(activity()).toEqual([
      ['Inquiry 14', 'Inquiry received', at(14)],
      ['Inquiry 13', 'Inquiry received', at(13)],
      ['Tied article', 'Published revision', at(12)],
      ['Inquiry 12', 'Inquiry received', at(12)],
      ['Inquiry 10', 'Inquiry received', at(10)],
      ['Inquiry 9', 'Inquiry received', at(9)],
    ])
  })

  it('places an inquiry whose status changed by the change time and calls it updated', async () => {
    show(support, {
      threads: [
        thread({ messageId: 'a', subject: 'Changed later', receivedAt: at(5), statusChangedAt: at(11) }),
        thread({ messageId: 'b', subject: 'Arrived', receivedAt: at(9) }),
      ],
    })
    await settle()
    expect(activity()).toEqual([
      ['Changed later', 'Inquiry updated', at(11)],
      ['Arrived', 'Inquiry received', at(9)],
    ])
    expect(screen.getByText('Mar 1, 2026, 11:00 AM')).toBeInTheDocument()
  })

  it('says so when both lists are empty', async () => {
    show({ uid: 'x', editorial: 'editor', inbox: 'support' })
    await settle()
    expect(activityNote()).toBe('No activity in the current results.')
  })

  it('shows service texts as text', async () => {
    show(support, { threads: [thread({ subject: '<img src=x onerror=alert(1)>' })] })
    await settle()
    const region = screen.getByRole('region', { name: 'Recent activity' })
    expect(within(region).getByText('<img src=x onerror=alert(1)>')).toBeInTheDocument()
    expect(region.querySelector('img')).toBeNull()
  })

  it.each([
    ['the preview-like actor', support, { ZELVO: true, Varrow: true, Tessin: true, 'Qel One': true }],
    [
      'an actor with a ZELVO scope',
      { uid: 'z', inbox: 'support', scopes: { group: { inbox: 'support' }, zelvo: { editorial: 'editor' } } },
      { ZELVO: false, Varrow: true, Tessin: true, 'Qel One': true },
    ],
  ] as [string, ScopedActor, Record<string, boolean>][])(
    'lists the product workspaces for %s',
    async (_, actor, disabled) => {
      const { change } = show(actor)
      await settle()
      const section = screen.getByRole('region', { name: 'Product workspaces' })
      const rows = within(section).getAllByRole('button')
      expect(Object.fromEntries(rows.map((row) => [row.textContent, (row as HTMLButtonElement).disabled]))).toEqual(
        disabled,
      )
      fireEvent.click(rows[0])
      expect(change).toHaveBeenCalledTimes(disabled.ZELVO ? 0 : 1)
    },
  )

  it('switches to an available product workspace', async () => {
    const { change } = show({ uid: 'z', scopes: { group: { inbox: 'support' }, zelvo: { editorial: 'editor' } } })
    await settle()
    fireEvent.click(
      within(screen.getByRole('region', { name: 'Product workspaces' })).getByRole('button', { name: 'ZELVO' }),
    )
    expect(change).toHaveBeenCalledExactlyOnceWith('zelvo')
  })
})
