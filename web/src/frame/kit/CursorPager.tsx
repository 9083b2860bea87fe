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
