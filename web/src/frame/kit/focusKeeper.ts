import { canTakeFocus } from './focus'

/**
 * Where the keyboard focus goes when the page takes the focused control away: removes it, hides
 * it, disables it, or replaces the page around it. The engines hand the focus to the body then
 * (WebKitGTK even for a control disabled for one frame), so the next Tab starts again from the top
 * and a screen reader says nothing. The keeper watches the document and gives the focus, in this
 * order, to:
 * 1. the successor the action named with `handFocus`;
 * 2. for a removed row of a list, the next row, else the previous one;
 * 3. the nearest container it lay in that still stands and is a landing (`landingAttribute`, a
 *    dialog, a side panel);
 * 4. the page's main heading (`pageAttribute`, else the main region's first h1), waiting for the
 *    new page to show one when it has none yet.
 * A control that is only busy never loses the focus: it is made unavailable, not disabled
 * (`Button`, `IconButton`), so none of this applies to it.
 */

/** A container that takes the focus when a control inside it goes. */
export const landingAttribute = 'data-focus-landing'

/** The element that stands for a page: its main heading, or the one way on of a page that failed. */
export const pageAttribute = 'data-focus-page'

const rowSelector = 'tr, li, [role="row"], [role="listitem"]'
const implicitLandings = `[${landingAttribute}], dialog, [role="dialog"], aside[tabindex="-1"]`

type Successor = () => Element | null | undefined

interface KeeperState {
  /** What the last action named; kept until the user's next key or press. */
  successor: Successor | undefined
  /** Where the keeper put the focus while the successor was not there yet. */
  placed: HTMLElement | null
}

const state: KeeperState = { successor: undefined, placed: null }

/**
 * Names where the focus goes if the action under way takes the focused control away: now, or once
 * the element is there (a function is asked again as the page changes). It holds until the user's
 * next key or press.
 */
export function handFocus(successor: Element | null | Successor): void {
  state.successor = typeof successor === 'function' ? successor : () => successor
  state.placed = null
}

/** Focuses the element without scrolling, making it focusable by script when it is not already. */
export function placeFocus(element: Element | null | undefined): element is HTMLElement {
  if (!(element instanceof HTMLElement) || !element.isConnected || element.closest('[hidden], [inert]') !== null)
    return false
  if (element.matches(':disabled')) return false
  if (element.tabIndex < 0 && !element.hasAttribute('tabindex')) element.tabIndex = -1
  element.focus({ preventScroll: true })
  return document.activeElement === element
}

/** Whether the element is in the page and shown: it could take the focus by script. */
function shown(element: HTMLElement): boolean {
  return element.isConnected && element.closest('[hidden], [inert]') === null && !element.matches(':disabled')
}

/**
 * The page's main heading: what a page change gives the focus to. A view the desk keeps hidden
 * (the inbox behind an open case) has its heading too, so the first one shown counts.
 */
export function pageHeading(root: ParentNode = document): HTMLElement | null {
  const main = root.querySelector('main') ?? root
  const first = (scope: ParentNode, selector: string) =>
    [...scope.querySelectorAll<HTMLElement>(selector)].find(shown) ?? null
  return first(main, `[${pageAttribute}]`) ?? first(root, `[${pageAttribute}]`) ?? first(main, 'h1')
}

/** Moves the focus to the page's main heading, as after a page change. */
export function focusPageHeading(): boolean {
  return placeFocus(pageHeading())
}

function firstFocusable(container: Element): Element | null {
  if (container instanceof HTMLElement && container.tabIndex >= 0 && canTakeFocus(container)) return container
  const candidates = container.querySelectorAll<HTMLElement>(
    'button, a[href], input, select, textarea, summary, [tabindex]:not([tabindex="-1"])',
  )
  for (const candidate of candidates) if (canTakeFocus(candidate)) return candidate
  return null
}

