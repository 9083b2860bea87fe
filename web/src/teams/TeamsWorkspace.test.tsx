import { act, render, screen, waitFor, within } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest'
import { keepFocus } from '../frame/kit'
import type { NavigationGuard } from '../frame/records'
import {
  createFakeService,
  member,
  teamsWorkspace,
  type FakeService,
  type FakeTeamsWorkspace,
} from '../../test/fake-service'
import TeamsWorkspace from './TeamsWorkspace'

const discard = 'Discard unsaved changes?'
const conflictText = 'Membership changed. Close the panel, refresh and try again.'
const connectionText = 'The connection did not complete. Check the service and try again.'
const loadingText = 'Loading teams…'

function workspaceData(fields: Partial<FakeTeamsWorkspace> = {}): FakeTeamsWorkspace {
  return teamsWorkspace({
    owner: true,
    teams: [
      { id: 'editorial', name: 'Editorial', description: 'Writes and publishes articles.' },
      { id: 'care', name: 'Customer care', description: 'Answers the inbox.' },
      { id: 'field', name: 'Field', description: '' },
    ],
    members: [
      member({
        uid: 'lead',
        label: 'Lena Lead',
        email: 'lena@example.com',
        access: { manager: true, teamId: 'editorial' },
      }),
      member({
        uid: 'amina',
        label: 'Amina Diallo',
        email: 'amina@example.com',
        access: { teamId: 'care', editorial: 'editor' },
      }),
      member({
        uid: 'bo',
        label: 'Bo Lindqvist',
        email: 'bo@example.com',
        access: { teamId: 'editorial', manager: true, editorial: 'publisher', inbox: 'support' },
      }),
      member({
        uid: 'carmen',
        label: 'Carmen Ruiz',
        email: 'carmen@example.com',
        access: { teamId: 'care', inbox: 'support', paused: true },
      }),
      member({ uid: 'dmitri', label: 'Dmitri Volkov', email: 'dmitri@example.com', active: false, access: {} }),
      member({
        uid: 'olga',
        label: 'Olga Owner',
        email: 'olga@example.com',
        owner: true,
        access: { editorial: 'publisher' },
      }),
    ],
    activity: [
      {
        action: 'Member added',
        subject: 'Amina Diallo',
        actor: 'lead',
        at: '2026-03-01T08:00:00.000Z',
        after: { editorial: 'editor' },
      },
      {
        action: 'Access changed',
        subject: 'Carmen Ruiz',
        actor: 'gone-1',
        at: '2026-03-03T08:00:00.000Z',
        before: { inbox: 'support' },
        after: { inbox: 'support', paused: true },
      },
      { action: 'Team created', subject: 'Field', actor: 'bo', at: '2026-03-02T08:00:00.000Z' },
    ],
    accounts: [
      { uid: 'ines', label: 'Ines Moreau', email: 'ines@example.com', usable: true },
      { uid: 'jon', label: 'Jon Park', email: 'jon@example.com', usable: false },
    ],
    ...fields,
  })
}

function service(
  fields: Partial<FakeTeamsWorkspace> = {},
  options: { memberPageSize?: number; workspace?: string } = {},
): FakeService {
  return createFakeService({
    actor: { uid: 'lead', scopes: { group: { manager: true }, zelvo: { manager: true } } },
    teams: { [options.workspace ?? 'group']: workspaceData(fields) },
    memberPageSize: options.memberPageSize,
    now: () => Date.UTC(2026, 2, 10, 12),
  })
}

function mountTeams(fake: FakeService, options: { workspace?: string; self?: string } = {}) {
  const workspace = options.workspace ?? 'group'
  const api = fake.api.forDesk(workspace)
  const slot: { guard?: NavigationGuard } = {}
  const registerGuard = vi.fn((guard?: NavigationGuard) => {
    slot.guard = guard
  })
  const view = render(
    <TeamsWorkspace api={api} workspace={workspace} self={options.self ?? 'lead'} guard={registerGuard} />,
  )
  return { ...view, slot, registerGuard, user: userEvent.setup() }
}

// As in the console: the keeper hands the focus of a control the page takes away to its successor.
let stopKeeping: () => void = () => undefined
beforeAll(() => {
  stopKeeping = keepFocus()
})
afterAll(() => stopKeeping())

const confirm = () => vi.mocked(window.confirm)
const grid = (name = 'Members') => screen.getByRole('table', { name })
const panel = () => screen.getByRole('complementary', { name: /./ })
const queryPanel = () => screen.queryByRole('complementary')
const writes = (fake: FakeService) => fake.callsTo((call) => call.body !== undefined)
const reads = (fake: FakeService) => fake.callsTo((call) => call.body === undefined)

/** The texts of one column of the grid's body rows. */
function column(index: number, name = 'Members'): string[] {
  return within(grid(name))
    .getAllByRole('row')
    .slice(1)
    .map((row) => row.querySelectorAll('td')[index]?.textContent ?? '')
}

/** The list once its answer is in: the list itself stays while it loads, saying so. */
async function loaded(name = 'Members') {
  const table = await screen.findByRole('table', { name })
  await waitFor(() => expect(screen.queryByText(loadingText)).toBeNull())
  return table
}

function row(text: string, name = 'Members') {
  return within(grid(name)).getByRole('button', { name: new RegExp(text) })
}

function field(label: string) {
  return within(panel()).getByLabelText(label)
}

/** The regions of the role that say something: a status line keeps its empty regions in the page. */
function spoken(role: 'status' | 'alert', scope: HTMLElement = document.body): HTMLElement[] {
  return within(scope)
    .queryAllByRole(role)
    .filter((region) => region.textContent !== '')
}

/** The one region of the role that says something now. */
function saying(role: 'status' | 'alert', scope?: HTMLElement): HTMLElement {
  const found = spoken(role, scope)
  expect(found).toHaveLength(1)
  return found[0]
}

