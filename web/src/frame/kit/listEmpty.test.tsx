import { render, screen } from '@testing-library/react'
import { Inbox } from 'lucide-react'
import { describe, expect, it, vi } from 'vitest'
import { listEmpty, type ListEmptyOptions } from './listEmpty'

const none = { title: 'No inquiries yet', Icon: Inbox, action: <button type="button">New inquiry</button> }
const narrowed = { title: 'No matching inquiries', Icon: Inbox, clear: vi.fn() }

describe('listEmpty', () => {
  it.each<[string, Partial<ListEmptyOptions>, string, string[]]>([
    ['rows show', { rows: 3, loading: 'Loading inquiries…' }, '', []],
    ['it loads', { loading: 'Loading inquiries…', unread: 2 }, 'Loading inquiries…', []],
    ['rows were left out', { unread: 2, narrowed }, '', []],
    ['a search finds nothing', { narrowed }, 'No matching inquiries', ['Clear filters']],
    ['there is nothing yet', {}, 'No inquiries yet', ['New inquiry']],
  ])('when %s', (_, options, status, buttons) => {
    const shown = listEmpty({ rows: 0, unread: 0, none, ...options })
    expect(shown.status).toBe(status)
    render(<div data-testid="empty">{shown.empty}</div>)
    if (status !== '' && options.loading === undefined) expect(screen.getByText(status)).toBeInTheDocument()
    expect(screen.queryAllByRole('button').map((button) => button.textContent)).toEqual(buttons)
    // The skeleton says nothing itself: the grid's line says the label.
    expect(screen.queryByRole('status')).toBeNull()
    if (status === '') expect(screen.getByTestId('empty')).toBeEmptyDOMElement()
  })
})
