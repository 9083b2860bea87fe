import { useEffect, type RefObject } from 'react'
import { canTakeFocus, focusPageHeading, useLatest } from '../kit'

export interface DeskShortcutInputs {
  palette: boolean
  setPalette: (open: boolean) => void
  paletteOrigin: RefObject<HTMLElement | null>
  /** Publishing may be opened here and the page is one that starts articles. */
  canCreate: boolean
  go: (page: string, intent?: string) => void
}

// The first visible search field of the page; a field inside a hidden block does not count.
function contextSearch(): HTMLElement | null {
  for (const field of document.querySelectorAll<HTMLElement>('[data-context-search]')) {
    if (!field.closest('[hidden]')) return field
  }
  return null
}

/**
 * Gives the focus back to where the palette was opened from. An origin the page has taken away
 * meanwhile (or the body, when nothing had the focus) gives it to the page's heading instead.
 */
export function returnFocus(origin: HTMLElement | null): void {
  if (origin !== null && origin !== document.body && canTakeFocus(origin)) origin.focus()
  else focusPageHeading()
}

export function handleDeskKey(event: KeyboardEvent, inputs: DeskShortcutInputs): void {
  if (!event.ctrlKey || event.altKey || event.repeat) return
  const key = event.key.toLowerCase()
  if (key === 'k') {
    event.preventDefault()
    if (inputs.palette) {
      inputs.setPalette(false)
      returnFocus(inputs.paletteOrigin.current)
    } else {
      const focused = document.activeElement
      inputs.paletteOrigin.current = focused instanceof HTMLElement ? focused : null
      inputs.setPalette(true)
    }
    return
  }
  if (inputs.palette) return
  if (key === 'n') {
    if (!inputs.canCreate) return
    event.preventDefault()
    inputs.go('publishing', 'new')
  } else if (key === 'f') {
    const field = contextSearch()
    if (!field) return
    event.preventDefault()
    field.focus()
    if (field instanceof HTMLInputElement || field instanceof HTMLTextAreaElement) field.select()
  }
}

// One key listener for the desk's whole life; it always sees the latest inputs.
export function useDeskShortcuts(inputs: DeskShortcutInputs): void {
  const latest = useLatest(inputs)
  useEffect(() => {
    const listener = (event: KeyboardEvent) => handleDeskKey(event, latest.current)
    window.addEventListener('keydown', listener)
    return () => window.removeEventListener('keydown', listener)
  }, [latest])
}
