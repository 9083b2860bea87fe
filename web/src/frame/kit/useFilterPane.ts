import { useCallback, useEffect, useRef, useState, type RefObject } from 'react'
import { useEscapeClose } from './escape'
import { useLatest } from './useLatest'

export interface FilterPaneState {
  open: boolean
  /** Opens a closed pane, closes an open one. */
  toggle: () => void
  /** Closes the pane and gives the focus back to the button that opens it. */
  close: () => void
  /** Attach to the button that opens the pane. */
  button: RefObject<HTMLButtonElement | null>
}

/**
 * A list page's filter pane. The pane's first control takes the focus when the pane opens,
 * and again when the list shows once more (`shown`); Escape closes it while the list shows.
 */
export function useFilterPane(shown: boolean, first: () => HTMLElement | null | undefined): FilterPaneState {
  const [open, setOpen] = useState(false)
  const button = useRef<HTMLButtonElement | null>(null)
  const firstControl = useLatest(first)

  const close = useCallback(() => {
    setOpen(false)
    button.current?.focus()
  }, [])

  const toggle = useCallback(() => {
    if (open) close()
    else setOpen(true)
  }, [open, close])

  useEffect(() => {
    if (open && shown) firstControl.current()?.focus()
  }, [open, shown, firstControl])

  useEscapeClose(open && shown, close)

  return { open, toggle, close, button }
}
