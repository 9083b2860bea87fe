import { useCallback, type RefCallback } from 'react'
import { handFocus } from './focusKeeper'
import { useLatest } from './useLatest'

/**
 * A ref that names where the focus goes when its element is taken away while the focus is on it
 * or inside it: the successor is asked with the focused element once the page has changed, so the
 * control that replaces it may come in the same change.
 */
export function useFocusSuccessor(
  successor: (focused: Element) => Element | null | undefined,
): RefCallback<HTMLElement> {
  const latest = useLatest(successor)
  return useCallback(
    (node: HTMLElement | null) => {
      if (node === null) return
      // Runs as the element leaves, while it still holds the focus.
      return () => {
        const focused = document.activeElement
        if (focused !== null && node.contains(focused)) handFocus(() => latest.current(focused))
      }
    },
    [latest],
  )
}
