import { act, screen, waitFor, within } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { afterEach, beforeEach, describe, expect, it } from 'vitest'
import { keepFocus } from '../frame/kit'
import { createFakeService, sampleService, thread } from '../../test/fake-service'
import type { FakeThread } from '../../test/fake-service'
import { mountSupport, searchBodies } from '../../test/support/mountSupport'

// As the console does: a control the page takes away hands the focus to its successor.
let stopKeeping = () => {}
beforeEach(() => {
  stopKeeping = keepFocus()
})
afterEach(() => stopKeeping())

const grid = () => screen.getByRole('table', { name: 'Inquiries' })
/** What the grid's live line says: its rows' range, its loading label or its empty state. */
const gridLine = () => document.querySelector('footer.publishing-pagination [aria-live]')
/** The empty state's title under the grid, if one shows. */
const emptyTitle = () => document.querySelector('.ops-empty strong')?.textContent
const bodyRows = () => within(grid()).getAllByRole('row').slice(1)
const subjects = () => bodyRows().map((row) => within(row).getAllByRole('cell')[2].textContent)
const tabLabels = () =>
  within(screen.getByRole('group', { name: 'Inquiry sections' }))
    .getAllByRole('button')
    .map((button) => button.textContent)
const pressedTab = () =>
  within(screen.getByRole('group', { name: 'Inquiry sections' }))
    .getAllByRole('button')
    .filter((button) => button.getAttribute('aria-pressed') === 'true')
    .map((button) => button.textContent)

async function openFilters(user: ReturnType<typeof userEvent.setup>) {
  await user.click(screen.getByRole('button', { name: 'Filters' }))
  return screen.getByRole('complementary', { name: 'Filters' })
}

async function optionsOf(user: ReturnType<typeof userEvent.setup>, trigger: HTMLElement) {
  await user.click(trigger)
  const labels = screen.getAllByRole('option').map((option) => option.textContent)
  await user.keyboard('{Escape}')
  return labels
}

function entries(count: number): FakeThread[] {
  return Array.from({ length: count }, (_, index) =>
    thread({
      messageId: `m-${index}`,
      subject: `Subject ${index}`,
      receivedAt: new Date(Date.UTC(2026, 0, 1) + index * 60_000).toISOString(),
    }),
  )
}

