import { fireEvent, render, screen } from '@testing-library/react'
import { describe, expect, it, vi } from 'vitest'
import { CursorPager } from './CursorPager'

function renderPager(previousDisabled: boolean, nextDisabled: boolean) {
  const onPrevious = vi.fn()
  const onNext = vi.fn()
  render(
    <CursorPager
      previousLabel="Previous rows page"
      nextLabel="Next rows page"
      page={3}
      previousDisabled={previousDisabled}
      nextDisabled={nextDisabled}
      onPrevious={onPrevious}
      onNext={onNext}
    />,
  )
  return {
    previous: screen.getByRole('button', { name: 'Previous rows page' }),
    next: screen.getByRole('button', { name: 'Next rows page' }),
    onPrevious,
    onNext,
  }
}

describe('CursorPager', () => {
  it('names both buttons, titles them and shows the page number', () => {
    const { previous, next } = renderPager(false, false)
    expect(previous).toHaveAttribute('title', 'Previous rows page')
    expect(next).toHaveAttribute('title', 'Next rows page')
    expect(previous).toHaveAttribute('type', 'button')
    expect(screen.getByText('Page 3')).toBeInTheDocument()
    expect(previous.closest('footer')).toHaveClass('publishing-pagination')
  })

  it.each([
    [false, false],
    [true, false],
    [false, true],
    [true, true],
  ])('previous disabled %j, next disabled %j', (previousDisabled, nextDisabled) => {
    const { previous, next, onPrevious, onNext } = renderPager(previousDisabled, nextDisabled)
    expect(previous.hasAttribute('disabled')).toBe(previousDisabled)
    expect(next.hasAttribute('disabled')).toBe(nextDisabled)
    fireEvent.click(previous)
    fireEvent.click(next)
    expect(onPrevious).toHaveBeenCalledTimes(previousDisabled ? 0 : 1)
    expect(onNext).toHaveBeenCalledTimes(nextDisabled ? 0 : 1)
  })

  describe('when a button turns disabled under the focus', () => {
    type Flags = [previousDisabled: boolean, nextDisabled: boolean]
    function Pager({ flags }: { flags: Flags }) {
      return (
        <>
          <button type="button">Elsewhere</button>
          <CursorPager
            previousLabel="Previous rows page"
            nextLabel="Next rows page"
            page={2}
            previousDisabled={flags[0]}
            nextDisabled={flags[1]}
            onPrevious={() => {}}
            onNext={() => {}}
          />
        </>
      )
    }

    // Starting focus, then the flags step by step, then where the focus ends.
    it.each<[string, 'next' | 'previous' | 'Elsewhere', Flags[], 'next' | 'previous' | 'pager' | 'Elsewhere']>([
      ['the last page reached', 'next', [[false, true]], 'previous'],
      ['the first page reached', 'previous', [[true, false]], 'next'],
      [
        'both off while loading, then the next page has more',
        'next',
        [
          [true, true],
          [false, false],
        ],
        'next',
      ],
      [
        'both off while loading, then the last page',
        'next',
        [
          [true, true],
          [false, true],
        ],
        'previous',
      ],
      ['both off while loading', 'next', [[true, true]], 'pager'],
      ['the focus elsewhere', 'Elsewhere', [[false, true]], 'Elsewhere'],
    ])('%s', (_, start, steps, end) => {
      const { rerender } = render(<Pager flags={[false, false]} />)
      const named = (which: string) =>
        screen.getByRole('button', {
          name: which === 'next' ? 'Next rows page' : which === 'previous' ? 'Previous rows page' : which,
        })
      named(start).focus()
      for (const flags of steps) rerender(<Pager flags={flags} />)
      const footer = named('next').closest('footer')
      expect(document.activeElement).toBe(end === 'pager' ? footer : named(end))
      if (end !== 'pager') expect(footer).not.toHaveAttribute('tabindex')
    })
  })
})
