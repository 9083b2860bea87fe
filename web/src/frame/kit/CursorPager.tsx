import { ChevronLeft, ChevronRight } from 'lucide-react'
import { usePagerFocus } from './usePagerFocus'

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
  const focus = usePagerFocus(previousDisabled, nextDisabled)
  return (
    <footer className="publishing-pagination" ref={focus.footer}>
      <button
        ref={focus.previous}
        type="button"
        className="publishing-icon-button"
        aria-label={previousLabel}
        title={previousLabel}
        disabled={previousDisabled}
        onClick={onPrevious}
      >
        <ChevronLeft size={16} aria-hidden="true" />
      </button>
      <span>Page {page}</span>
      <button
        ref={focus.next}
        type="button"
        className="publishing-icon-button"
        aria-label={nextLabel}
        title={nextLabel}
        disabled={nextDisabled}
        onClick={onNext}
      >
        <ChevronRight size={16} aria-hidden="true" />
      </button>
    </footer>
  )
}