async function said(role: 'status' | 'alert', scope?: HTMLElement): Promise<HTMLElement> {
  await waitFor(() => saying(role, scope))
  return saying(role, scope)
}

/** The list's own live line says this. */
function listSays(text: string) {
  return screen.getByText(text, { selector: '[aria-live]' })
}

/** The empty state with this title, which the list's line says too. */
function emptyState(title: string): HTMLElement {
  expect(listSays(title)).toBeInTheDocument()
  return screen.getByText(title, { selector: '.ops-empty strong' }).closest('.ops-empty') as HTMLElement
}

describe('the members list', () => {
  it('shows the skeleton, then every member with team, role and status', async () => {
    const fake = service()
    mountTeams(fake)
    // The list's own line says so, the skeleton under its header row.
    expect(listSays(loadingText)).toBeInTheDocument()
    expect(document.querySelector('.ops-loading')).not.toBeNull()
    await loaded()
    expect(column(0)).toEqual([
      'LLLena Lead',
      'ADAmina Diallo',
      'BLBo Lindqvist',
      'CRCarmen Ruiz',
      'DVDmitri Volkov',
      'OOOlga Owner',
    ])
    expect(column(2)).toEqual(['Editorial', 'Customer care', 'Editorial', 'Customer care', 'Unassigned', 'Unassigned'])
    expect(column(3)).toEqual([
      'Team manager',
      'Editor',
      'Team manager, Publisher, Support',
      'Support',
      'None',
      'Platform owner',
    ])
    expect(column(4)).toEqual(['Active', 'Active', 'Active', 'Paused', 'Inactive', 'Active'])
    const chip = within(grid()).getAllByText('Paused')[0]
    expect(chip).toHaveClass('ops-status')
    expect(chip).toHaveAttribute('data-status', 'Paused')
    expect(reads(fake)[0]).toMatchObject({ path: '/staff/teams', workspace: 'group' })
    expect(reads(fake)[0].signal).toBeInstanceOf(AbortSignal)
    // One service page and no cursor: no pager.
    expect(screen.queryByRole('button', { name: 'Next members page' })).toBeNull()
  })

  it('pages through the service by cursor on every tab, without closing the panel', async () => {
    const fake = service({}, { memberPageSize: 4 })
    const { user } = mountTeams(fake)
    await loaded()
    const previous = screen.getByRole('button', { name: 'Previous members page' })
    const next = screen.getByRole('button', { name: 'Next members page' })
    expect(previous).toBeDisabled()
    expect(screen.getByText('Page 1')).toBeInTheDocument()
    await user.click(screen.getByRole('button', { name: 'Filters' }))

    await user.click(next)
    await waitFor(() => expect(column(0)).toEqual(['DVDmitri Volkov', 'OOOlga Owner']))
    expect(screen.getByText('Page 2')).toBeInTheDocument()
    expect(screen.getByRole('button', { name: 'Next members page' })).toBeDisabled()
    expect(reads(fake).map((call) => call.path)).toEqual(['/staff/teams', '/staff/teams?after=members-4'])
    expect(panel()).toHaveAccessibleName('Filters')
    expect(confirm()).not.toHaveBeenCalled()

    await user.click(screen.getByRole('button', { name: 'Teams' }))
    expect(screen.getByText('Page 2')).toBeInTheDocument()
    // Counts come from the loaded page only: Dmitri and Olga have no team.
    expect(column(2, 'Teams')).toEqual(['0', '0', '0'])
    await user.click(screen.getByRole('button', { name: 'Previous members page' }))
    await waitFor(() => expect(column(2, 'Teams')).toEqual(['2', '2', '0']))
    expect(screen.getByText('Page 1')).toBeInTheDocument()
  })

  it('keeps the pager, and the focus in it, while another members page loads', async () => {
    const fake = service({}, { memberPageSize: 4 })
    const { user } = mountTeams(fake)
    await loaded()
    const hold = fake.hold(/after=/)
    await user.click(screen.getByRole('button', { name: 'Next members page' }))
    expect(listSays(loadingText)).toBeInTheDocument()
    const pager = screen.getByText('Page 2').closest('footer') as HTMLElement
    expect(pager).toHaveFocus()
    expect(
      within(pager)
        .getAllByRole('button')
        .every((button) => (button as HTMLButtonElement).disabled),
    ).toBe(true)
    await act(async () => hold.release())
    await loaded()
    // The last page: the way on is back.
    expect(screen.getByRole('button', { name: 'Previous members page' })).toHaveFocus()
    const back = fake.hold(/^\/staff\/teams$/)
    await user.click(screen.getByRole('button', { name: 'Previous members page' }))
    expect(screen.getByText('Page 1').closest('footer')).toHaveFocus()
    await act(async () => back.release())
    await loaded()
    expect(screen.getByRole('button', { name: 'Previous members page' })).toBeDisabled()
    expect(screen.getByRole('button', { name: 'Next members page' })).toHaveFocus()
  })

  it('asks before a page turn would drop unsaved input, and stays when declined', async () => {
    const fake = service({}, { memberPageSize: 4 })
    const { user } = mountTeams(fake)
    await loaded()
    await user.click(row('Amina'))
    await user.selectOptions(field('Publishing'), 'publisher')
    confirm().mockReturnValueOnce(false)
    await user.click(screen.getByRole('button', { name: 'Next members page' }))
    expect(confirm()).toHaveBeenCalledWith(discard)
    expect(screen.getByText('Page 1')).toBeInTheDocument()
    expect(field('Publishing')).toHaveValue('publisher')
    expect(reads(fake)).toHaveLength(1)

    await user.click(screen.getByRole('button', { name: 'Next members page' }))
    await screen.findByText('Page 2')
    // The form starts afresh and is clean, so closing asks nothing.
    expect(field('Publishing')).toHaveValue('editor')
    confirm().mockClear()
    await user.click(within(panel()).getByRole('button', { name: 'Close panel' }))
    expect(confirm()).not.toHaveBeenCalled()
    expect(queryPanel()).toBeNull()
  })

  it('filters members in the filters panel and clears with "Clear filters"', async () => {
    const fake = service()
    const { user } = mountTeams(fake)
    await loaded()
    const filters = screen.getByRole('button', { name: 'Filters' })
    expect(filters).toHaveAttribute('data-active', 'false')
    await user.click(filters)
    expect(filters).toHaveAttribute('aria-expanded', 'true')
    expect(within(panel()).getByRole('heading', { name: 'Filters' })).toBeInTheDocument()
    expect([...(field('Team') as HTMLSelectElement).options].map((option) => option.text)).toEqual([
      'All teams',
      'Unassigned',
      'Editorial',
      'Customer care',
      'Field',
    ])
    expect([...(field('Role') as HTMLSelectElement).options].map((option) => option.text)).toEqual([
      'All roles',
      'Team manager',
      'Editor',
      'Publisher',
      'Support',
    ])

    await user.selectOptions(field('Status'), 'paused')
    expect(column(0)).toEqual(['CRCarmen Ruiz', 'DVDmitri Volkov'])
    expect(filters).toHaveAttribute('data-active', 'true')
    await user.selectOptions(field('Team'), 'unassigned')
    expect(column(0)).toEqual(['DVDmitri Volkov'])
    await user.selectOptions(field('Role'), 'support')
    expect(emptyState('No matching records')).toBeInTheDocument()
    // Filter changes are not unsaved work.
    await user.click(screen.getByRole('button', { name: 'Close panel' }))
    expect(confirm()).not.toHaveBeenCalled()

    await user.click(screen.getByRole('button', { name: 'Clear filters' }))
    expect(column(0)).toHaveLength(6)
    expect(filters).toHaveAttribute('data-active', 'false')
    // The button went with the empty block; the next key goes to the search.
    expect(screen.getByRole('searchbox', { name: 'Search members' })).toHaveFocus()
  })

  it('searches label and email as the user types, and the tab change empties the search', async () => {
    const fake = service()
    const { user } = mountTeams(fake)
    await loaded()
    const search = screen.getByRole('searchbox', { name: 'Search members' })
    await user.type(search, 'CARMEN@')
    expect(column(0)).toEqual(['CRCarmen Ruiz'])
    await user.clear(search)
    await user.type(search, 'zzz')
    expect(emptyState('No matching records')).toBeInTheDocument()
    await user.click(screen.getByRole('button', { name: 'Teams' }))
    expect(screen.getByRole('searchbox', { name: 'Search teams' })).toHaveValue('')
    expect(screen.getByRole('button', { name: 'Teams', pressed: true })).toBeInTheDocument()
    expect(reads(fake)).toHaveLength(1)
  })

  it('shows a failed read with "Retry", which loads again', async () => {
    const fake = service()
    fake.failOnce('/staff/teams', 'network')
    const { user } = mountTeams(fake)
    expect(await said('alert')).toHaveTextContent(connectionText)
    // No rows and no panel: the list keeps only its header row, so that its line is there for the retry.
    expect(within(grid()).getAllByRole('row')).toHaveLength(1)
    expect(queryPanel()).toBeNull()
    expect(screen.getByRole('button', { name: 'Add member' })).toBeDisabled()
    const again = fake.hold('/staff/teams')
    await user.click(screen.getByRole('button', { name: 'Retry' }))
    // The list it reloads takes the focus from the Retry that went, and its line says it loads.
    expect(grid()).toHaveFocus()
    expect(listSays(loadingText)).toBeInTheDocument()
    await act(async () => again.release())
    await loaded()
    expect(spoken('alert')).toEqual([])
    expect(column(0)).toHaveLength(6)
    expect(grid()).toHaveFocus()
  })
})

