import { fireEvent, screen, within } from '@testing-library/react'
import { describe, expect, it } from 'vitest'
import {
  loadFile,
  mountLocalData,
  openDataPanel,
  workspaceFile,
  shownText,
} from '../../../test/localdata/mountLocalData'
import { filterValues, matchingRows, nameBadge } from './WorkTable'
import type { WorkRecord } from './vocabulary'

const staff = (name: string, status = 'Active', assigned = 1) => ({
  name,
  team: 'Support',
  role: 'Agent',
  assigned,
  status,
})
const event = (action: string, area: string, at = '2025-03-24T14:32:00Z', actor = 'Thandi M.') => ({
  action,
  target: 'Release notes',
  actor,
  area,
  at,
})

const grid = (name: string) => screen.getByRole('table', { name })
const bodyRows = (name: string) => Array.from(grid(name).querySelectorAll('tbody tr'))
const firstCells = (name: string) => bodyRows(name).map((row) => row.querySelector('td')?.textContent)
const tabs = () => {
  const group = screen.queryByRole('group', { name: /^Filter by / })
  return group
    ? within(group)
        .getAllByRole('button')
        .map((button) => button.textContent)
    : []
}
const count = () => document.querySelector('.ops-count')?.textContent
const search = (label: string, text: string) =>
  fireEvent.change(screen.getByRole('searchbox', { name: label }), { target: { value: text } })

async function showStaff(rows: object[]) {
  const mounted = mountLocalData('staff')
  await loadFile(workspaceFile({ staff: rows }))
  return mounted
}

describe('filter values', () => {
  const areas = (names: string[]): WorkRecord[] => names.map((area) => event('A', area))

  it.each([
    [
      'six areas, in code-unit order',
      ['b', 'Queues', 'a', 'Support', 'Publishing', 'Zed'],
      ['Publishing', 'Queues', 'Support', 'Zed', 'a', 'b'],
    ],
    ['seven areas: none', ['A', 'B', 'C', 'D', 'E', 'F', 'G'], []],
    ['repeated areas count once', ['B', 'A', 'B', 'A'], ['A', 'B']],
  ])('%s', (_case, names, values) => {
    expect(filterValues('activity', areas(names))).toEqual(values)
  })

  it('offers the allowed statuses whatever the rows hold', () => {
    expect(filterValues('staff', [])).toEqual(['Active', 'Away', 'Offline'])
    expect(filterValues('queues', [])).toEqual(['Active', 'Paused'])
    expect(filterValues('approvals', [])).toEqual(['Pending', 'Approved', 'Declined'])
  })

  it('matches the stored text of any field, case aside, and the exact filter value', () => {
    const rows: WorkRecord[] = [
      event('Approved change', 'Support'),
      event('Paused queue', 'Queues', '2025-04-01T09:00:00Z'),
    ]
    expect(matchingRows('activity', rows, ' 2025-03 ', '')).toEqual([rows[0]])
    expect(matchingRows('activity', rows, 'mar', '')).toEqual([])
    expect(matchingRows('activity', rows, 'PAUSED', '')).toEqual([rows[1]])
    expect(matchingRows('activity', rows, '', 'Support')).toEqual([rows[0]])
    expect(matchingRows('activity', rows, '', 'support')).toEqual([])
    expect(matchingRows('staff', [staff('A', 'Active', 12)], '12', '')).toHaveLength(1)
  })

  it.each([
    ['Thandi', 'T'],
    ['thandi mokoena', 'TM'],
    ['Anna Maria Smit', 'AM'],
    ['  Sipho   Ndlovu ', 'SN'],
    ['J.R. Smith', 'JS'],
    ['😀 Smile', '😀S'],
  ])('the badge of %j is %j', (name, badge) => {
    expect(nameBadge(name)).toBe(badge)
  })
})

