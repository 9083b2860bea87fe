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
})