describe('member changes', () => {
  it('adds a member with the revision, closes the panel and shows "Changes saved."', async () => {
    const fake = service()
    const { user } = mountTeams(fake)
    await loaded()
    const add = screen.getByRole('button', { name: 'Add member' })
    await user.click(add)
    expect(add).toHaveAttribute('aria-expanded', 'true')
    expect(panel()).toHaveAccessibleName('Add member')
    expect(panel()).toHaveFocus()
    expect(within(panel()).queryByLabelText('Pause access')).toBeNull()

    await user.type(field('Qel Account email'), 'ines@example.com')
    await user.selectOptions(field('Team'), 'field')
    expect(within(panel()).getByText('Choose at least one role.')).toBeInTheDocument()
    const submit = within(panel()).getByRole('button', { name: 'Add member' })
    expect(submit).toHaveAttribute('aria-disabled', 'true')
    await user.click(submit)
    await user.type(field('Qel Account email'), '{Enter}')
    expect(writes(fake)).toHaveLength(0)
    expect(panel()).toHaveAccessibleName('Add member')
    await user.selectOptions(field('Support'), 'support')
    expect(within(panel()).queryByText('Choose at least one role.')).toBeNull()

    const write = fake.hold((call) => call.body !== undefined)
    await user.click(submit)
    expect(saying('status', panel())).toHaveTextContent('Saving…')
    // Busy, the form refuses input and a second send, but the focus stays where it was.
    expect(within(panel()).getByRole('group')).toHaveAttribute('aria-disabled', 'true')
    expect(submit).toHaveAttribute('aria-disabled', 'true')
    expect(submit).toHaveFocus()
    await user.selectOptions(field('Team'), '')
    expect(field('Team')).toHaveValue('field')
    await user.type(field('Qel Account email'), 'x')
    expect(field('Qel Account email')).toHaveValue('ines@example.com')
    await user.click(submit)
    expect(submit).toHaveFocus()
    const held = await write.nextCall()
    expect(write.caught).toHaveLength(1)
    expect(held.call.body).toEqual({
      action: 'add',
      email: 'ines@example.com',
      access: { manager: false, paused: false, teamId: 'field', inbox: 'support' },
      revision: 'teams-r1',
    })
    expect(held.call.signal).toBeUndefined()
    write.release()

    await waitFor(() => expect(queryPanel()).toBeNull())
    expect(saying('status')).toHaveTextContent('Changes saved.')
    await waitFor(() => expect(column(0)).toContain('IMInes Moreau'))
    expect(add).toHaveFocus()
    // The save cleared the unsaved mark: nothing to confirm.
    expect(confirm()).not.toHaveBeenCalled()
  })

  it('changes and pauses a member, sending the whole edited access', async () => {
    const fake = service()
    const { user } = mountTeams(fake)
    await loaded()
    await user.click(row('Amina'))
    expect(panel()).toHaveAccessibleName('Member')
    expect(within(panel()).getByText('amina@example.com')).toBeInTheDocument()
    await user.selectOptions(field('Publishing'), 'publisher')
    await user.selectOptions(field('Team'), '')
    await user.click(field('Team manager'))
    await user.click(field('Pause access'))
    await user.click(within(panel()).getByRole('button', { name: 'Save access' }))
    await waitFor(() => expect(queryPanel()).toBeNull())
    expect(writes(fake).map((call) => call.body)).toEqual([
      {
        action: 'update',
        uid: 'amina',
        access: { editorial: 'publisher', manager: true, paused: true },
        revision: 'teams-r1',
      },
    ])
    await waitFor(() => expect(column(4)[1]).toBe('Paused'))
    expect(column(3)[1]).toBe('Team manager, Publisher')
  })

  it('removes a member only after the confirmation', async () => {
    const fake = service()
    const { user } = mountTeams(fake)
    await loaded()
    await user.click(row('Carmen'))
    confirm().mockReturnValueOnce(false)
    await user.click(within(panel()).getByRole('button', { name: 'Remove access' }))
    expect(confirm()).toHaveBeenLastCalledWith('Remove Carmen Ruiz from this workspace?')
    expect(writes(fake)).toHaveLength(0)
    expect(panel()).toBeInTheDocument()

    await user.click(within(panel()).getByRole('button', { name: 'Remove access' }))
    await waitFor(() => expect(queryPanel()).toBeNull())
    expect(writes(fake).map((call) => call.body)).toEqual([{ action: 'remove', uid: 'carmen', revision: 'teams-r1' }])
    await waitFor(() => expect(column(0)).not.toContain('CRCarmen Ruiz'))
  })

  it('keeps the panel and its input on a stale revision, and the refresh makes the change go through', async () => {
    const fake = service()
    const { user } = mountTeams(fake)
    await loaded()
    fake.store.teams.get('group')!.revision += 1
    await user.click(row('Amina'))
    await user.selectOptions(field('Support'), 'support')
    await user.click(within(panel()).getByRole('button', { name: 'Save access' }))
    expect(await said('alert', panel())).toHaveTextContent(conflictText)
    expect(field('Support')).toHaveValue('support')
    expect(reads(fake)).toHaveLength(1)

    // The panel is still dirty, so the refresh asks first; declining keeps everything.
    confirm().mockReturnValueOnce(false)
    await user.click(screen.getByRole('button', { name: 'Refresh teams' }))
    expect(confirm()).toHaveBeenCalledWith(discard)
    expect(reads(fake)).toHaveLength(1)
    expect(field('Support')).toHaveValue('support')

    await user.click(screen.getByRole('button', { name: 'Refresh teams' }))
    expect(queryPanel()).toBeNull()
    // Closing by the page empties the old error.
    expect(spoken('alert')).toEqual([])
    await waitFor(() => expect(reads(fake)).toHaveLength(2))
    await waitFor(() => expect(fake.calls.at(-1)?.path).toBe('/staff/teams'))
    // The list stayed on screen while it was fetched again.
    expect(grid()).toBeInTheDocument()

    await user.click(row('Amina'))
    await user.selectOptions(field('Support'), 'support')
    await user.click(within(panel()).getByRole('button', { name: 'Save access' }))
    await waitFor(() => expect(saying('status')).toHaveTextContent('Changes saved.'))
    expect(writes(fake).map((call) => (call.body as { revision: string }).revision)).toEqual(['teams-r1', 'teams-r2'])
  })

  it.each([
    ['a lost connection', 'network' as const, connectionText],
    [
      'an unusable account',
      { status: 400, code: 'TEAM_ACCOUNT_UNAVAILABLE' },
      'Use an active Qel Account with a verified email address.',
    ],
  ])('shows %s in the panel as an alert and loses nothing', async (_, failure, text) => {
    const fake = service()
    const { user } = mountTeams(fake)
    await loaded()
    fake.failOnce((call) => call.body !== undefined, failure)
    await user.click(screen.getByRole('button', { name: 'Add member' }))
    await user.type(field('Qel Account email'), 'jon@example.com')
    await user.selectOptions(field('Publishing'), 'editor')
    await user.click(within(panel()).getByRole('button', { name: 'Add member' }))
    expect(await said('alert', panel())).toHaveTextContent(text)
    expect(field('Qel Account email')).toHaveValue('jon@example.com')
    expect(field('Publishing')).toHaveValue('editor')
    expect(within(panel()).getByRole('group')).not.toHaveAttribute('aria-disabled')
    expect(within(panel()).getByRole('button', { name: 'Add member' })).toHaveFocus()
    expect(reads(fake)).toHaveLength(1)
    // Still unsaved work.
    expect(spoken('status')).toEqual([])
    confirm().mockReturnValueOnce(false)
    await user.click(screen.getByRole('button', { name: 'Close panel' }))
    expect(confirm()).toHaveBeenCalledWith(discard)
    expect(panel()).toBeInTheDocument()
  })

  it('never sends an empty or malformed e-mail address', async () => {
    const fake = service()
    const { user } = mountTeams(fake)
    await loaded()
    await user.click(screen.getByRole('button', { name: 'Add member' }))
    await user.selectOptions(field('Publishing'), 'editor')
    const submit = within(panel()).getByRole('button', { name: 'Add member' })
    await user.click(submit)
    await user.type(field('Qel Account email'), 'not an address')
    await user.click(submit)
    expect(writes(fake)).toHaveLength(0)
    expect(field('Qel Account email')).toBeInvalid()
  })

  it('offers the inbox roles of the workspace, all three only in ZELVO', async () => {
    for (const [workspace, roles] of [
      ['group', ['No access', 'Support']],
      ['zelvo', ['No access', 'Support', 'Privacy officer', 'Inbox administrator']],
    ] as const) {
      const fake = service({}, { workspace })
      const { user, unmount } = mountTeams(fake, { workspace })
      await loaded()
      await user.click(screen.getByRole('button', { name: 'Add member' }))
      expect([...(field('Support') as HTMLSelectElement).options].map((option) => option.text)).toEqual(roles)
      unmount()
    }
  })

  it('keeps showing an inbox role the workspace does not offer instead of pretending there is none', async () => {
    const fake = service({ members: [member({ uid: 'p1', label: 'Pia Privacy', access: { inbox: 'privacy' } })] })
    const { user } = mountTeams(fake)
    await loaded()
    await user.click(row('Pia'))
    expect(field('Support')).toHaveValue('privacy')
    expect((field('Support') as HTMLSelectElement).selectedOptions[0].text).toBe('Privacy officer')
  })
})

