import { useCallback, useEffect, useRef, useState, type RefObject } from 'react'
import { useEscapeClose } from './escape'
import { focusIsLost } from './focus'
import { useLatest } from './useLatest'

/** The desk's guard slot setter: a guard fills it, a call without one empties it. */
export type GuardRegistration = (guard?: () => boolean) => void

export interface SidePanelState<Panel> {
  /** The open panel, or undefined while closed. */
  panel: Panel | undefined
  /** Opens, switches or (with nothing) closes the panel; false when the user kept unsaved work. */
  open: (next?: Panel | null) => boolean
  /**
   * Keeps the panel open while what it shows is replaced (its form starts afresh): asks the
   * discard question first when there is unsaved work; false, and `replace` is not run, when
   * the user kept it.
   */
  replace: (replace: () => void) => boolean
  /** Closes without the question: the panel's work was saved, removed or dropped on purpose. */
  finish: () => void
  /** Call when the panel's form changes: leaving it then asks first. */
  changed: () => void
  /** Attach to the panel element. */
  aside: RefObject<HTMLElement | null>
}

/** True when the focus is inside the panel (and so goes away with it) or already nowhere. */
function focusWouldDrop(panel: HTMLElement | null): boolean {
  const focused = document.activeElement
  return focusIsLost() || (panel !== null && focused !== null && panel.contains(focused))
}

export function useSidePanel<Panel>(registerGuard: GuardRegistration, discardMessage: string): SidePanelState<Panel> {
  const [panel, setPanel] = useState<Panel | undefined>(undefined)
  const dirty = useRef(false)
  const aside = useRef<HTMLElement | null>(null)
  const origin = useRef<HTMLElement | null>(null)
  const message = useLatest(discardMessage)

  const mayDiscard = useCallback(() => !dirty.current || window.confirm(message.current), [message])

  useEffect(() => {
    registerGuard(mayDiscard)
    return () => registerGuard()
  }, [registerGuard, mayDiscard])

  const open = useCallback(
    (next?: Panel | null) => {
      if (!mayDiscard()) return false
      dirty.current = false
      if (next !== undefined && next !== null) {
        const focused = document.activeElement
        const inside = focused !== null && aside.current !== null && aside.current.contains(focused)
        if (focused instanceof HTMLElement && focused !== document.body && !inside) origin.current = focused
        setPanel(next)
      } else {
        setPanel(undefined)
        const back = origin.current
        origin.current = null
        // A close caused from outside (typing in the search box, a filter tab) leaves the focus
        // where the user put it; only focus that would vanish with the panel goes back.
        if (focusWouldDrop(aside.current)) back?.focus()
      }
      return true
    },
    [mayDiscard],
  )

  const replace = useCallback(
    (replace: () => void) => {
      if (!mayDiscard()) return false
      dirty.current = false
      replace()
      return true
    },
    [mayDiscard],
  )

  const finish = useCallback(() => {
    dirty.current = false
    open(undefined)
  }, [open])

  const changed = useCallback(() => {
    dirty.current = true
  }, [])

  useEffect(() => {
    if (panel !== undefined) aside.current?.focus({ preventScroll: true })
  }, [panel])

  useEscapeClose(panel !== undefined, () => open(undefined))

  return { panel, open, replace, finish, changed, aside }
}
