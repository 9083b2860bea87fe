// Where the keyboard focus is after a key in the real window. WebKitGTK hands
// the focus to the body when a focused control is removed, or disabled for as
// little as one frame, and enabling it again does not give it back; so each
// key here is a real key press on the window, and each step checks the
// element that holds the focus once the page has settled: a control kept
// while its work runs, the successor of a control that went, the heading of
// the page a key opened.
import assert from 'node:assert/strict'
import { test } from 'node:test'

import { Desk, settle, waitFor, xdotool } from './desk.mjs'

const limits = { timeout: 150000 }

// An element's accessible name, as the page scripts below read it: its
// aria-label, else the texts its aria-labelledby names, else its own text
// without what is hidden from assistive technology (a row's avatar initial).
const nameOf = `
  const clean = (text) => (text ?? '').replace(/\\s+/g, ' ').trim();
  const spoken = (node) => node.nodeType === Node.TEXT_NODE ? node.data
    : node.nodeType !== Node.ELEMENT_NODE || node.getAttribute('aria-hidden') === 'true' ? ''
    : [...node.childNodes].map(spoken).join('');
  const nameOf = (e) => clean(e.getAttribute('aria-label')) ||
    (e.getAttribute('aria-labelledby') ?? '').split(/\\s+/).filter(Boolean)
      .map((id) => clean(spoken(document.getElementById(id) ?? document.createTextNode('')))).join(' ') ||
    clean(spoken(e)).slice(0, 80);
`

// The focused element as { tag, name, usable }: usable when it can keep the
// focus (in the page, shown, not hidden, inert or disabled). The body reads as
// tag "body".
const focusNow = `
  ${nameOf}
  const active = document.activeElement;
  if (active === null || active === document.body) return { tag: 'body', name: '', usable: false };
  const usable = active.isConnected && active.closest('[hidden], [inert]') === null
    && !active.matches(':disabled') && active.getClientRects().length > 0;
  return { tag: active.tagName.toLowerCase(), name: nameOf(active), usable };
`

// Puts the focus on the one shown element that the selector matches and, when
// a name is given, whose accessible name is that name.
const focusElement = `
  ${nameOf}
  const [selector, name] = arguments;
  const shown = (e) => e.getClientRects().length > 0 && e.closest('[hidden], [inert]') === null;
  const found = [...document.querySelectorAll(selector)].filter((e) => shown(e) && (name === null || nameOf(e) === name));
  if (found.length !== 1) return false;
  found[0].focus();
  return document.activeElement === found[0];
`

// The accessible name of the one element the selector matches, or null.
const nameAt = `
  ${nameOf}
  const found = document.querySelectorAll(arguments[0]);
  return found.length === 1 ? nameOf(found[0]) || null : null;
`

// Two animation frames of the page: what a key started has been drawn.
const twoFrames = `
  const done = arguments[arguments.length - 1];
  requestAnimationFrame(() => requestAnimationFrame(() => done(true)));
`

const describe = (focus) => `${focus.tag} "${focus.name}"${focus.usable ? '' : ' (cannot keep the focus)'}`
const matches = (focus, want) => focus.usable && focus.tag === want.tag && focus.name === want.name

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms))

// The keys of one test and what each step found. A step whose focus is wrong
// is noted and the test goes on (the next step puts the focus where it starts
// from itself), so that one run shows every step that fails; `verdict` fails
// the test with all of them.
class Keys {
  constructor(desk) {
    this.desk = desk
    this.faults = []
  }

  focus() {
    return this.desk.run(focusNow)
  }

  name(selector) {
    return settle(() => this.desk.run(nameAt, [selector]), `one ${selector} with a name`)
  }

  // Focuses an element from script, as the step before a key: the key itself
  // is what the test is about.
  async put(selector, name = null) {
    await settle(() => this.desk.run(focusElement, [selector, name]), `the focus on ${selector} "${name ?? ''}"`)
  }

  // A real key press on the window, as the X server delivers it. The window
  // is activated first, so that the key reaches the web view.
  async press(key) {
    await this.desk.activate()
    await xdotool('key', '--clearmodifiers', key)
  }