describe('who may be changed', () => {
  it.each<[string, string, boolean, string]>([
    ['the own row, even for an owner', 'Lena', true, 'You cannot change your own access.'],
    ['a platform owner', 'Olga', true, 'Owner access is managed outside Teams.'],
    ['a team manager, for a non-owner', 'Bo', false, 'Only an owner can change a team manager.'],
  ])('%s opens read-only', async (_, name, owner, reason) => {
    const fake = service({ owner })
    const { user } = mountTeams(fake)
    await loaded()
    await user.click(row(name))
    expect(within(panel()).getByText(reason)).toBeInTheDocument()
    expect(within(panel()).queryByRole('combobox')).toBeNull()
    expect(within(panel()).queryByRole('button', { name: /Save|Remove/ })).toBeNull()
    const terms = within(panel())
      .getAllByRole('term')
      .map((term) => term.textContent)
    expect(terms).toEqual(['Member', 'Email', 'Role', 'Status'])
  })

  it('gives an owner the "Team manager" box for a manager, and a non-owner no such box at all', async () => {
    const owned = service({ owner: true })
    const first = mountTeams(owned)
    await loaded()
    await first.user.click(row('Bo'))
    expect(field('Team manager')).toBeChecked()
    first.unmount()

    const fake = service({ owner: false })
    const { user } = mountTeams(fake)
    await loaded()
    await user.click(row('Amina'))
    expect(within(panel()).queryByLabelText('Team manager')).toBeNull()
    expect(field('Pause access')).not.toBeChecked()
  })
})

