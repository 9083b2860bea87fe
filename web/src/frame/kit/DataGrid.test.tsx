import { fireEvent, render, screen, within } from '@testing-library/react'
import { describe, expect, it, vi } from 'vitest'
import { Inbox } from 'lucide-react'
import { DataGrid } from './DataGrid'
import { iconColumn, personColumn, statusColumn, type GridColumn } from './gridColumns'

interface Item {
  key?: string
  name: string
  count?: number
}

const columns: GridColumn<Item>[] = [
  { key: 'name', label: 'Name' },
  { key: 'count', label: 'Count', numeric: true },
]

function items(total: number): Item[] {
  return Array.from({ length: total }, (_, index) => ({ key: `r${index}`, name: `Row ${index + 1}`, count: index }))
}

function bodyRows(): HTMLElement[] {
  const [, body] = screen.getAllByRole('rowgroup')
  return within(body).queryAllByRole('row')
}

function firstCells(): string[] {
  return bodyRows().map((row) => within(row).getAllByRole('cell')[0].textContent ?? '')
}

/** The pager's line while the pager is shown; null while the list has one page or none. */
function pagerText(): string | null {
  const footer = document.querySelector('.publishing-pagination')
  if (footer?.getAttribute('data-pager') !== 'true') return null
  return footer.querySelector('[aria-live="polite"]')?.textContent ?? null
}

const pagerLine = () => document.querySelector('.publishing-pagination [aria-live="polite"]')

const next = () => fireEvent.click(screen.getByRole('button', { name: 'Next rows' }))
const previous = () => fireEvent.click(screen.getByRole('button', { name: 'Previous rows' }))
const header = (label: string) => screen.getByRole('columnheader', { name: label })
const sortOn = (label: string) => fireEvent.click(within(header(label)).getByRole('button'))

describe('DataGrid paging', () => {
  it('pages 45 rows as 20, 20 and 5 with the pager text and disabled ends', () => {
    render(<DataGrid rows={items(45)} columns={columns} title="Items" />)
    const steps: [string, number, boolean, boolean][] = [
      ['1–20 of 45', 20, true, false],
      ['21–40 of 45', 20, false, false],
      ['41–45 of 45', 5, false, true],
    ]
    steps.forEach(([text, count, previousDisabled, nextDisabled], index) => {
      if (index > 0) next()
      expect(pagerText()).toBe(text)
      expect(bodyRows()).toHaveLength(count)
      expect(screen.getByRole('button', { name: 'Previous rows' })).toHaveProperty('disabled', previousDisabled)
      expect(screen.getByRole('button', { name: 'Next rows' })).toHaveProperty('disabled', nextDisabled)
    })
    expect(firstCells()[0]).toBe('Row 41')
    previous()
    expect(pagerText()).toBe('21–40 of 45')
  })

  it('hands the focus to the other pager button when the focused one turns disabled', () => {
    render(<DataGrid rows={items(45)} columns={columns} title="Items" />)
    const nextButton = screen.getByRole('button', { name: 'Next rows' })
    nextButton.focus()
    next()
    expect(nextButton).toHaveFocus()
    next()
    expect(nextButton).toBeDisabled()
    expect(screen.getByRole('button', { name: 'Previous rows' })).toHaveFocus()
    const previousButton = screen.getByRole('button', { name: 'Previous rows' })
    previous()
    previous()
    expect(previousButton).toBeDisabled()
    expect(nextButton).toHaveFocus()
  })

  it.each([
    [20, false],
    [21, true],
  ])('with %i rows shows a pager: %s', (total, hasPager) => {
    render(<DataGrid rows={items(total)} columns={columns} title="Items" />)
    expect(pagerText() !== null).toBe(hasPager)
  })

  it('keeps its live line in the page while the list reloads, saying the status it is given', () => {
    const { rerender } = render(<DataGrid rows={items(45)} columns={columns} title="Items" />)
    const line = pagerLine()
    expect(line).toHaveTextContent('1–20 of 45')
    rerender(<DataGrid rows={[]} columns={columns} title="Items" status="Loading items…" />)
    expect(pagerLine()).toBe(line)
    expect(line).toHaveTextContent('Loading items…')
    expect(screen.queryByRole('button', { name: 'Next rows' })).toBeNull()
    rerender(<DataGrid rows={items(28)} columns={columns} title="Items" status="" />)
    expect(pagerLine()).toBe(line)
    expect(line).toHaveTextContent('1–20 of 28')
    rerender(<DataGrid rows={items(3)} columns={columns} title="Items" status="" />)
    expect(pagerLine()).toBe(line)
    expect(line).toBeEmptyDOMElement()
  })

  it('groups the total but not the positions', () => {
    render(<DataGrid rows={items(1234)} columns={columns} title="Items" />)
    next()
    expect(pagerText()).toBe('21–40 of 1,234')
  })

  it('shows the header row, the empty content and no pager without rows', () => {
    render(<DataGrid rows={[]} columns={columns} title="Items" empty={<p>Nothing here</p>} />)
    expect(screen.getAllByRole('columnheader')).toHaveLength(2)
    expect(bodyRows()).toHaveLength(0)
    expect(screen.getByText('Nothing here')).toBeInTheDocument()
    expect(pagerText()).toBeNull()
  })

  it('does not show the empty content while there are rows', () => {
    render(<DataGrid rows={items(2)} columns={columns} title="Items" empty={<p>Nothing here</p>} />)
    expect(screen.queryByText('Nothing here')).toBeNull()
  })

  it('shows every row on one page when paging is off', () => {
    render(<DataGrid rows={items(45)} columns={columns} title="Items" paged={false} />)
    expect(bodyRows()).toHaveLength(45)
    expect(pagerText()).toBeNull()
  })

  it('names the table by its title', () => {
    render(<DataGrid rows={items(1)} columns={columns} title="Article list" />)
    expect(screen.getByRole('table', { name: 'Article list' })).toBeInTheDocument()
  })
})