  // Waits until the focus is on the expected element (its tag and accessible
  // name), then holds the page to the same focus while it settles:
  // two animation frames and a stretch of repeated reads. A busy state that
  // ends, or a late answer, must not take it away.
  async expect(tag, name, after) {
    const want = { tag, name }
    let last = { tag: 'nothing read', name: '', usable: false }
    try {
      await waitFor(
        async () => {
          last = await this.focus()
          return matches(last, want)
        },
        10000,
        'the focus',
      )
    } catch {
      this.faults.push(`after ${after} the focus is on ${describe(last)}, not ${tag} "${name}"`)
      return false
    }
    await this.desk.session('POST', '/execute/async', { script: twoFrames, args: [] })
    const start = Date.now()
    while (Date.now() - start < 600) {
      last = await this.focus()
      if (!matches(last, want)) {
        this.faults.push(`after ${after} the focus moved on to ${describe(last)} while the page settled`)
        return false
      }
      await sleep(50)
    }
    return true
  }

  verdict() {
    if (this.faults.length > 0)
      assert.fail(`${this.faults.length} steps left the focus astray:\n${this.faults.join('\n')}`)
  }
}

// The newest of the preview's sample inquiries: its row's open button, and
// the subject its case shows as the page's heading.
const newest = { row: 'tr[data-key="demo-0"] .ops-open', subject: '[Products] Qel One support · Qel-DEMO0' }

test(
  'Support by keyboard: the page keys land on the headings, the status save keeps the focus, Back to Support returns to the row',
  limits,
  async () => {
    const desk = await Desk.open()
    const keys = new Keys(desk)
    try {
      await desk.waitForPage(
        `return [...document.querySelectorAll('button')].some((b) => b.textContent.trim() === 'Open Support')`,
        'the overview with Open Support',
      )
      // A page change: the overview's button goes with its page.
      await keys.put('button', 'Open Support')
      await keys.press('Return')
      await keys.expect('h1', 'Support', 'Enter on "Open Support"')

      // A page change: the case replaces the inbox.
      const row = await keys.name(newest.row)
      await keys.put(newest.row)
      await keys.press('Return')
      await keys.expect('h1', newest.subject, `Enter on the inquiry's row "${row}"`)

      // A busy control: the save is refused while it runs and after it (the
      // status is the saved one), and it keeps the focus all along.
      await keys.put('button', 'Inquiry status')
      await keys.press('Return')
      await keys.expect('button', 'Inquiry status', 'Enter on the "Inquiry status" tool')
      await keys.put('.support-status-editor .support-select-trigger')
      await keys.press('Down')
      await keys.expect('button', 'Open', 'Down on the status select')
      await keys.press('Down')
      await keys.press('Return')
      await keys.expect('button', 'Inquiry status In progress', 'choosing "In progress"')
      await keys.press('Tab')
      await keys.expect('button', 'Save inquiry status', 'Tab from the status select')
      await keys.press('Return')
      await keys.expect('button', 'Save inquiry status', 'Enter on "Save inquiry status"')
      await desk.waitForPage(
        `return document.querySelector('.support-conversation-heading .support-status')?.textContent.trim() === 'In progress'`,
        'the case to show the saved status',
      )
      await keys.expect('button', 'Save inquiry status', 'the saved status coming back')

      // A page change back: the inbox shows again with the row of the case.
      await keys.put('button', 'Back to Support')
      await keys.press('Return')
      await keys.expect('button', row, 'Enter on "Back to Support"')
      keys.verdict()
    } finally {
      await desk.stop()
    }
  },
)

test(
  'the palette by keyboard: Escape returns to its origin, a command that replaces the page lands on its heading',
  limits,
  async () => {
    const desk = await Desk.open()
    const keys = new Keys(desk)
    try {
      await keys.put('button', 'Refresh')
      await keys.press('ctrl+k')
      await keys.expect('input', 'Find a command', 'Ctrl+K on the overview')
      await keys.press('Escape')
      await keys.expect('button', 'Refresh', 'Escape in the palette')

      // The command replaces the overview, and "Refresh" with it.
      await keys.put('button', 'Refresh')
      await keys.press('ctrl+k')
      await keys.expect('input', 'Find a command', 'Ctrl+K on the overview again')
      await xdotool('type', '--delay', 15, 'open support')
      await desk.waitForPage(
        `return document.querySelectorAll('dialog.console-palette [data-command]').length === 1`,
        'the one command "Open Support"',
      )
      await keys.press('Return')
      await keys.expect('h1', 'Support', 'Enter on the palette\'s "Open Support"')

      // Settings replace the workspace's page, and "Back to workspace" brings it back.
      await keys.put('.console-sidebar-row', 'Settings')
      await keys.press('Return')
      await keys.expect('h1', 'Account', 'Enter on "Settings"')
      await keys.put('button', 'Back to workspace')
      await keys.press('Return')
      await keys.expect('h1', 'Support', 'Enter on "Back to workspace"')
      keys.verdict()
    } finally {
      await desk.stop()
    }
  },
)