describe('team changes', () => {
  it('creates a team with the fields as typed', async () => {
    const fake = service()
    const { user } = mountTeams(fake)
    await loaded()
    await user.click(screen.getByRole('button', { name: 'Teams' }))
    const create = screen.getByRole('button', { name: 'Create team' })
    await user.click(create)
    expect(panel()).toHaveAccessibleName('Create team')
    expect(within(panel()).queryByRole('button', { name: 'Remove team' })).toBeNull()
    await user.type(field('Name'), ' Field sales ')
    await user.type(field('Responsibilities'), 'Visits shops.')
    await user.click(within(panel()).getByRole('button', { name: 'Create team' }))
    await waitFor(() => expect(queryPanel()).toBeNull())
    expect(writes(fake).map((call) => call.body)).toEqual([
      { action: 'team', name: ' Field sales ', description: 'Visits shops.', revision: 'teams-r1' },
    ])
    await waitFor(() => expect(column(0, 'Teams')).toContain('Field sales'))
  })

  it('renames a team by its id', async () => {
    const fake = service()
    const { user } = mountTeams(fake)
    await loaded()
    await user.click(screen.getByRole('button', { name: 'Teams' }))
    await user.click(row('Customer care', 'Teams'))
    expect(panel()).toHaveAccessibleName('Team')
    expect(field('Name')).toHaveValue('Customer care')
    await user.clear(field('Name'))
    await user.type(field('Name'), 'Care desk')
    await user.click(within(panel()).getByRole('button', { name: 'Save team' }))
    await waitFor(() => expect(saying('status')).toHaveTextContent('Changes saved.'))
    expect(writes(fake)[0].body).toEqual({
      action: 'team',
      id: 'care',
      name: 'Care desk',
      description: 'Answers the inbox.',
      revision: 'teams-r1',
    })
    await waitFor(() => expect(column(0, 'Teams')).toEqual(['Editorial', 'Care desk', 'Field']))
  })

  it('refuses a name shorter than two characters in the form', async () => {
    const fake = service()
    const { user } = mountTeams(fake)
    await loaded()
    await user.click(screen.getByRole('button', { name: 'Teams' }))
    await user.click(screen.getByRole('button', { name: 'Create team' }))
    await user.click(within(panel()).getByRole('button', { name: 'Create team' }))
    expect(writes(fake)).toHaveLength(0)
    expect(field('Name')).toHaveAttribute('minlength', '2')
    expect(field('Name')).toHaveAttribute('maxlength', '60')
    expect(field('Responsibilities')).toHaveAttribute('maxlength', '160')
  })

  it('removes a team after the confirmation and shows the service refusal when it is in use', async () => {
    const fake = service()
    const { user } = mountTeams(fake)
    await loaded()
    await user.click(screen.getByRole('button', { name: 'Teams' }))
    await user.click(row('Customer care', 'Teams'))
    confirm().mockReturnValueOnce(false)
    await user.click(within(panel()).getByRole('button', { name: 'Remove team' }))
    expect(confirm()).toHaveBeenLastCalledWith('Remove Customer care? You can only remove empty teams.')
    expect(writes(fake)).toHaveLength(0)

    await user.click(within(panel()).getByRole('button', { name: 'Remove team' }))
    expect(await said('alert', panel())).toHaveTextContent('Move everyone out of this team before removing it.')

    await user.click(row('Field', 'Teams'))
    await user.click(within(panel()).getByRole('button', { name: 'Remove team' }))
    await waitFor(() => expect(queryPanel()).toBeNull())
    expect(writes(fake).map((call) => call.body)).toEqual([
      { action: 'delete', id: 'care', revision: 'teams-r1' },
      { action: 'delete', id: 'field', revision: 'teams-r1' },
    ])
    await waitFor(() => expect(column(0, 'Teams')).toEqual(['Editorial', 'Customer care']))
  })

  it('shows "No teams yet" with a button that opens the new team', async () => {
    const fake = service({ teams: [] })
    const { user } = mountTeams(fake)
    await loaded()
    await user.click(screen.getByRole('button', { name: 'Teams' }))
    const empty = emptyState('No teams yet')
    await user.click(within(empty).getByRole('button', { name: 'Create team' }))
    expect(panel()).toHaveAccessibleName('Create team')
  })
})

