import { useCallback, useLayoutEffect, useRef } from 'react'
import { canTakeFocus, handFocus } from '../frame/kit'

/**
 * For a dialog the page removes when it is done: remembers the control that held the focus when
 * it opened (before the dialog takes the focus) and gives back the function that names it as the
 * focus's successor once the dialog goes. When the opener has gone meanwhile, `instead` names
 * the one that took its place.
 */
export function useOpener(instead?: () => Element | null | undefined): () => void {
  const opener = useRef<Element | null>(null)
  useLayoutEffect(() => {
    opener.current = document.activeElement
  }, [])
  const insteadRef = useRef(instead)
  useLayoutEffect(() => {
    insteadRef.current = instead
  })
  return useCallback(() => {
    handFocus(() => {
      const first = opener.current
      return canTakeFocus(first) && first !== document.body ? first : insteadRef.current?.()
    })
  }, [])
}
