import { useEffect } from 'react'
import { keepFocus } from './focusKeeper'

/** Keeps the focus in the document while the component is mounted: the desk's root and the harness page. */
export function useFocusKeeper(): void {
  useEffect(() => keepFocus(), [])
}