describe('DataGrid page reset', () => {
  function onThirdPage(view?: string) {
    const utils = render(<DataGrid rows={items(45)} columns={columns} title="Items" view={view} />)
    next()
    next()
    expect(pagerText()).toBe('41–45 of 45')
    return utils
  }

  it('returns to the first page when a new list arrives and no view is given', () => {
    const { rerender } = onThirdPage()
    rerender(<DataGrid rows={items(25)} columns={columns} title="Items" />)
    expect(pagerText()).toBe('1–20 of 25')
  })

  it('keeps the page for an unchanged view, showing the last page that still exists', () => {
    const { rerender } = onThirdPage('open')
    rerender(<DataGrid rows={items(25)} columns={columns} title="Items" view="open" />)
    expect(pagerText()).toBe('21–25 of 25')
    expect(firstCells()[0]).toBe('Row 21')
  })

  it('moves back from the page on screen after the list shrank', () => {
    const { rerender } = onThirdPage('open')
    rerender(<DataGrid rows={items(25)} columns={columns} title="Items" view="open" />)
    previous()
    expect(pagerText()).toBe('1–20 of 25')
  })

  it('returns to the first page when the view changes', () => {
    const rows = items(45)
    const { rerender } = render(<DataGrid rows={rows} columns={columns} title="Items" view="open" />)
    next()
    rerender(<DataGrid rows={rows} columns={columns} title="Items" view="resolved" />)
    expect(pagerText()).toBe('1–20 of 45')
  })

  it('keeps the page when the same list is rendered again', () => {
    const rows = items(45)
    const { rerender } = render(<DataGrid rows={rows} columns={columns} title="Items" />)
    next()
    rerender(<DataGrid rows={rows} columns={columns} title="Items" />)
    expect(pagerText()).toBe('21–40 of 45')
  })

  it('never paints the stale page: the first render after a new list already shows page one', () => {
    const seen: string[] = []
    const columnsSpy: GridColumn<Item>[] = [
      {
        key: 'name',
        label: 'Name',
        render: (row) => {
          seen.push(row.name)
          return row.name
        },
      },
    ]
    const { rerender } = render(<DataGrid rows={items(45)} columns={columnsSpy} title="Items" />)
    next()
    seen.length = 0
    rerender(<DataGrid rows={items(45)} columns={columnsSpy} title="Items" />)
    expect(seen).not.toContain('Row 21')
    expect(firstCells()[0]).toBe('Row 1')
  })

  it('scrolls its box back to the top when the page changes', () => {
    render(<DataGrid rows={items(45)} columns={columns} title="Items" />)
    const box = document.querySelector('.ops-grid-scroll') as HTMLElement
    box.scrollTop = 300
    next()
    expect(box.scrollTop).toBe(0)
  })
})

