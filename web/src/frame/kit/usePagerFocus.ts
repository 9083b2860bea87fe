import { useLayoutEffect, useRef, type RefObject } from 'react'

export interface PagerFocus {
  footer: RefObject<HTMLElement | null>
  previous: RefObject<HTMLButtonElement | null>
  next: RefObject<HTMLButtonElement | null>
}

type Side = 'previous' | 'next'

/**
 * Keeps the keyboard focus in a pager whose focused button turns disabled (the last page reached,
 * or both buttons off while the next page loads): it moves to the other button, or waits on the
 * pager itself until one of the two can take it. Focus the user has put elsewhere is left alone.
 */
export function usePagerFocus(previousDisabled: boolean, nextDisabled: boolean): PagerFocus {
  const footer = useRef<HTMLElement | null>(null)
  const previous = useRef<HTMLButtonElement | null>(null)
  const next = useRef<HTMLButtonElement | null>(null)
  // The button the focus belongs to while it waits on the footer.
  const waiting = useRef<Side | null>(null)

  useLayoutEffect(() => {
    const box = footer.current
    const buttons = { previous: previous.current, next: next.current }
    const focused = document.activeElement
    let side: Side | null = null
    if (focused !== null && focused === buttons.previous) side = 'previous'
    else if (focused !== null && focused === buttons.next) side = 'next'
    else if (focused !== null && focused === box) side = waiting.current
    if (side === null || box === null) return
    const other: Side = side === 'previous' ? 'next' : 'previous'
    const usable = (which: Side) => {
      const button = buttons[which]
      return button !== null && !button.disabled ? button : null
    }
    const target = usable(side) ?? usable(other)
    if (target !== null) {
      waiting.current = null
      if (target !== focused) target.focus({ preventScroll: true })
      box.removeAttribute('tabindex')
      return
    }
    waiting.current = side
    box.tabIndex = -1
    box.focus({ preventScroll: true })
  }, [previousDisabled, nextDisabled])

  return { footer, previous, next }
}