describe('the table pages', () => {
  it('always shows the staff status tabs, and filters on the chosen one', async () => {
    await showStaff([staff('Thandi M.'), staff('Pieter V.')])
    expect(tabs()).toEqual(['All', 'Active', 'Away', 'Offline'])
    expect(screen.getByRole('group', { name: 'Filter by status' })).toBeInTheDocument()
    fireEvent.click(screen.getByRole('button', { name: 'Away' }))
    expect(screen.getByRole('button', { name: 'Away' })).toHaveAttribute('aria-pressed', 'true')
    expect(screen.getByText('No matching records', shownText)).toBeInTheDocument()
    expect(count()).toBe('0 records')
    fireEvent.click(screen.getByRole('button', { name: 'All' }))
    expect(count()).toBe('2 records')
  })

  it('shows activity tabs only for six areas or fewer', async () => {
    const seven = ['A', 'B', 'C', 'D', 'E', 'F', 'G'].map((area) => event('Changed', area))
    const mounted = mountLocalData('activity')
    await loadFile(workspaceFile({ activity: seven }))
    expect(tabs()).toEqual([])
    mounted.show('staff')
    await loadFile(workspaceFile({ activity: seven.slice(0, 6) }))
    mounted.show('activity')
    expect(tabs()).toEqual(['All', 'A', 'B', 'C', 'D', 'E', 'F'])
    expect(screen.getByRole('group', { name: 'Filter by area' })).toBeInTheDocument()
  })

  it('searches as the user types, counts the shown rows and clears the filters', async () => {
    await showStaff([staff('Thandi M.'), staff('Pieter V.', 'Away'), staff('Ayesha K.', 'Away')])
    expect(screen.getByRole('searchbox', { name: 'Search staff' })).toHaveAttribute('placeholder', 'Search staff')
    fireEvent.click(screen.getByRole('button', { name: 'Away' }))
    search('Search staff', 'pieter')
    expect(count()).toBe('1 record')
    // The count is said through the page's live line, which outlives the table.
    const line = screen.getByText('1 record', { selector: '.ops-said' })
    expect(line).toHaveAttribute('role', 'status')
    search('Search staff', 'nobody')
    expect(screen.getByText('No matching records', shownText)).toBeInTheDocument()
    expect(line).toHaveTextContent(/^No matching records$/)
    fireEvent.click(screen.getByRole('button', { name: 'Clear filters' }))
    expect(screen.getByRole('searchbox', { name: 'Search staff' })).toHaveValue('')
    expect(screen.getByRole('button', { name: 'All' })).toHaveAttribute('aria-pressed', 'true')
    expect(count()).toBe('3 records')
    expect(line).toHaveTextContent(/^3 records$/)
  })

  it('shows the page empty state, not "No matching records", on an empty section', async () => {
    const mounted = mountLocalData('queues')
    await loadFile(workspaceFile({ staff: [staff('Thandi M.')] }))
    expect(screen.getByText('No queues loaded', shownText)).toBeInTheDocument()
    expect(screen.queryByText('No matching records', shownText)).toBeNull()
    mounted.show('approvals')
    search('Search approvals', 'x')
    expect(screen.getByText('No approvals loaded', shownText)).toBeInTheDocument()
  })

  it('opens a record panel on a row press, moves it to another row and closes it on the same row', async () => {
    await showStaff([staff('Thandi M.', 'Active', 6), staff('Pieter V.', 'Away')])
    const open = (name: string) => within(grid('Staff')).getByRole('button', { name: new RegExp(name) })
    fireEvent.click(open('Thandi'))
    const panel = screen.getByRole('complementary', { name: 'Staff member' })
    expect(Array.from(panel.querySelectorAll('dt'), (term) => term.textContent)).toEqual([
      'Staff member',
      'Team',
      'Role',
      'Assigned',
      'Status',
    ])
    expect(Array.from(panel.querySelectorAll('dd'), (value) => value.textContent)).toEqual([
      'Thandi M.',
      'Support',
      'Agent',
      '6',
      'Active',
    ])
    expect(open('Thandi')).toHaveAttribute('aria-expanded', 'true')
    fireEvent.click(bodyRows('Staff')[1])
    expect(within(screen.getByRole('complementary')).getAllByRole('definition')[0]).toHaveTextContent('Pieter V.')
    fireEvent.click(open('Pieter'))
    expect(screen.queryByRole('complementary')).toBeNull()
  })

  it('closes the record panel on a filter or search change, but keeps the Local data panel', async () => {
    await showStaff([staff('Thandi M.'), staff('Pieter V.')])
    fireEvent.click(bodyRows('Staff')[0])
    fireEvent.click(screen.getByRole('button', { name: 'Active' }))
    expect(screen.queryByRole('complementary')).toBeNull()
    fireEvent.click(bodyRows('Staff')[0])
    search('Search staff', 'p')
    expect(screen.queryByRole('complementary')).toBeNull()
    openDataPanel()
    search('Search staff', 'pi')
    expect(screen.getByRole('complementary', { name: 'Local data' })).toBeInTheDocument()
  })

  it('draws badges, row icons, status chips and formatted cells', async () => {
    const mounted = await showStaff([staff('Thandi'), staff('Anna Maria Smit', 'Offline')])
    const badges = Array.from(grid('Staff').querySelectorAll('.ops-initials'), (badge) => badge.textContent)
    expect(badges).toEqual(['T', 'AM'])
    expect(grid('Staff').querySelector('.ops-initials')).toHaveAttribute('aria-hidden', 'true')
    expect(
      Array.from(grid('Staff').querySelectorAll('.ops-status'), (chip) => chip.getAttribute('data-status')),
    ).toEqual(['Active', 'Offline'])
    expect(grid('Staff').querySelector('td .ops-elide')).toHaveAttribute('title', 'Thandi')
    expect(within(grid('Staff')).getByRole('columnheader', { name: 'Assigned' })).toHaveAttribute(
      'data-numeric',
      'true',
    )

    mounted.show('activity')
    await loadFile(workspaceFile({ activity: [event('Paused queue', 'Queues', '2025-03-24T11:50:00.000Z')] }))
    const cells = bodyRows('Activity log')[0].querySelectorAll('td')
    expect(cells[0].querySelector('svg')).toHaveAttribute('aria-hidden', 'true')
    expect(cells[4]).toHaveTextContent('24 Mar 2025, 11:50')
    expect(cells[4].querySelector('.ops-elide')).toHaveAttribute('title', '2025-03-24T11:50:00.000Z')
  })

  it('sorts activity and approvals newest first, staff in file order', async () => {
    const mounted = mountLocalData('activity')
    await loadFile(
      workspaceFile({
        activity: [
          event('Old', 'A', '2025-01-01T00:00:00Z'),
          event('New', 'A', '2025-03-01T00:00:00Z'),
          event('Mid', 'A', '2025-02-01T00:00:00Z'),
        ],
        approvals: [
          { title: 'First', requester: 'A', reviewer: 'B', date: '2025-01-05', status: 'Pending' },
          { title: 'Second', requester: 'A', reviewer: 'B', date: '2025-02-05', status: 'Approved' },
        ],
        staff: [staff('Zed'), staff('Abe')],
      }),
    )
    expect(firstCells('Activity log')).toEqual(['New', 'Mid', 'Old'])
    expect(within(grid('Activity log')).getByRole('columnheader', { name: 'When' })).toHaveAttribute(
      'aria-sort',
      'descending',
    )
    mounted.show('approvals')
    expect(firstCells('Approvals')).toEqual(['Second', 'First'])
    mounted.show('staff')
    expect(firstCells('Staff')).toEqual(['ZZed', 'AAbe'])
  })

  it('pages 5,000 rows by 20 and counts them in the default number format', async () => {
    await showStaff(Array.from({ length: 5000 }, (_, index) => staff(`Person ${index}`)))
    expect(count()).toBe('5,000 records')
    expect(bodyRows('Staff')).toHaveLength(20)
  })

  it('starts afresh with a new file: the search and filter go back to their defaults', async () => {
    await showStaff([staff('Thandi M.'), staff('Pieter V.', 'Away')])
    search('Search staff', 'thandi')
    fireEvent.click(screen.getByRole('button', { name: 'Active' }))
    await loadFile(workspaceFile({ staff: [staff('Ayesha K.'), staff('Sipho N.')] }))
    expect(screen.getByRole('searchbox', { name: 'Search staff' })).toHaveValue('')
    expect(screen.getByRole('button', { name: 'All' })).toHaveAttribute('aria-pressed', 'true')
    expect(count()).toBe('2 records')
  })

  it('turns the example off from the chip at the page top', async () => {
    await showStaff([staff('Thandi M.')])
    fireEvent.click(screen.getByRole('button', { name: 'Local data', expanded: false }))
    fireEvent.click(screen.getByRole('button', { name: 'Preview example' }))
    expect(screen.queryByRole('complementary')).toBeNull()
    expect(count()).toBe('5 records')
    fireEvent.click(bodyRows('Staff')[0])
    const chip = screen.getByRole('button', { name: 'Exit example' })
    expect(chip).toHaveAttribute('title', 'Exit example')
    fireEvent.click(chip)
    expect(screen.queryByRole('complementary')).toBeNull()
    expect(count()).toBe('1 record')
    expect(screen.queryByRole('button', { name: 'Exit example' })).toBeNull()
  })
})