describe('roles and activity', () => {
  it.each([
    ['group', ['Team manager', 'Editor', 'Publisher', 'Support']],
    ['pendrel', ['Team manager', 'Editor', 'Publisher', 'Support']],
    ['zelvo', ['Team manager', 'Editor', 'Publisher', 'Support', 'Privacy officer', 'Inbox administrator']],
  ])('the Roles tab of %s lists its roles with the loaded members holding them', async (workspace, roles) => {
    const fake = service({}, { workspace })
    const { user } = mountTeams(fake, { workspace })
    await loaded()
    await user.click(screen.getByRole('button', { name: 'Roles' }))
    expect(column(0, 'Roles')).toEqual(roles)
    expect(column(2, 'Roles').slice(0, 4)).toEqual(['2', '1', '2', '2'])
    await user.click(row('Team manager', 'Roles'))
    expect(panel()).toHaveAccessibleName('Role')
    expect(within(panel()).getByText('Lena Lead, Bo Lindqvist')).toBeInTheDocument()
  })

  it('lists the newest change first and searches the label of who made it', async () => {
    const fake = service()
    const { user } = mountTeams(fake)
    await loaded()
    await user.click(screen.getByRole('button', { name: 'Activity' }))
    expect(column(0, 'Activity')).toEqual(['Access changed', 'Team created', 'Member added'])
    expect(column(2, 'Activity')).toEqual(['gone-1', 'Bo Lindqvist', 'Lena Lead'])
    await user.type(screen.getByRole('searchbox', { name: 'Search activity' }), 'lena')
    expect(column(0, 'Activity')).toEqual(['Member added'])
    await user.clear(screen.getByRole('searchbox', { name: 'Search activity' }))

    await user.click(row('Access changed', 'Activity'))
    expect(panel()).toHaveAccessibleName('Activity record')
    const details = within(panel())
      .getAllByRole('definition')
      .map((value) => value.textContent)
    expect(details).toEqual([
      'Access changed',
      'Carmen Ruiz',
      'gone-1',
      expect.stringContaining('2026'),
      'Support',
      'Support (paused)',
    ])
  })

  it('says "No changes yet" for an empty record', async () => {
    const fake = service({ activity: [] })
    const { user } = mountTeams(fake)
    await loaded()
    await user.click(screen.getByRole('button', { name: 'Activity' }))
    expect(emptyState('No changes yet')).toBeInTheDocument()
    expect(screen.queryByRole('button', { name: 'Clear filters' })).toBeNull()
  })
})