describe('SupportWorkspace list', () => {
  it('sorts the answer newest first whatever order the service sends, twenty rows a page', async () => {
    const service = createFakeService()
    const hold = service.hold('/staff/inbox/search')
    mountSupport(service)
    const shuffled = entries(25).map((item) => item.entry)
    shuffled.push(...shuffled.splice(0, 10))
    ;(await hold.nextCall()).answer({ messages: shuffled })
    await waitFor(() => expect(bodyRows()).toHaveLength(20))
    expect(subjects().slice(0, 3)).toEqual(['Subject 24', 'Subject 23', 'Subject 22'])
    expect(screen.getByText('1–20 of 25')).toBeInTheDocument()
    expect(searchBodies(service)).toEqual([{}])
  })

  it('shows every entry of the answer, even ones outside the chosen filters', async () => {
    const service = createFakeService()
    const hold = service.hold('/staff/inbox/search')
    mountSupport(service, { intent: 'open' })
    const call = await hold.nextCall()
    expect(call.call.body).toEqual({ status: 'open' })
    call.answer({
      messages: [
        thread({ messageId: 'a', subject: 'Resolved one', status: 'resolved' }).entry,
        thread({ messageId: 'b', subject: 'Support one', category: 'zelvo_support', source: 'email' }).entry,
      ],
    })
    await waitFor(() => expect(bodyRows()).toHaveLength(2))
  })

  it.each([
    {
      role: 'support' as const,
      workspace: 'group' as const,
      intent: undefined,
      tabs: ['All', 'Support', 'Reports', 'Inquiries'],
      pressed: 'All',
      inboxes: ['All authorized inboxes', 'ZELVO support', 'ZELVO contact', 'Qel contact'],
      inbox: 'All authorized inboxes',
      body: {},
    },
    {
      role: 'privacy' as const,
      workspace: 'group' as const,
      intent: undefined,
      tabs: ['All', 'Privacy'],
      pressed: 'All',
      inboxes: ['All authorized inboxes', 'ZELVO privacy', 'Verified deletion requests'],
      inbox: 'All authorized inboxes',
      body: {},
    },
    {
      role: 'privacy' as const,
      workspace: 'group' as const,
      intent: 'deletion',
      tabs: ['All', 'Privacy'],
      pressed: 'Privacy',
      inboxes: ['All authorized inboxes', 'ZELVO privacy', 'Verified deletion requests'],
      inbox: 'Verified deletion requests',
      body: { category: 'zelvo_privacy', deletionOnly: true, kind: 'privacy' },
    },
    {
      role: 'administrator' as const,
      workspace: 'group' as const,
      intent: 'privacy',
      tabs: ['All', 'Support', 'Reports', 'Inquiries', 'Privacy'],
      pressed: 'Privacy',
      inboxes: [
        'All authorized inboxes',
        'ZELVO support',
        'ZELVO contact',
        'ZELVO privacy',
        'Qel contact',
        'Verified deletion requests',
      ],
      inbox: 'ZELVO privacy',
      body: { category: 'zelvo_privacy', kind: 'privacy' },
    },
    {
      role: 'support' as const,
      workspace: 'group' as const,
      intent: 'deletion',
      tabs: ['All', 'Support', 'Reports', 'Inquiries'],
      pressed: 'All',
      inboxes: ['All authorized inboxes', 'ZELVO support', 'ZELVO contact', 'Qel contact'],
      inbox: 'All authorized inboxes',
      body: {},
    },
    {
      role: 'support' as const,
      workspace: 'pendrel' as const,
      intent: undefined,
      tabs: ['All', 'Inquiries'],
      pressed: 'All',
      inboxes: ['All authorized inboxes', 'Pendrel Works contact'],
      inbox: 'All authorized inboxes',
      body: { product: 'pendrel' },
    },
  ])(
    '$role in $workspace with intent $intent',
    async ({ role, workspace, intent, tabs, pressed, inboxes, inbox, body }) => {
      const user = userEvent.setup()
      const service = sampleService()
      mountSupport(service, { role, workspace, intent })
      expect(tabLabels()).toEqual(tabs)
      expect(pressedTab()).toEqual([pressed])
      await openFilters(user)
      const trigger = screen.getByRole('button', { name: /^Inbox / })
      expect(trigger).toHaveTextContent(inbox)
      expect(await optionsOf(user, trigger)).toEqual(inboxes)
      expect(searchBodies(service)[0]).toEqual(body)
      // Every later search of the page carries the same product.
      await user.click(screen.getByRole('button', { name: tabs[tabs.length - 1] }))
      await waitFor(() => expect(searchBodies(service)).toHaveLength(2))
      for (const sent of searchBodies(service)) {
        expect((sent as Record<string, unknown>).product).toBe(workspace === 'group' ? undefined : workspace)
      }
    },
  )

  it('shows only the newest search when an earlier answer arrives late', async () => {
    const user = userEvent.setup()
    const service = createFakeService({ threads: [thread({ messageId: 'old', subject: 'Old answer' })] })
    const hold = service.hold('/staff/inbox/search')
    mountSupport(service)
    const first = await hold.nextCall()
    await user.type(screen.getByRole('searchbox', { name: 'Search inquiries' }), 'recovery{Enter}')
    await waitFor(() => expect(hold.waiting).toHaveLength(2))
    const second = hold.waiting[1]
    expect(second.call.body).toEqual({ q: 'recovery' })
    expect(first.call.signal?.aborted).toBe(true)
    second.answer({ messages: [thread({ messageId: 'new', subject: 'New answer' }).entry] })
    await waitFor(() => expect(subjects()).toEqual(['New answer']))
    // The fake answers late for the aborted call too; the page must drop it.
    first.answer({ messages: [thread({ messageId: 'old', subject: 'Old answer' }).entry] })
    await act(async () => {})
    expect(subjects()).toEqual(['New answer'])
  })

  it('waits for the debounce before it searches, and Enter searches at once', async () => {
    const user = userEvent.setup()
    const service = createFakeService()
    mountSupport(service)
    await waitFor(() => expect(searchBodies(service)).toHaveLength(1))
    await user.type(screen.getByRole('searchbox', { name: 'Search inquiries' }), 'abc')
    expect(searchBodies(service)).toHaveLength(1)
    await waitFor(() => expect(searchBodies(service)).toEqual([{}, { q: 'abc' }]))
    await user.type(screen.getByRole('searchbox', { name: 'Search inquiries' }), 'd{Enter}')
    // Enter does not wait for the timer.
    expect(searchBodies(service)).toEqual([{}, { q: 'abc' }, { q: 'abcd' }])
  })

  it('resets the inbox when a tab is chosen and the tab when an inbox is chosen, keeping the status', async () => {
    const user = userEvent.setup()
    const service = createFakeService()
    mountSupport(service)
    const filters = screen.getByRole('button', { name: 'Filters' })
    await openFilters(user)
    expect(screen.getByRole('button', { name: /^Status / })).toHaveFocus()
    expect(filters).toHaveAttribute('data-active', 'false')

    await user.click(screen.getByRole('button', { name: /^Status / }))
    await user.click(screen.getByRole('option', { name: 'Open' }))
    expect(filters).toHaveAttribute('data-active', 'true')
    await user.click(screen.getByRole('button', { name: /^Inbox / }))
    await user.click(screen.getByRole('option', { name: 'ZELVO contact' }))
    await user.click(screen.getByRole('button', { name: 'Reports' }))
    expect(screen.getByRole('button', { name: /^Inbox / })).toHaveTextContent('All authorized inboxes')
    expect(screen.getByRole('button', { name: /^Status / })).toHaveTextContent('Open')

    await user.click(screen.getByRole('button', { name: /^Inbox / }))
    await user.click(screen.getByRole('option', { name: 'Qel contact' }))
    expect(pressedTab()).toEqual(['All'])
    await waitFor(() =>
      expect(searchBodies(service).slice(-3)).toEqual([
        { category: 'zelvo_contact', status: 'open' },
        { status: 'open', kind: 'report' },
        { category: 'qel_contact', status: 'open' },
      ]),
    )
  })

  it('shows the Filters button active for a status or an inbox, not for a tab or a search', async () => {
    const user = userEvent.setup()
    mountSupport(createFakeService())
    const filters = screen.getByRole('button', { name: 'Filters' })
    await user.click(screen.getByRole('button', { name: 'Support' }))
    await user.type(screen.getByRole('searchbox', { name: 'Search inquiries' }), 'x{Enter}')
    expect(filters).toHaveAttribute('data-active', 'false')
  })

  it('closes the pane on Escape, but not on the Escape that a select takes', async () => {
    const user = userEvent.setup()
    mountSupport(createFakeService())
    const filters = screen.getByRole('button', { name: 'Filters' })
    await openFilters(user)
    // The focus sits on the Status trigger: the select takes this Escape.
    await user.keyboard('{Escape}')
    expect(screen.getByRole('complementary', { name: 'Filters' })).toBeInTheDocument()
    await user.click(screen.getByRole('button', { name: /^Status / }))
    expect(screen.getByRole('listbox')).toBeInTheDocument()
    await user.keyboard('{Escape}')
    expect(screen.queryByRole('listbox')).not.toBeInTheDocument()
    expect(screen.getByRole('complementary', { name: 'Filters' })).toBeInTheDocument()
    await user.click(screen.getByRole('searchbox', { name: 'Search inquiries' }))
    await user.keyboard('{Escape}')
    expect(screen.queryByRole('complementary', { name: 'Filters' })).not.toBeInTheDocument()
    expect(filters).toHaveFocus()
    expect(filters).toHaveAttribute('aria-expanded', 'false')
    await openFilters(user)
    await user.click(screen.getByRole('button', { name: 'Close filters' }))
    expect(filters).toHaveFocus()
  })

  it.each([
    ['no filter, no rows', {}, 'No inquiries yet', false],
    ['a status filter', { intent: 'open' }, 'No matching inquiries', true],
  ])('empty state with %s', async (_name, options, title, clear) => {
    const user = userEvent.setup()
    const service = createFakeService()
    mountSupport(service, options)
    await waitFor(() => expect(emptyTitle()).toBe(title))
    // Said once, by the grid's line.
    expect(gridLine()).toHaveTextContent(title)
    const button = screen.queryByRole('button', { name: 'Clear filters' })
    expect(button !== null).toBe(clear)
    if (button) {
      await user.click(button)
      await waitFor(() => expect(searchBodies(service).at(-1)).toEqual({}))
      await waitFor(() => expect(emptyTitle()).toBe('No inquiries yet'))
    }
  })

  it.each([
    ['no filter', {}],
    ['a status filter', { intent: 'open' }],
  ])('shows no empty state when every row was left out, with %s: the unread line says it', async (_n, options) => {
    const service = createFakeService({ threads: [thread({ subject: 'Hidden' })] })
    service.answerWith('/staff/inbox/search', { messages: [{ messageId: 7 }, null] })
    mountSupport(service, options)
    await screen.findByText('2 entries could not be read and are not shown.', { selector: '[role=status]' })
    expect(document.querySelector('.ops-empty')).toBeNull()
    expect(screen.queryByText('No inquiries yet')).toBeNull()
    expect(screen.queryByText('No matching inquiries')).toBeNull()
    expect(gridLine()).toHaveTextContent(/^$/)
  })

  it('opens a case onto its heading and goes back onto the row it came from', async () => {
    const user = userEvent.setup()
    mountSupport(
      createFakeService({
        threads: [
          thread({ messageId: 'a', subject: 'First', receivedAt: '2026-01-02T00:00:00.000Z' }),
          thread({ messageId: 'b', subject: 'Second', receivedAt: '2026-01-01T00:00:00.000Z' }),
        ],
      }),
    )
    await waitFor(() => expect(subjects()).toEqual(['First', 'Second']))
    within(bodyRows()[1]).getAllByRole('button')[0].focus()
    await user.keyboard('{Enter}')
    await waitFor(() => expect(screen.getByRole('heading', { level: 1, name: 'Second' })).toHaveFocus())
    await user.click(screen.getByRole('button', { name: 'Back to Support' }))
    await waitFor(() => expect(within(bodyRows()[1]).getAllByRole('button')[0]).toHaveFocus())
  })

  it('clears the search text with Clear filters', async () => {
    const user = userEvent.setup()
    const service = createFakeService({ threads: [thread({ subject: 'Lonely' })] })
    mountSupport(service)
    await user.type(screen.getByRole('searchbox', { name: 'Search inquiries' }), 'nothing like it{Enter}')
    await user.click(await screen.findByRole('button', { name: 'Clear filters' }))
    expect(screen.getByRole('searchbox', { name: 'Search inquiries' })).toHaveValue('')
    await waitFor(() => expect(subjects()).toEqual(['Lonely']))
    expect(screen.getByRole('searchbox', { name: 'Search inquiries' })).toHaveFocus()
  })

  it.each([
    [100, true],
    [99, false],
  ])('an answer of %i entries shows the narrowing notice: %s', async (count, notice) => {
    mountSupport(createFakeService({ threads: entries(count) }))
    await waitFor(() => expect(bodyRows()).toHaveLength(20))
    expect(screen.queryByText('100 results. Use search or filters to narrow the list.') !== null).toBe(notice)
  })

  it('shows a failed search with Retry, which loads again from empty', async () => {
    const user = userEvent.setup()
    const service = createFakeService({ threads: [thread({ subject: 'Back again' })] })
    service.failOnce('/staff/inbox/search', { status: 429 })
    mountSupport(service)
    await screen.findByText('The request limit was reached. Wait briefly and try again.', { selector: '[role=alert]' })
    // The grid is kept out of sight (its rule is in the style sheet) and holds nothing; its live line stays.
    expect(grid().closest('.support-results')).toHaveAttribute('data-failed', 'true')
    expect(bodyRows()).toHaveLength(0)
    const line = gridLine()
    screen.getByRole('button', { name: 'Retry' }).focus()
    const hold = service.hold('/staff/inbox/search')
    await user.keyboard('{Enter}')
    // The retry gives way to the loading state: the results it reloads take the focus.
    await waitFor(() => expect(document.querySelector('.support-results')).toHaveFocus())
    expect(gridLine()).toBe(line)
    expect(line).toHaveTextContent('Loading inquiries…')
    hold.release()
    await waitFor(() => expect(subjects()).toEqual(['Back again']))
    expect(gridLine()).toBe(line)
  })

  it('refreshes from empty and keeps the button unavailable while loading', async () => {
    const user = userEvent.setup()
    const service = createFakeService({ threads: [thread({ subject: 'One' })] })
    mountSupport(service)
    await waitFor(() => expect(subjects()).toEqual(['One']))
    const hold = service.hold('/staff/inbox/search')
    const refresh = screen.getByRole('button', { name: 'Refresh inbox' })
    refresh.focus()
    await user.keyboard('{Enter}')
    await hold.nextCall()
    // Busy, yet it keeps the focus; a second press reads nothing more.
    expect(refresh).toHaveAttribute('aria-disabled', 'true')
    expect(refresh).toHaveFocus()
    await user.keyboard('{Enter}')
    expect(service.callsTo('/staff/inbox/search')).toHaveLength(2)
    expect(within(grid()).getAllByRole('row')).toHaveLength(1)
    expect(gridLine()).toHaveTextContent('Loading inquiries…')
    hold.release()
    await waitFor(() => expect(subjects()).toEqual(['One']))
    // Rows without pages: the line has nothing to say of them, and never an empty state's title.
    expect(gridLine()).toHaveTextContent(/^$/)
    expect(refresh).toHaveFocus()
    expect(refresh).not.toHaveAttribute('aria-disabled')
  })

  it('shows the service texts as text, never as markup', async () => {
    const hostile = '<img src=x onerror="alert(1)"><b>bold</b>'
    mountSupport(createFakeService({ threads: [thread({ subject: hostile, from: `${hostile} <x@example.com>` })] }))
    await waitFor(() => expect(subjects()).toEqual([hostile]))
    expect(grid().querySelector('img, b')).toBeNull()
  })

  it('cells: initials, type, time and status', async () => {
    mountSupport(
      createFakeService({
        threads: [
          thread({
            from: 'Noor Haddad <noor@example.com>',
            category: 'zelvo_privacy',
            source: 'verified_deletion',
            status: 'in_progress',
          }),
        ],
      }),
      { role: 'administrator' },
    )
    await waitFor(() => expect(bodyRows()).toHaveLength(1))
    const cells = within(bodyRows()[0]).getAllByRole('cell')
    expect(cells[0]).toHaveTextContent('NHNoor Haddad')
    expect(cells[1]).toHaveTextContent('noor@example.com')
    expect(cells[3].querySelector('.support-kind')).toHaveAttribute('data-kind', 'deletion request')
    expect(cells[4].querySelector('time')).toHaveAttribute('datetime', '2026-03-01T08:00:00.000Z')
    expect(cells[5].querySelector('.ops-status')).toHaveAttribute('data-status', 'In progress')
  })
})

