// The desk's side of one guarded page in a page test: one guard slot, and `navigate` as a guarded
// visit that changes the page's view (a visit to the view shown changes nothing and asks nothing), and
// `replace` that changes it without a move: no guard is asked.
import { act } from '@testing-library/react'
import { useState } from 'react'
import { vi } from 'vitest'
import type { NavigationGuard } from '../../src/frame/records'

export function pageDesk<View>(initial: View | undefined, same: (a: View | undefined, b: View | undefined) => boolean) {
  const slot: { guard?: NavigationGuard } = {}
  const registerGuard = vi.fn((guard?: NavigationGuard) => {
    slot.guard = guard
  })
  /** What the desk asks before every move. */
  const allowLeave = () => (slot.guard ? slot.guard() : true)
  const desk: { view: View | undefined; move?: (view?: View) => void } = { view: initial }

  const navigate = vi.fn((view?: View) => {
    if (same(view, desk.view)) return true
    if (!allowLeave()) return false
    desk.view = view
    desk.move?.(view)
    return true
  })

  const replace = vi.fn((view: View) => {
    desk.view = view
    desk.move?.(view)
  })

  /** The view to render the page with; the desk's moves change it. Call it in the mounting component. */
  function useView(): View | undefined {
    const [view, setView] = useState(initial)
    desk.move = setView
    return view
  }

  return {
    slot,
    registerGuard,
    navigate,
    replace,
    allowLeave,
    useView,
    /** The view the desk shows now. */
    current: () => desk.view,
    /** A move that does not come from the page, such as the window bar's history buttons. */
    visit: (view?: View) => act(() => navigate(view)),
  }
}