describe('DataGrid sorting', () => {
  it('keeps the given order without a sort column and marks no header', () => {
    const rows = [{ name: 'b' }, { name: 'a' }, { name: 'c' }]
    render(<DataGrid rows={rows} columns={columns} title="Items" />)
    expect(firstCells()).toEqual(['b', 'a', 'c'])
    expect(document.querySelectorAll('th[aria-sort]')).toHaveLength(0)
  })

  it('sorts a numeric column descending first, then ascending', () => {
    const rows = [
      { name: 'a', count: 2 },
      { name: 'b', count: 10 },
      { name: 'c', count: 1 },
    ]
    render(<DataGrid rows={rows} columns={columns} title="Items" />)
    sortOn('Count')
    expect(firstCells()).toEqual(['b', 'a', 'c'])
    expect(header('Count')).toHaveAttribute('aria-sort', 'descending')
    sortOn('Count')
    expect(firstCells()).toEqual(['c', 'a', 'b'])
    expect(header('Count')).toHaveAttribute('aria-sort', 'ascending')
    expect(header('Name')).not.toHaveAttribute('aria-sort')
  })

  it('sorts a text column ascending first and moves aria-sort to it', () => {
    const rows = [
      { name: 'b', count: 1 },
      { name: 'c', count: 3 },
      { name: 'a', count: 2 },
    ]
    render(<DataGrid rows={rows} columns={columns} title="Items" sortBy="count" />)
    sortOn('Name')
    expect(firstCells()).toEqual(['a', 'b', 'c'])
    expect(header('Name')).toHaveAttribute('aria-sort', 'ascending')
    expect(header('Count')).not.toHaveAttribute('aria-sort')
  })

  it.each([
    ['digit runs by value', ['item 10', 'item 9', 'item 100'], ['item 9', 'item 10', 'item 100']],
    ['accents ignored', ['éclair', 'eclair', 'Eclairs'], ['éclair', 'eclair', 'Eclairs']],
    ['case ignored, given order kept', ['beta', 'Alpha', 'alpha', 'ALPHA'], ['Alpha', 'alpha', 'ALPHA', 'beta']],
  ])('compares text with the en collator: %s', (_, given, expected) => {
    render(<DataGrid rows={given.map((name) => ({ name }))} columns={columns} title="Items" sortBy="name" />)
    expect(firstCells()).toEqual(expected)
  })

  it('is stable in the descending direction too', () => {
    const rows = ['b', 'A', 'a', 'c'].map((name) => ({ name }))
    render(<DataGrid rows={rows} columns={columns} title="Items" sortBy="name" descending />)
    expect(firstCells()).toEqual(['c', 'b', 'A', 'a'])
  })

  it('compares numbers by difference, not as text', () => {
    const rows = [
      { name: 'x', count: 9 },
      { name: 'y', count: 10 },
      { name: 'z', count: -1 },
    ]
    render(<DataGrid rows={rows} columns={columns} title="Items" sortBy="count" />)
    expect(firstCells()).toEqual(['z', 'x', 'y'])
  })

  it('sorts on the key field, never on what render shows', () => {
    const shown: GridColumn<Item>[] = [{ key: 'count', label: 'Count', render: (row) => `#${100 - (row.count ?? 0)}` }]
    const rows = [
      { name: 'a', count: 3 },
      { name: 'b', count: 1 },
      { name: 'c', count: 2 },
    ]
    render(<DataGrid rows={rows} columns={shown} title="Items" sortBy="count" />)
    expect(firstCells()).toEqual(['#99', '#98', '#97'])
  })

  it('puts rows without a value after the others in both directions', () => {
    const rows: Item[] = [{ name: 'none' }, { name: 'two', count: 2 }, { name: 'one', count: 1 }]
    render(<DataGrid rows={rows} columns={columns} title="Items" sortBy="count" />)
    expect(firstCells()).toEqual(['one', 'two', 'none'])
    sortOn('Count')
    expect(firstCells()).toEqual(['two', 'one', 'none'])
  })

  it('takes the initial sort once and ignores later changes of the props', () => {
    const rows = [
      { name: 'a', count: 1 },
      { name: 'b', count: 2 },
    ]
    const { rerender } = render(<DataGrid rows={rows} columns={columns} title="Items" sortBy="count" descending />)
    expect(firstCells()).toEqual(['b', 'a'])
    rerender(<DataGrid rows={rows} columns={columns} title="Items" sortBy="name" />)
    expect(firstCells()).toEqual(['b', 'a'])
    expect(header('Count')).toHaveAttribute('aria-sort', 'descending')
  })

  it('returns to the first page on a header click', () => {
    render(<DataGrid rows={items(45)} columns={columns} title="Items" sortBy="count" />)
    next()
    sortOn('Count')
    expect(pagerText()).toBe('1–20 of 45')
    expect(firstCells()[0]).toBe('Row 45')
  })

  it('sorts the whole list, not only the page on screen', () => {
    render(<DataGrid rows={items(45)} columns={columns} title="Items" />)
    sortOn('Count')
    expect(firstCells()[0]).toBe('Row 45')
  })
})