describe('the panel and the guard', () => {
  it('closes the open row on a second click and asks before switching away from unsaved work', async () => {
    const fake = service()
    const { user } = mountTeams(fake)
    await loaded()
    await user.click(row('Amina'))
    expect(row('Amina')).toHaveAttribute('aria-expanded', 'true')
    await user.click(row('Amina'))
    expect(queryPanel()).toBeNull()

    await user.click(row('Amina'))
    await user.selectOptions(field('Support'), 'support')
    confirm().mockReturnValueOnce(false)
    await user.click(row('Carmen'))
    expect(confirm()).toHaveBeenCalledWith(discard)
    expect(within(panel()).getByText('amina@example.com')).toBeInTheDocument()
    expect(field('Support')).toHaveValue('support')

    confirm().mockReturnValueOnce(true)
    await user.click(row('Carmen'))
    expect(within(panel()).getByText('carmen@example.com')).toBeInTheDocument()
  })

  it('keeps the tab, the panel and the search when the user declines to leave unsaved work', async () => {
    const fake = service()
    const { user } = mountTeams(fake)
    await loaded()
    await user.type(screen.getByRole('searchbox', { name: 'Search members' }), 'amina')
    await user.click(row('Amina'))
    await user.click(field('Pause access'))
    confirm().mockReturnValueOnce(false)
    await user.click(screen.getByRole('button', { name: 'Teams' }))
    expect(screen.getByRole('button', { name: 'Members', pressed: true })).toBeInTheDocument()
    expect(screen.getByRole('searchbox', { name: 'Search members' })).toHaveValue('amina')
    expect(field('Pause access')).toBeChecked()
  })

  it('closes the panel and empties the search on a click of the current tab, by the close rule', async () => {
    const fake = service()
    const { user } = mountTeams(fake)
    await loaded()
    const search = screen.getByRole('searchbox', { name: 'Search members' })
    await user.type(search, 'amina')
    await user.click(row('Amina'))
    await user.click(field('Pause access'))

    confirm().mockReturnValueOnce(false)
    await user.click(screen.getByRole('button', { name: 'Members' }))
    expect(confirm()).toHaveBeenCalledWith(discard)
    expect(field('Pause access')).toBeChecked()
    expect(search).toHaveValue('amina')

    await user.click(screen.getByRole('button', { name: 'Members' }))
    expect(queryPanel()).toBeNull()
    expect(screen.getByRole('searchbox', { name: 'Search members' })).toHaveValue('')
    expect(screen.getByRole('button', { name: 'Members', pressed: true })).toBeInTheDocument()
    expect(column(0)).toHaveLength(6)
  })

  it('is the desk guard while the page lives, asking only while the panel is dirty', async () => {
    const fake = service()
    const { user, slot, unmount, registerGuard } = mountTeams(fake)
    await loaded()
    expect(slot.guard?.()).toBe(true)
    await user.click(row('Amina'))
    expect(slot.guard?.()).toBe(true)
    await user.selectOptions(field('Publishing'), '')
    confirm().mockReturnValueOnce(false)
    expect(slot.guard?.()).toBe(false)
    expect(confirm()).toHaveBeenCalledWith(discard)
    unmount()
    expect(registerGuard).toHaveBeenLastCalledWith()
    expect(slot.guard).toBeUndefined()
  })

  it('refuses the page own panel changes during a save, but Escape still closes and keeps the feedback', async () => {
    const fake = service()
    const { user } = mountTeams(fake)
    await loaded()
    await user.click(row('Amina'))
    await user.selectOptions(field('Support'), 'support')
    const write = fake.hold((call) => call.body !== undefined)
    await user.click(within(panel()).getByRole('button', { name: 'Save access' }))
    await write.nextCall()

    await user.click(row('Carmen'))
    await user.click(screen.getByRole('button', { name: 'Teams' }))
    await user.click(screen.getByRole('button', { name: 'Close panel' }))
    expect(within(panel()).getByText('amina@example.com')).toBeInTheDocument()
    expect(screen.getByRole('button', { name: 'Members', pressed: true })).toBeInTheDocument()
    expect(confirm()).not.toHaveBeenCalled()

    // Escape goes through the kit: the discard question, no in-flight check.
    await user.keyboard('{Escape}')
    expect(confirm()).toHaveBeenCalledWith(discard)
    expect(queryPanel()).toBeNull()
    write.fail({ status: 409, code: 'TEAM_CONFLICT' })
    expect(await said('alert')).toHaveTextContent(conflictText)

    // An error shown in the panel outlives an Escape; a close by the page empties it.
    write.release()
    await user.click(row('Amina'))
    expect(spoken('alert')).toEqual([])
    fake.failOnce((call) => call.body !== undefined, { status: 403, code: 'TEAM_MEMBER_PROTECTED' })
    await user.click(within(panel()).getByRole('button', { name: 'Save access' }))
    expect(await said('alert', panel())).toHaveTextContent('This account is protected from changes.')
    await user.keyboard('{Escape}')
    expect(queryPanel()).toBeNull()
    expect(saying('alert')).toHaveTextContent('This account is protected from changes.')
  })

  it('hides the panel while a new service page loads and shows it again afterwards', async () => {
    const fake = service({}, { memberPageSize: 4 })
    const { user } = mountTeams(fake)
    await loaded()
    await user.click(screen.getByRole('button', { name: 'Filters' }))
    const hold = fake.hold(/after=/)
    await user.click(screen.getByRole('button', { name: 'Next members page' }))
    expect(queryPanel()).toBeNull()
    // The list keeps only its header row, its line saying that it loads.
    expect(within(grid()).getAllByRole('row')).toHaveLength(1)
    expect(listSays(loadingText)).toBeInTheDocument()
    await act(async () => hold.release())
    await loaded()
    expect(panel()).toHaveAccessibleName('Filters')
  })
})

describe('the keyboard focus after a change', () => {
  it('hands a removed member’s focus to the row in its place, else the one before, else the empty list’s action', async () => {
    // Without the platform owner, whose row cannot be changed, so that the last row can go.
    const fake = service({ members: workspaceData().members.filter((one) => one.uid !== 'olga') })
    const { user } = mountTeams(fake)
    await loaded()
    const remove = async (name: string) => {
      await user.click(row(name))
      await user.click(within(panel()).getByRole('button', { name: 'Remove access' }))
      await waitFor(() => expect(within(grid()).queryByRole('button', { name: new RegExp(name) })).toBeNull())
    }
    await remove('Amina')
    expect(row('Bo')).toHaveFocus()
    await remove('Dmitri')
    expect(row('Carmen')).toHaveFocus()
    await user.type(screen.getByRole('searchbox', { name: 'Search members' }), 'carmen')
    await remove('Carmen')
    expect(within(emptyState('No matching records')).getByRole('button', { name: 'Clear filters' })).toHaveFocus()
    expect(writes(fake).map((call) => (call.body as { uid: string }).uid)).toEqual(['amina', 'dmitri', 'carmen'])
  })

  it('hands a removed team’s focus to the row in its place', async () => {
    const fake = service()
    const { user } = mountTeams(fake)
    await loaded()
    await user.click(screen.getByRole('button', { name: 'Teams' }))
    // Nobody is in Field, so it can go.
    await user.click(row('Field', 'Teams'))
    await user.click(within(panel()).getByRole('button', { name: 'Remove team' }))
    await waitFor(() => expect(column(0, 'Teams')).toEqual(['Editorial', 'Customer care']))
    expect(row('Customer care', 'Teams')).toHaveFocus()
  })

  it('keeps the focus on "Remove team" that the service refuses and on "Save access" that fails', async () => {
    const fake = service()
    const { user } = mountTeams(fake)
    await loaded()
    await user.click(row('Amina'))
    fake.failOnce((call) => call.body !== undefined, 'network')
    const save = within(panel()).getByRole('button', { name: 'Save access' })
    await user.click(save)
    expect(await said('alert', panel())).toHaveTextContent(connectionText)
    expect(save).toHaveFocus()

    await user.click(screen.getByRole('button', { name: 'Teams' }))
    await user.click(row('Customer care', 'Teams'))
    const remove = within(panel()).getByRole('button', { name: 'Remove team' })
    await user.click(remove)
    expect(await said('alert', panel())).toHaveTextContent('Move everyone out of this team before removing it.')
    expect(remove).toHaveFocus()
  })
})

