/// <reference lib="dom" />
/// <reference lib="dom.iterable" />
// What the keyboard sweeps assert: where the focus is after an action, and that a message the
// action shows lands in a live region that was already in the page (or that the focus moved onto
// it), so that a screen reader speaks it.
import type { Locator, Page } from 'playwright-core'
import { expect } from 'vitest'

/** The active element, by its tag and accessible label or text, for failure messages. */
export function activeElement(page: Page): Promise<string> {
  return page.evaluate(() => {
    const active = document.activeElement
    if (active === null || active === document.body) return 'body'
    const name = active.getAttribute('aria-label') ?? active.textContent?.trim().slice(0, 80) ?? ''
    return `${active.tagName.toLowerCase()} ${name}`.trim()
  })
}

/** Whether the locator's element holds the focus and can keep it: shown, enabled, not inert. */
export function holdsFocus(locator: Locator): Promise<boolean> {
  return locator.evaluate(
    (element) =>
      element === document.activeElement &&
      element.isConnected &&
      element.closest('[hidden], [inert]') === null &&
      !element.matches(':disabled') &&
      element.getClientRects().length > 0,
  )
}

/**
 * Focuses the control, checks that it took the focus, then presses the keys (Enter when none is
 * named) one after the other, as a keyboard user does.
 */
export async function press(control: Locator, ...keys: string[]): Promise<void> {
  await control.focus()
  const page = control.page()
  expect(await holdsFocus(control), `the key goes to the control, not ${await activeElement(page)}`).toBe(true)
  for (const key of keys.length > 0 ? keys : ['Enter']) await page.keyboard.press(key)
}

/**
 * Waits until the element holds the focus, then checks that it still does once the page has
 * settled (two frames and the given time later): a busy state or a late answer does not take it.
 */
export async function expectFocusOn(page: Page, locator: Locator, settleMs = 400): Promise<void> {
  await expect
    .poll(async () => ((await locator.count()) === 1 && (await holdsFocus(locator)) ? 'ok' : activeElement(page)), {
      timeout: 5_000,
    })
    .toBe('ok')
  await page.waitForTimeout(settleMs)
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))))
  await expect
    .poll(async () => ((await holdsFocus(locator)) ? 'ok' : activeElement(page)), { timeout: 1_000 })
    .toBe('ok')
}

declare global {
  interface Window {
    __liveWatch?: { added: WeakSet<Node>; changed: WeakSet<Element> }
  }
}

/**
 * Starts recording which elements the page inserts and which change their live role from now on.
 * Call it before the action whose messages are checked.
 */
export function watchLiveRegions(page: Page): Promise<void> {
  return page.evaluate(() => {
    const watch = { added: new WeakSet<Node>(), changed: new WeakSet<Element>() }
    window.__liveWatch = watch
    new MutationObserver((records) => {
      for (const record of records) {
        for (const node of record.addedNodes) watch.added.add(node)
        if (record.type === 'attributes' && record.target instanceof Element) watch.changed.add(record.target)
      }
    }).observe(document.documentElement, {
      childList: true,
      subtree: true,
      attributes: true,
      attributeFilter: ['role', 'aria-live'],
    })
  })
}

export type Saying = 'polite' | 'assertive'

/**
 * Where the page says a text: 'polite' or 'assertive' when it stands in a live region that was in
 * the page before `watchLiveRegions` and kept its role since; 'focus' when the focus moved onto
 * it; otherwise a description of why it would not be spoken.
 */
export function howSaid(page: Page, text: string): Promise<string> {
  return page.evaluate((wanted) => {
    const watch = window.__liveWatch
    if (watch === undefined) return 'watchLiveRegions was not called'
    const liveSelector = '[role="status"], [role="alert"], [role="log"], [aria-live]'
    const holders: Element[] = []
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_ELEMENT)
    for (let node = walker.nextNode(); node !== null; node = walker.nextNode()) {
      const element = node as Element
      if (!(element.textContent ?? '').includes(wanted)) continue
      // Only the innermost elements that hold the whole text.
      if ([...element.children].some((child) => (child.textContent ?? '').includes(wanted))) continue
      holders.push(element)
    }
    if (holders.length === 0) return `"${wanted}" is not in the page`
    const reasons: string[] = []
    for (const holder of holders) {
      const active = document.activeElement
      if (active !== null && active !== document.body) {
        // The focus is on it, or on a control that it labels or describes, or inside the dialog that holds it.
        if (active === holder || active.contains(holder)) return 'focus'
        const named = `${active.getAttribute('aria-labelledby') ?? ''} ${active.getAttribute('aria-describedby') ?? ''}`
        for (const id of named.split(/\s+/).filter(Boolean))
          if (document.getElementById(id)?.contains(holder)) return 'focus'
        const dialog = active.closest('dialog, [role="dialog"], [role="alertdialog"]')
        if (dialog !== null && dialog.contains(holder)) return 'focus'
      }
      const region = holder.closest(liveSelector)
      if (region === null) {
        reasons.push('in no live region')
        continue
      }
      if (region.getAttribute('aria-live') === 'off') {
        reasons.push('in a region whose aria-live is off')
        continue
      }
      let inserted = false
      for (let element: Node | null = region; element !== null; element = element.parentNode)
        if (watch.added.has(element)) inserted = true
      if (inserted) {
        reasons.push(`in a ${region.getAttribute('role') ?? 'live'} region inserted with it`)
        continue
      }
      if (watch.changed.has(region)) {
        reasons.push('in a region whose role changed with it')
        continue
      }
      const role = region.getAttribute('role')
      const live = region.getAttribute('aria-live')
      return role === 'alert' || live === 'assertive' ? 'assertive' : 'polite'
    }
    return reasons.join('; ')
  }, text)
}

/** Waits until the text is said in the given way (see `howSaid`). */
export async function expectSaid(page: Page, text: string, how: Saying | 'focus'): Promise<void> {
  await expect.poll(() => howSaid(page, text), { timeout: 5_000 }).toBe(how)
}
