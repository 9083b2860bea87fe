import { useState } from 'react'
import { ChevronLeft, ChevronRight } from 'lucide-react'
import { usePagerFocus } from './usePagerFocus'
import { IconButton } from './IconButton'

export interface CursorPagerProps {
  /** Accessible name and title of the backward button, e.g. "Previous articles page". */
  previousLabel: string
  /** Accessible name and title of the forward button. */
  nextLabel: string
  /** The 1-based page being shown. */
  page: number
  previousDisabled: boolean
  nextDisabled: boolean
  onPrevious: () => void
  onNext: () => void
}

/**
 * Whether a cursor pager is on screen: when `wanted` (more than one page known), and also while
 * the next page loads once it has been shown (back to page 1, say), so that the focus it holds
 * has somewhere to wait. The answer then decides.
 */
export function useKeptPager(wanted: boolean, loading: boolean): boolean {
  const [kept, setKept] = useState(false)
  const shown = wanted || (loading && kept)
  if (!loading && kept !== shown) setKept(shown)
  return shown
}

/** Back and forward through a cursor-paged list; the caller decides when a list needs one at all. */
export function CursorPager({
  previousLabel,
  nextLabel,
  page,
  previousDisabled,
  nextDisabled,
  onPrevious,
  onNext,
}: CursorPagerProps) {
  const { footer, previous, next } = usePagerFocus(previousDisabled, nextDisabled)
  return (
    <footer className="publishing-pagination" ref={footer}>
      <IconButton
        ref={previous}
        label={previousLabel}
        Icon={ChevronLeft}
        disabled={previousDisabled}
        onClick={onPrevious}
      />
      <span>Page {page}</span>
      <IconButton ref={next} label={nextLabel} Icon={ChevronRight} disabled={nextDisabled} onClick={onNext} />
    </footer>
  )
}
