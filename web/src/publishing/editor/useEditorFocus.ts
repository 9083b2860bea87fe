import { useLayoutEffect, useRef, type RefObject } from 'react'
import { canTakeFocus, focusIsLost } from '../../frame/kit'
import { bannerFirstAction } from './ArticleBanner'

export interface EditorFocusInput {
  /** The editor's root element. */
  layout: RefObject<HTMLElement | null>
  /** The Title field of the settings inspector. */
  title: RefObject<HTMLElement | null>
  editing: boolean
  /** A command is in flight, so the editor's controls are disabled. */
  busy: boolean
  /** The saved revision was overtaken: the editor is disabled until the latest one is read. */
  conflict: boolean
  /** "Reload latest revision", shown in the conflict state. */
  reload: RefObject<HTMLElement | null>
}

/**
 * Keeps the keyboard focus in the editor when what held it goes away: on opening (the catalog row
 * is hidden), on entering or leaving edit mode (the button pressed is replaced) and while a command
 * runs (the control pressed is disabled). After a command it goes back to that control when it can
 * take it; otherwise to the Title field in edit mode and the banner's first action in view mode.
 * A conflict disables them all, so it goes to "Reload latest revision", the one way on.
 * Focus the user has put somewhere that still stands is left alone.
 */
export function useEditorFocus({ layout, title, editing, busy, conflict, reload }: EditorFocusInput): void {
  const before = useRef<HTMLElement | null>(null)

  useLayoutEffect(() => {
    if (busy) {
      const active = document.activeElement
      if (active instanceof HTMLElement && layout.current?.contains(active)) before.current = active
      return
    }
    const held = before.current
    before.current = null
    if (!focusIsLost()) return
    let target: HTMLElement | null
    if (canTakeFocus(held)) target = held
    else if (conflict) target = reload.current
    else target = editing ? title.current : bannerFirstAction(layout.current)
    target?.focus()
  }, [layout, title, editing, busy, conflict, reload])
}
