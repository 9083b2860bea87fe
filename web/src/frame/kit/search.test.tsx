import { act, fireEvent, render, renderHook, screen } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { describe, expect, it, vi } from 'vitest'
import { SearchBox } from './SearchBox'
import { useDebouncedQuery } from './useDebouncedQuery'

function DebouncedSearch({ searched }: { searched: (query: string) => void }) {
  const search = useDebouncedQuery()
  searched(search.query)
  return (
    <>
      <SearchBox label="Search articles" value={search.text} change={search.setText} apply={search.apply} />
      <output aria-label="state">{search.waiting ? 'waiting' : 'settled'}</output>
    </>
  )
}

describe('useDebouncedQuery', () => {
  it('starts empty and settled', () => {
    const { result } = renderHook(() => useDebouncedQuery())
    expect(result.current).toMatchObject({ text: '', query: '', waiting: false })
  })

  it('makes one query 280 ms after the last of three keystrokes 100 ms apart', () => {
    vi.useFakeTimers()
    const { result } = renderHook(() => useDebouncedQuery())
    for (const text of ['r', 're', 'rec']) {
      act(() => result.current.setText(text))
      act(() => vi.advanceTimersByTime(100))
    }
    expect(result.current).toMatchObject({ text: 'rec', query: '', waiting: true })
    act(() => vi.advanceTimersByTime(179))
    expect(result.current.query).toBe('')
    act(() => vi.advanceTimersByTime(1))
    expect(result.current).toMatchObject({ query: 'rec', waiting: false })
  })

  it('applies at once without waiting for the timer, and the timer changes nothing later', () => {
    vi.useFakeTimers()
    const seen: string[] = []
    const { result } = renderHook(() => {
      const search = useDebouncedQuery()
      seen.push(search.query)
      return search
    })
    act(() => result.current.setText('open'))
    act(() => result.current.apply())
    expect(result.current).toMatchObject({ query: 'open', waiting: false })
    const before = new Set(seen)
    act(() => vi.advanceTimersByTime(1000))
    expect(new Set(seen)).toEqual(before)
  })

  it('clears its timer when the component goes away', () => {
    vi.useFakeTimers()
    const { result, unmount } = renderHook(() => useDebouncedQuery())
    act(() => result.current.setText('x'))
    unmount()
    expect(vi.getTimerCount()).toBe(0)
  })
})

describe('SearchBox', () => {
  it('searches at once on Enter and never submits the page', async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true })
    const user = userEvent.setup({ advanceTimers: vi.advanceTimersByTime })
    const searched = vi.fn()
    const submitted = vi.fn()
    window.addEventListener('submit', submitted)
    render(<DebouncedSearch searched={searched} />)
    const field = screen.getByRole('searchbox', { name: 'Search articles' })
    await user.type(field, 'recovery{Enter}')
    expect(searched).toHaveBeenLastCalledWith('recovery')
    expect(screen.getByLabelText('state')).toHaveTextContent('settled')
    expect(submitted).toHaveBeenCalledTimes(1)
    expect(submitted.mock.calls[0][0].defaultPrevented).toBe(true)
    window.removeEventListener('submit', submitted)
  })

  it('takes at most 100 characters', async () => {
    const user = userEvent.setup()
    render(<DebouncedSearch searched={() => {}} />)
    const field = screen.getByRole('searchbox', { name: 'Search articles' })
    await user.type(field, 'x'.repeat(120))
    expect(field).toHaveValue('x'.repeat(100))
  })

  it('is a search landmark with the field that Ctrl+F looks for', () => {
    render(<SearchBox label="Search inquiries" value="" change={() => {}} apply={() => {}} />)
    const form = screen.getByRole('search')
    const field = screen.getByRole('searchbox')
    expect(form).toHaveClass('publishing-list-search')
    expect(field).toHaveAttribute('data-context-search')
    expect(field).toHaveAttribute('placeholder', 'Search inquiries')
    expect(form.querySelector('svg')).toHaveAttribute('aria-hidden', 'true')
  })

  it('reports every edit', () => {
    const change = vi.fn()
    render(<SearchBox label="Search" value="" change={change} apply={() => {}} />)
    fireEvent.change(screen.getByRole('searchbox'), { target: { value: 'abc' } })
    expect(change).toHaveBeenCalledWith('abc')
  })
})