describe('DataGrid rows and inspection', () => {
  const rows: Item[] = [
    { key: 'a', name: 'Alpha', count: 1 },
    { key: 'b', name: 'Beta', count: 2 },
  ]

  it('inspects once from a row click and once from the open button', () => {
    const inspect = vi.fn()
    render(<DataGrid rows={rows} columns={columns} title="Items" inspect={inspect} />)
    fireEvent.click(within(bodyRows()[1]).getAllByRole('cell')[1])
    expect(inspect).toHaveBeenCalledTimes(1)
    expect(inspect).toHaveBeenLastCalledWith(rows[1])
    fireEvent.click(screen.getByRole('button', { name: 'Alpha' }))
    expect(inspect).toHaveBeenCalledTimes(2)
    expect(inspect).toHaveBeenLastCalledWith(rows[0])
  })

  it('marks the selected row by identity and expands only its open button', () => {
    render(<DataGrid rows={rows} columns={columns} title="Items" inspect={() => {}} selected={rows[1]} />)
    expect(bodyRows().map((row) => row.getAttribute('data-selected'))).toEqual(['false', 'true'])
    expect(screen.getByRole('button', { name: 'Alpha' })).toHaveAttribute('aria-expanded', 'false')
    expect(screen.getByRole('button', { name: 'Beta' })).toHaveAttribute('aria-expanded', 'true')
  })

  it('does not select an equal copy of a row', () => {
    render(<DataGrid rows={rows} columns={columns} title="Items" inspect={() => {}} selected={{ ...rows[1] }} />)
    expect(bodyRows().map((row) => row.getAttribute('data-selected'))).toEqual(['false', 'false'])
  })

  it('gives link buttons no expanded state', () => {
    render(<DataGrid rows={rows} columns={columns} title="Items" inspect={() => {}} selected={rows[0]} links />)
    expect(screen.getByRole('button', { name: 'Alpha' })).not.toHaveAttribute('aria-expanded')
  })

  it('has no open buttons and no inspect mark without inspect', () => {
    render(<DataGrid rows={rows} columns={columns} title="Items" />)
    expect(document.querySelector('.ops-open')).toBeNull()
    expect(bodyRows().map((row) => row.getAttribute('data-inspect'))).toEqual(['false', 'false'])
  })

  it('carries the column flags on headers and cells', () => {
    const flagged: GridColumn<Item>[] = [
      { key: 'name', label: 'Name', wide: true },
      { key: 'count', label: 'Count', numeric: true, drop: 'first' },
    ]
    render(<DataGrid rows={rows} columns={flagged} title="Items" />)
    expect(header('Count')).toHaveAttribute('data-numeric', 'true')
    expect(header('Count')).toHaveAttribute('data-drop', 'first')
    expect(header('Name')).not.toHaveAttribute('data-drop')
    expect(header('Count')).toHaveAttribute('scope', 'col')
    const [nameCell, countCell] = within(bodyRows()[0]).getAllByRole('cell')
    expect(nameCell).toHaveAttribute('data-wide', 'true')
    expect(countCell).toHaveAttribute('data-drop', 'first')
    expect(countCell).toHaveAttribute('data-numeric', 'true')
  })

  it('keeps row state by key when the order changes', () => {
    const Counter = ({ row }: { row: Item }) => <input aria-label={`note ${row.name}`} defaultValue="" />
    const withInput: GridColumn<Item>[] = [
      { key: 'name', label: 'Name' },
      { key: 'note', label: 'Note', render: (row) => <Counter row={row} /> },
    ]
    const { rerender } = render(<DataGrid rows={rows} columns={withInput} title="Items" />)
    fireEvent.change(screen.getByLabelText('note Alpha'), { target: { value: 'kept' } })
    rerender(<DataGrid rows={[rows[1], rows[0]]} columns={withInput} title="Items" />)
    expect(screen.getByLabelText('note Alpha')).toHaveValue('kept')
  })
})