test('Settings by keyboard: "Check connection" keeps the focus while it checks and after', limits, async () => {
  const desk = await Desk.open()
  const keys = new Keys(desk)
  try {
    await desk.click('.console-sidebar-row', 'Settings')
    await desk.click('.console-sidebar-row', 'Connection')
    await desk.waitForPage(
      `return document.querySelector('.console-settings-main')?.textContent.includes('Verified') === true`,
      'the connection verified',
    )
    await keys.put('button', 'Check connection')
    await keys.press('Return')
    await keys.expect('button', 'Check connection', 'Enter on "Check connection"')
    // Again with Space, the other key that presses a button.
    await keys.put('button', 'Check connection')
    await keys.press('space')
    await keys.expect('button', 'Check connection', 'Space on "Check connection"')
    await desk.waitForPage(
      `return document.querySelector('.console-settings-main')?.textContent.includes('Verified') === true`,
      'the connection verified again',
    )
    keys.verdict()
  } finally {
    await desk.stop()
  }
})

test(
  'Staff by keyboard: a control that goes hands the focus to its counterpart, its opener or the control that asked',
  limits,
  async () => {
    const desk = await Desk.open()
    const keys = new Keys(desk)
    try {
      await desk.click('.console-sidebar-row', 'Staff (Not available yet)')
      await desk.waitForPage(
        `return [...document.querySelectorAll('button')].some((b) => b.textContent.trim() === 'Preview example')`,
        'the empty Staff page',
      )

      // "Clear local data" gives way to its question, and the question goes with
      // Cancel: the control that asked takes the focus back.
      await keys.put('button[aria-label="Local data"]')
      await keys.press('Return')
      await keys.expect('aside', 'Local data', 'Enter on "Local data"')
      await keys.put('label.ops-check input[type="checkbox"]')
      await keys.press('space')
      await desk.waitForPage(
        `return document.querySelector('label.ops-check input[type="checkbox"]')?.checked === true`,
        'the figures saved on this device',
      )
      await keys.put('aside button', 'Clear local data')
      await keys.press('Return')
      // The question stands in the button's place and takes the focus on its first choice.
      await keys.expect('button', 'Remove data', 'Enter on "Clear local data"')
      await keys.put('aside button', 'Cancel')
      await keys.press('Return')
      await keys.expect('button', 'Clear local data', 'Enter on "Cancel" of the clearing question')
      await keys.put('aside button', 'Close panel')
      await keys.press('Return')
      await keys.expect('button', 'Local data', 'Enter on "Close panel" of the Local data panel')

      // "Preview example" goes with the empty page: "Exit example" takes the focus.
      await keys.put('button', 'Preview example')
      await keys.press('Return')
      await keys.expect('button', 'Exit example', 'Enter on "Preview example"')

      // A row's panel closed by its own button gives the focus back to the row that opened it.
      const row = await keys.name('tbody tr:first-child .ops-open')
      await keys.put('tbody tr:first-child .ops-open')
      await keys.press('Return')
      await keys.expect('aside', 'Staff member', `Enter on the row "${row}"`)
      await keys.put('aside button', 'Close panel')
      await keys.press('Return')
      await keys.expect('button', row, 'Enter on "Close panel" of the row panel')

      // "Exit example" goes with the example: "Preview example" takes the focus.
      await keys.put('button', 'Exit example')
      await keys.press('Return')
      await keys.expect('button', 'Preview example', 'Enter on "Exit example"')
      keys.verdict()
    } finally {
      await desk.stop()
    }
  },
)