describe('the live lines of a save', () => {
  it('says "Saving…", a failure and "Saving…" again in one panel line whose regions keep their roles', async () => {
    const fake = service()
    const { user } = mountTeams(fake)
    await loaded()
    await user.click(row('Amina'))
    const [polite] = within(panel()).getAllByRole('status')
    const [assertive] = within(panel()).getAllByRole('alert')
    const save = within(panel()).getByRole('button', { name: 'Save access' })

    let write = fake.hold((call) => call.body !== undefined)
    await user.click(save)
    expect(polite).toHaveTextContent('Saving…')
    expect(assertive.textContent).toBe('')
    write.fail({ status: 409, code: 'TEAM_CONFLICT' })
    await waitFor(() => expect(assertive).toHaveTextContent(conflictText))
    expect(polite.textContent).toBe('')

    write = fake.hold((call) => call.body !== undefined)
    await user.click(save)
    expect(polite).toHaveTextContent('Saving…')
    expect(assertive.textContent).toBe('')
    expect(within(panel()).getAllByRole('status')).toEqual([polite])
    expect(within(panel()).getAllByRole('alert')).toEqual([assertive])
    write.release()
  })

  it('says "Changes saved." in the list’s line, which was there before the save', async () => {
    const fake = service()
    const { container, user } = mountTeams(fake)
    await loaded()
    const line = container.querySelector('.publishing-list-column > .kit-status-line [role="status"]')
    expect(line?.textContent).toBe('')
    await user.click(row('Amina'))
    await user.selectOptions(field('Support'), 'support')
    await user.click(within(panel()).getByRole('button', { name: 'Save access' }))
    await waitFor(() => expect(line).toHaveTextContent('Changes saved.'))
    expect(line?.isConnected).toBe(true)
  })
})

describe('the seams of a teams answer', () => {
  it('shows no "No changes yet" when every activity record was left out, and says how many', async () => {
    const fake = service()
    fake.answerWith('/staff/teams', {
      members: [{ uid: 'amina', label: 'Amina Diallo', email: 'amina@example.com', active: true, access: {} }],
      teams: [],
      activity: [
        { action: 'Member added', subject: 'Amina Diallo', actor: 'lead', at: 5 },
        { action: 'Team created', subject: 'Field', actor: 'lead', at: null },
      ],
      owner: true,
      revision: 'teams-r1',
    })
    const { user } = mountTeams(fake)
    await loaded()
    await user.click(screen.getByRole('button', { name: 'Activity' }))
    expect(within(grid('Activity')).getAllByRole('row')).toHaveLength(1)
    expect(screen.getByText('2 entries could not be read and are not shown.')).toHaveAttribute('role', 'status')
    expect(screen.queryByText('No changes yet')).toBeNull()
    expect(document.querySelector('.ops-empty')).toBeNull()
  })

  it('keeps "Previous members page" on a later page that does not read; Retry asks for that page again', async () => {
    const fake = service({}, { memberPageSize: 4 })
    const page2 = fake.answerWith((call) => call.path.includes('after='), {
      members: [
        { uid: 'xavier', label: 'Xavier Unknown', email: 'x@example.com', active: true, access: { inbox: 'sales' } },
      ],
      teams: [],
      activity: [],
      owner: true,
      revision: 'teams-r1',
    })
    const { user } = mountTeams(fake)
    await loaded()
    await user.click(screen.getByRole('button', { name: 'Next members page' }))
    expect(await said('alert')).toHaveTextContent(connectionText)
    expect(screen.getByText('Page 2')).toBeInTheDocument()
    expect(screen.queryByText('Xavier Unknown')).toBeNull()
    const previous = screen.getByRole('button', { name: 'Previous members page' })
    expect(previous).toBeEnabled()
    expect(previous).toHaveFocus()
    expect(screen.getByRole('button', { name: 'Next members page' })).toBeDisabled()

    await user.click(screen.getByRole('button', { name: 'Retry' }))
    expect(await said('alert')).toHaveTextContent(connectionText)
    expect(reads(fake).map((call) => call.path)).toEqual([
      '/staff/teams',
      '/staff/teams?after=members-4',
      '/staff/teams?after=members-4',
    ])

    await user.click(screen.getByRole('button', { name: 'Previous members page' }))
    await loaded()
    expect(screen.getByText('Page 1')).toBeInTheDocument()
    expect(column(0)).toEqual(['LLLena Lead', 'ADAmina Diallo', 'BLBo Lindqvist', 'CRCarmen Ruiz'])
    expect(spoken('alert')).toEqual([])

    await user.click(screen.getByRole('button', { name: 'Next members page' }))
    await said('alert')
    page2.clear()
    await user.click(screen.getByRole('button', { name: 'Retry' }))
    await waitFor(() => expect(column(0)).toEqual(['DVDmitri Volkov', 'OOOlga Owner']))
    expect(screen.getByText('Page 2')).toBeInTheDocument()
  })
})
