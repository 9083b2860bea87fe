import { useLayoutEffect, useRef, type RefObject } from 'react'
import { canTakeFocus, focusIsLost, handFocus } from '../../frame/kit'
import { bannerFirstAction } from './ArticleBanner'

export interface EditorFocusInput {
  /** The editor's root element. */
  layout: RefObject<HTMLElement | null>
  /** The Title field of the settings inspector. */
  title: RefObject<HTMLElement | null>
  /** The main save button: it holds the focus of a field that is locked while a save runs. */
  save: RefObject<HTMLElement | null>
  editing: boolean
  /** A command is in flight, so the editor's fields are locked and its actions unavailable. */
  busy: boolean
  /** The saved revision was overtaken: the editor is disabled until the latest one is read. */
  conflict: boolean
  /** "Reload latest revision", shown in the conflict state. */
  reload: RefObject<HTMLElement | null>
}

interface Held {
  element: HTMLElement
  /** It was one of the workflow buttons, which may go with the command (Unpublish). */
  workflow: boolean
}

/**
 * Keeps the keyboard focus in the editor when what held it goes away: on opening (the catalog row
 * is hidden), on entering or leaving edit mode (the button pressed is replaced) and while a command
 * runs. The buttons that run commands keep the focus while they are unavailable; a field that is
 * locked meanwhile (Ctrl+S typed in it) hands it to "Saving…". After the command the focus goes
 * back to the control that had it when it can take it; otherwise to the Title field in edit mode,
 * the workflow bar when its button went, and the banner's first action in view mode. A conflict
 * leaves "Reload latest revision" the one way on, so the focus of the command goes there.
 * Focus the user has put somewhere else that still stands is left alone.
 */
export function useEditorFocus({ layout, title, save, editing, busy, conflict, reload }: EditorFocusInput): void {
  const before = useRef<Held | null>(null)

  useLayoutEffect(() => {
    if (busy) {
      const active = document.activeElement
      if (active instanceof HTMLElement && layout.current?.contains(active)) {
        before.current = { element: active, workflow: active.closest('.publishing-workflow') !== null }
        if (editing) handFocus(() => save.current)
      }
      return
    }
    const held = before.current
    before.current = null
    const active = document.activeElement
    // The focus waited on the save button for the field that had it.
    const parked = held !== null && active !== held.element && active !== null && active === save.current
    const onHeld = held !== null && active === held.element
    if (conflict && reload.current && (focusIsLost() || parked || onHeld)) {
      reload.current.focus()
      return
    }
    if (!focusIsLost() && !parked) return
    let target: HTMLElement | null
    if (held !== null && canTakeFocus(held.element)) target = held.element
    else if (conflict) target = reload.current
    else if (editing) target = title.current
    else {
      const bar = held?.workflow ? layout.current?.querySelector<HTMLElement>('.publishing-workflow button') : null
      target = bar ?? bannerFirstAction(layout.current)
    }
    target?.focus()
  }, [layout, title, save, editing, busy, conflict, reload])
}
