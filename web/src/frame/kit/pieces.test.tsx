import { fireEvent, render, screen, within } from '@testing-library/react'
import { Inbox } from 'lucide-react'
import { describe, expect, it, vi } from 'vitest'
import { findSection } from '../navigation'
import { DataGrid } from './DataGrid'
import { textColumn } from './gridColumns'
import { EmptyState } from './EmptyState'
import { FilterPane } from './FilterPane'
import { PlannedSection } from './PlannedSection'
import { StatusLine } from './StatusLine'
import { formatDateTime, initials } from './text'

describe('initials', () => {
  it.each([
    ['', ''],
    ['Ada', 'A'],
    ['ada lovelace', 'AL'],
    ['  Grace   Brewster Hopper ', 'GB'],
    ['ada.lovelace@example.com', 'AL'],
    ['noor@example.com', 'NE'],
    ['..@@', ''],
    ['élodie durand', 'ÉD'],
    ['𝒜lpha beta', '𝒜B'],
  ])('%j gives %j', (text, expected) => {
    expect(initials(text)).toBe(expected)
  })
})

describe('formatDateTime', () => {
  it.each([
    ['2026-03-04T09:05:00.000Z', 'Mar 4, 2026, 9:05 AM'],
    ['2026-12-31T23:59:59.999Z', 'Dec 31, 2026, 11:59 PM'],
    ['', 'Date unavailable'],
    ['yesterday', 'Date unavailable'],
    ['2026-02-30T25:00:00Z', 'Date unavailable'],
  ])('%j reads %j', (text, expected) => {
    expect(formatDateTime(text)).toBe(expected)
  })
})

describe('StatusLine', () => {
  it.each([
    [false, 'status'],
    [true, 'alert'],
  ])('with error %s is a %s line', (error, role) => {
    render(<StatusLine error={error}>Saved</StatusLine>)
    expect(screen.getByRole(role)).toHaveTextContent('Saved')
  })

  it.each([[''], [null], [undefined], [false]])(
    'shows nothing for %j, its two regions in the page and empty',
    (children) => {
      render(<StatusLine error>{children}</StatusLine>)
      expect(screen.getByRole('status')).toBeEmptyDOMElement()
      expect(screen.getByRole('alert')).toBeEmptyDOMElement()
    },
  )

  it('says each message in the region of its kind, which stays in place with its role', () => {
    const { rerender } = render(<StatusLine />)
    const status = screen.getByRole('status')
    const alert = screen.getByRole('alert')
    const steps: [boolean, string][] = [
      [false, 'Saving…'],
      [true, 'The service refused the change.'],
      [false, 'Changes saved.'],
      [false, ''],
    ]
    for (const [error, text] of steps) {
      rerender(<StatusLine error={error}>{text}</StatusLine>)
      expect(screen.getByRole('status')).toBe(status)
      expect(screen.getByRole('alert')).toBe(alert)
      expect(status.textContent).toBe(error ? '' : text)
      expect(alert.textContent).toBe(error ? text : '')
    }
  })
})

describe('FilterPane', () => {
  it('is labelled by its heading and dismissed by its close button', () => {
    const dismiss = vi.fn()
    render(
      <FilterPane id="inbox-filters" dismiss={dismiss}>
        <p>Options</p>
      </FilterPane>,
    )
    const pane = screen.getByRole('complementary', { name: 'Filters' })
    expect(pane).toHaveAttribute('id', 'inbox-filters')
    expect(within(pane).getByRole('heading', { name: 'Filters' })).toHaveAttribute('id', 'inbox-filters-title')
    fireEvent.click(within(pane).getByRole('button', { name: 'Close filters' }))
    expect(dismiss).toHaveBeenCalledTimes(1)
  })
})

describe('textColumn', () => {
  it('elides the field and shows it whole on hover', () => {
    const rows = [{ subject: 'A rather long subject line' }]
    render(<DataGrid rows={rows} columns={[textColumn('subject', 'Subject', true)]} title="List" />)
    const cell = screen.getByRole('cell')
    const span = cell.querySelector('.ops-elide')
    expect(span).toHaveAttribute('title', 'A rather long subject line')
    expect(span).toHaveTextContent('A rather long subject line')
    expect(cell).toHaveAttribute('data-wide', 'true')
  })
})

describe('PlannedSection', () => {
  it('shows a section with planned columns as an empty grid over the not-ready state', () => {
    const orders = findSection('orders')!
    render(<PlannedSection id="orders" />)
    const region = screen.getByRole('region', { name: 'Orders' })
    const table = within(region).getByRole('table', { name: 'Orders' })
    expect(
      within(table)
        .getAllByRole('columnheader')
        .map((cell) => cell.textContent),
    ).toEqual([...orders.columns])
    expect(within(region).getByText('Not available yet')).toBeInTheDocument()
    expect(within(region).getByText(orders.about)).toHaveClass('console-planned-about')
    expect(region.querySelector('.publishing-pagination')).toHaveAttribute('data-pager', 'false')
    expect(within(region).queryByRole('button', { name: 'Next rows' })).toBeNull()
  })

  it('shows the not-ready state alone for a section without columns', () => {
    const today = findSection('today')!
    render(<PlannedSection id="today" />)
    const region = screen.getByRole('region', { name: 'Today' })
    expect(within(region).queryByRole('table')).toBeNull()
    expect(within(region).getByText(today.about)).toBeInTheDocument()
  })

  it('renders nothing for an id outside the model', () => {
    const { container } = render(<PlannedSection id="no-such-section" />)
    expect(container).toBeEmptyDOMElement()
  })
})

describe('EmptyState', () => {
  it('hides its icon from assistive technology', () => {
    render(
      <EmptyState title="No inquiries" Icon={Inbox}>
        <p>Try another filter.</p>
      </EmptyState>,
    )
    expect(screen.getByText('No inquiries').tagName).toBe('STRONG')
    expect(document.querySelector('.ops-empty svg')).toHaveAttribute('aria-hidden', 'true')
  })
})
