/**
 * True when no control the user can type into holds the keyboard focus: it is on the body, or on
 * an element that has gone, been hidden or been disabled under it. Code that moves the focus on
 * its own does so only then, so it never takes the focus from where the user put it.
 */
export function focusIsLost(): boolean {
  const active = document.activeElement
  return active === null || active === document.body || !canTakeFocus(active)
}

/** Whether the element is still in the page, shown, not inert and enabled. */
export function canTakeFocus(element: Element | null | undefined): element is HTMLElement {
  return (
    element instanceof HTMLElement &&
    element.isConnected &&
    element.closest('[hidden], [inert]') === null &&
    !element.matches(':disabled')
  )
}