describe('DataGrid person, icon and status columns', () => {
  interface Person {
    key: string
    name?: string
    status?: string
  }
  const personColumns: GridColumn<Person>[] = [
    personColumn<Person>('name', 'Name'),
    statusColumn<Person>('status', 'Status'),
  ]

  it.each([
    ['a name', { key: 'a', name: 'Amara Okafor', status: 'Active' }, 'AO', 'Amara Okafor', 'Active'],
    ['an address', { key: 'b', name: 'chloe@example.com', status: 'Invited' }, 'CE', 'chloe@example.com', 'Invited'],
    ['nothing', { key: 'c' }, '', '', ''],
  ] as const)('shows the initials badge, the name and the status label for %s', (_, row, badge, name, status) => {
    render(<DataGrid rows={[row]} columns={personColumns} title="People" />)
    const [person, state] = within(bodyRows()[0]).getAllByRole('cell')
    const initials = person.querySelector('.ops-initials')
    expect(initials).toHaveAttribute('aria-hidden', 'true')
    expect(initials?.textContent).toBe(badge)
    expect(person.querySelector('.ops-elide')).toHaveAttribute('title', name)
    expect(person.textContent).toBe(`${badge}${name}`)
    expect(state.querySelector('.ops-status')).toHaveAttribute('data-status', status)
    expect(state.textContent).toBe(status)
  })

  it('shows the icon hidden from assistive technology before the elided text', () => {
    render(
      <DataGrid
        rows={[{ key: 'a', name: 'Editorial review' }]}
        columns={[iconColumn<Person>('name', 'Queue', Inbox)]}
        title="Queues"
      />,
    )
    const cell = within(bodyRows()[0]).getByRole('cell')
    const icon = cell.firstElementChild
    expect(icon?.tagName.toLowerCase()).toBe('svg')
    expect(icon).toHaveAttribute('aria-hidden', 'true')
    expect(cell.querySelector('.ops-elide')).toHaveAttribute('title', 'Editorial review')
    expect(cell).toHaveTextContent(/^Editorial review$/)
  })
})