describe('SupportWorkspace with a case', () => {
  it('hides the list while a case is open and keeps its filters and text for the way back', async () => {
    const user = userEvent.setup()
    const service = createFakeService({
      threads: [
        thread({ messageId: 'a', subject: 'Alpha', status: 'open' }),
        thread({ messageId: 'b', subject: 'Beta', status: 'resolved' }),
      ],
    })
    const view = mountSupport(service)
    await openFilters(user)
    await user.click(screen.getByRole('button', { name: /^Status / }))
    await user.click(screen.getByRole('option', { name: 'Open' }))
    await user.type(screen.getByRole('searchbox', { name: 'Search inquiries' }), 'alp{Enter}')
    await waitFor(() => expect(subjects()).toEqual(['Alpha']))
    const searches = searchBodies(service).length

    await user.click(screen.getByRole('button', { name: /Noor Haddad/ }))
    expect(view.navigate).toHaveBeenLastCalledWith('a')
    expect(await screen.findByRole('heading', { level: 1, name: 'Alpha' })).toBeInTheDocument()
    const list = view.container.querySelector('section.support-list')
    expect(list).toHaveAttribute('hidden')
    expect(screen.queryByRole('searchbox')).not.toBeInTheDocument()

    await user.click(screen.getByRole('button', { name: 'Back to Support' }))
    expect(list).not.toHaveAttribute('hidden')
    expect(screen.getByRole('searchbox', { name: 'Search inquiries' })).toHaveValue('alp')
    expect(screen.getByRole('button', { name: /^Status / })).toHaveTextContent('Open')
    expect(subjects()).toEqual(['Alpha'])
    expect(searchBodies(service)).toHaveLength(searches)
  })

  it('opens a selected inquiry that the list does not hold', async () => {
    const service = createFakeService({
      threads: [thread({ messageId: 'x', subject: 'Elsewhere', status: 'resolved' })],
    })
    mountSupport(service, { intent: 'open', selected: 'x' })
    expect(await screen.findByRole('heading', { level: 1, name: 'Elsewhere' })).toBeInTheDocument()
  })
})
