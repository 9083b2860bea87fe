// The desk's side of one guarded page on the harness page: one slot stands in for the desk's guard,
// asked before every move as the desk does; a move to the view shown changes nothing and asks nothing,
// and a replace is no move.
import { useCallback, useRef, useState } from 'react'
import type { NavigationGuard } from '../../src/frame/records'

export function useGuardedView<View>(
  initial: View | undefined,
  same: (a: View | undefined, b: View | undefined) => boolean,
) {
  const [view, setView] = useState<View | undefined>(initial)
  const slot = useRef<NavigationGuard | undefined>(undefined)
  const guard = useCallback((next?: NavigationGuard) => {
    slot.current = next
  }, [])
  const navigate = useCallback(
    (next?: View) => {
      if (same(next, view)) return true
      if (slot.current && !slot.current()) return false
      setView(next)
      return true
    },
    [same, view],
  )
  const replace = useCallback((next: View) => setView(next), [])
  return { view, navigate, replace, guard }
}