function elementSibling(node: Node | null, forward: boolean): Element | null {
  let current = node
  while (current !== null && !(current instanceof Element))
    current = forward ? current.nextSibling : current.previousSibling
  return current
}

/** The row beside a removed row that held the focus: the next one, else the previous one. */
function neighbourRow(records: readonly MutationRecord[], path: readonly Element[]): Element | null {
  const row = path.find((element) => element.matches(rowSelector))
  if (row === undefined) return null
  for (const record of records) {
    if (![...record.removedNodes].includes(row)) continue
    if (!record.target.isConnected) return null
    for (const sibling of [elementSibling(record.nextSibling, true), elementSibling(record.previousSibling, false)]) {
      if (sibling === null || !sibling.isConnected) continue
      const target = firstFocusable(sibling)
      if (target !== null) return target
    }
  }
  return null
}

/**
 * Starts keeping the focus in the document; gives back the function that stops it. The desk and
 * the harness page start it once.
 */
const keeping = new WeakSet<Document>()

export function keepFocus(doc: Document = document): () => void {
  // One keeper a document: the harness page and the desk it mounts both ask for one.
  if (keeping.has(doc)) return () => undefined
  keeping.add(doc)
  // The focused control and the containers it lay in, nearest first, as they were when it took the focus.
  let last: HTMLElement | null = null
  let path: Element[] = []
  // A page heading is owed: the page that took the focus had none to give yet.
  let owed = false

  const onFocusIn = (event: FocusEvent) => {
    const target = event.target
    if (!(target instanceof HTMLElement) || target === doc.body) return
    last = target
    path = []
    for (let element: Element | null = target; element !== null; element = element.parentElement) path.push(element)
    owed = false
  }

  // The user's next key or press ends what the last action named; capture runs before the handler
  // of the new action, which may name a successor of its own.
  const onInput = () => {
    state.successor = undefined
    state.placed = null
    owed = false
  }

  const focusIsGone = () => {
    const active = doc.activeElement
    if (active !== null && active !== doc.body && canTakeFocus(active)) return false
    return last !== null && !canTakeFocus(last)
  }

  const rescue = (records: readonly MutationRecord[]) => {
    const successor = state.successor
    if (successor !== undefined) {
      const named = successor()
      if (placeFocus(named)) {
        state.successor = undefined
        state.placed = null
        return
      }
    }
    if (placeFocus(neighbourRow(records, path))) return
    for (const element of path) {
      if (element.isConnected && element.matches(implicitLandings) && placeFocus(element)) return
    }
    const heading = pageHeading(doc)
    if (placeFocus(heading)) {
      state.placed = heading
      return
    }
    owed = true
  }

  const observer = new MutationObserver((records) => {
    // A named successor that has come since the keeper placed the focus elsewhere takes it over.
    if (state.successor !== undefined && state.placed !== null && doc.activeElement === state.placed) {
      const named = state.successor()
      if (named !== state.placed && placeFocus(named)) {
        state.successor = undefined
        state.placed = null
        return
      }
    }
    if (owed) {
      const active = doc.activeElement
      if (active !== null && active !== doc.body) owed = false
      else if (placeFocus(state.successor?.() ?? pageHeading(doc))) {
        owed = false
        return
      }
    }
    if (focusIsGone()) rescue(records)
  })

  doc.addEventListener('focusin', onFocusIn)
  doc.addEventListener('keydown', onInput, true)
  doc.addEventListener('pointerdown', onInput, true)
  observer.observe(doc.body, {
    childList: true,
    subtree: true,
    attributes: true,
    attributeFilter: ['disabled', 'hidden', 'inert', 'class', 'style'],
  })
  return () => {
    keeping.delete(doc)
    observer.disconnect()
    doc.removeEventListener('focusin', onFocusIn)
    doc.removeEventListener('keydown', onInput, true)
    doc.removeEventListener('pointerdown', onInput, true)
  }
}
