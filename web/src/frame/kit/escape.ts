import { useEffect } from 'react'
import { useLatest } from './useLatest'

function modalDialogOpen(): boolean {
  return Array.from(document.querySelectorAll('dialog[open]')).some((dialog) => dialog.matches(':modal'))
}

/**
 * The kit's Escape rule for panes beside a list: while `active`, an Escape that nothing
 * on the page took, with no modal dialog open, calls `close`.
 */
export function useEscapeClose(active: boolean, close: () => void): void {
  const latest = useLatest(close)

  useEffect(() => {
    if (!active) return
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== 'Escape' || event.defaultPrevented || modalDialogOpen()) return
      latest.current()
    }
    window.addEventListener('keydown', onKey)
    return () => window.removeEventListener('keydown', onKey)
  }, [active, latest])
}
