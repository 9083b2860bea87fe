// The console's questions in the real program come in the program's own
// dialog: a window titled like the main window, modal for it, with the page's
// text as plain text, Cancel first; Escape keeps the page where it is, OK lets
// it go on. The dialog is read from outside, from the X server and from the
// accessibility tree; the page is driven through WebDriver only while no
// dialog is open (the page's script waits for the answer meanwhile).
import assert from 'node:assert/strict'
import { execFile } from 'node:child_process'
import path from 'node:path'
import { test } from 'node:test'
import { promisify } from 'node:util'

import { Desk, freshHome, reply, replyText, unsentReply, waitFor, xdotool } from '../desk_program/desk.mjs'
import { windowsOf, xprop } from '../program/harness.mjs'

const run = promisify(execFile)
const buildDir = process.env.QEL_BUILD_DIR
// The drivable build that keeps the program's own dialogs.
const program = path.join(buildDir, 'tests/dialogs/qel-console-dialogs')
const readDialogs = path.join(buildDir, 'tests/dialogs/qel-a11y-dialogs')
// The dialogs are read through the accessibility bus of this run's session bus.
process.env.NO_AT_BRIDGE = '0'

const limits = { timeout: 150000 }
const question = 'Discard this unsent reply?'

// The dialogs the program shows, as the accessibility tree has them.
async function shownDialogs(desk) {
  const { stdout } = await run(readDialogs, [String(desk.app.child.pid)])
  return JSON.parse(stdout)
}

// Waits for the one dialog: its X window, once the window manager has made it
// the active window and one of its buttons has the keyboard focus.
async function openedDialog(desk, what) {
  const wid = await waitFor(
    async () => {
      const others = (await windowsOf(desk.app.child.pid)).filter((w) => w !== desk.wid)
      return others.length === 1 ? others[0] : null
    },
    15000,
    `the dialog for ${what}`,
  )
  const dialog = await waitFor(
    async () => {
      const [shown, more] = await shownDialogs(desk)
      if (!shown || more) return null
      return shown.buttons.some((b) => b.focused) ? shown : null
    },
    15000,
    `the dialog for ${what} with the focus`,
  )
  await waitFor(
    async () => Number(await xdotool('getactivewindow')) === Number(wid),
    10000,
    `the dialog for ${what} to be the active window`,
  )
  return { wid, ...dialog }
}

async function closedDialog(desk, wid) {
  await waitFor(async () => !(await windowsOf(desk.app.child.pid)).includes(wid), 10000, 'the dialog to go')
  await waitFor(async () => (await shownDialogs(desk)).length === 0, 10000, 'the dialog to leave the tree')
}

const focusedButton = (dialog) => dialog.buttons.find((b) => b.focused)?.name

// What the X server says of the dialog's window.
async function windowFacts(wid) {
  const name = (property) => /= "(.*)"$/.exec(text[property])?.[1]
  const text = {
    WM_NAME: await xprop(wid, 'WM_NAME'),
    _NET_WM_NAME: await xprop(wid, '_NET_WM_NAME'),
    WM_TRANSIENT_FOR: await xprop(wid, 'WM_TRANSIENT_FOR'),
    _NET_WM_STATE: await xprop(wid, '_NET_WM_STATE'),
  }
  const owner = /window id # (0x[0-9a-f]+)/.exec(text.WM_TRANSIENT_FOR)?.[1]
  return {
    wmName: name('WM_NAME'),
    netWmName: name('_NET_WM_NAME'),
    transientFor: owner === undefined ? null : Number(owner),
    modal: text._NET_WM_STATE.includes('_NET_WM_STATE_MODAL'),
  }
}

test(
  "the unsent reply is asked about in the program's dialog; Escape keeps the case, OK lets the view go back",
  limits,
  async () => {
    const desk = await Desk.open(freshHome(), program)
    try {
      await unsentReply(desk)

      await desk.click('button', 'Previous view')
      let dialog = await openedDialog(desk, 'Previous view')
      assert.deepEqual(await windowFacts(dialog.wid), {
        wmName: 'Qel One',
        netWmName: 'Qel One',
        transientFor: Number(desk.wid),
        modal: true,
      })
      assert.ok(dialog.labels.includes(question), JSON.stringify(dialog.labels))
      assert.deepEqual(
        dialog.buttons.map((b) => b.name),
        ['Cancel', 'OK'],
      )
      assert.equal(focusedButton(dialog), 'Cancel')
      await xdotool('key', 'Escape')
      await closedDialog(desk, dialog.wid)
      assert.equal(await desk.run(replyText), reply, 'the case and its reply after Escape')

      // Enter on the focused Cancel declines as well.
      await desk.click('button', 'Previous view')
      dialog = await openedDialog(desk, 'Previous view again')
      await xdotool('key', 'Return')
      await closedDialog(desk, dialog.wid)
      assert.equal(await desk.run(replyText), reply, 'the case and its reply after Enter on Cancel')

      await desk.click('button', 'Previous view')
      dialog = await openedDialog(desk, 'Previous view a third time')
      await xdotool('key', 'Tab')
      dialog = await waitFor(
        async () => {
          const [shown] = await shownDialogs(desk)
          return shown && focusedButton(shown) === 'OK' ? { ...dialog, ...shown } : null
        },
        10000,
        'OK to take the focus',
      )
      await xdotool('key', 'Return')
      await closedDialog(desk, dialog.wid)
      await desk.waitForPage(
        `return document.querySelector('textarea[aria-label="Reply message"]') === null
      && document.querySelector('tbody tr:first-child .ops-open') !== null`,
        'the inbox list after OK',
      )
      assert.ok(desk.running())
    } finally {
      await desk.stop()
    }
  },
)

test(
  'a message with markup, format directives and line breaks is shown as the page wrote it; an alert has OK alone',
  limits,
  async () => {
    const desk = await Desk.open(freshHome(), program)
    try {
      const message = '<b>bold</b> &amp; <i>%s</i>\nsecond line'
      // Asked from a timer: the script itself must end before the dialog holds the page.
      await desk.run(`setTimeout(() => { window.__answer = confirm(arguments[0]); }, 0); return true;`, [message])
      let dialog = await openedDialog(desk, 'the confirmation with markup')
      assert.ok(dialog.labels.includes(message), JSON.stringify(dialog.labels))
      await xdotool('key', 'Tab')
      await waitFor(
        async () => focusedButton((await shownDialogs(desk))[0] ?? { buttons: [] }) === 'OK',
        10000,
        'OK to take the focus',
      )
      await xdotool('key', 'Return')
      await closedDialog(desk, dialog.wid)
      assert.equal(await desk.run('return window.__answer'), true)

      await desk.run(`setTimeout(() => { alert('Saved.'); window.__alerted = true; }, 0); return true;`)
      dialog = await openedDialog(desk, 'the alert')
      assert.deepEqual((await windowFacts(dialog.wid)).wmName, 'Qel One')
      assert.ok(dialog.labels.includes('Saved.'), JSON.stringify(dialog.labels))
      assert.deepEqual(
        dialog.buttons.map((b) => b.name),
        ['OK'],
      )
      await xdotool('key', 'Return')
      await closedDialog(desk, dialog.wid)
      assert.equal(await desk.run('return window.__alerted === true'), true)
    } finally {
      await desk.stop()
    }
  },
)

test(
  "closing the window with an unsent reply asks in the program's dialog; OK ends the program with 0",
  limits,
  async () => {
    const desk = await Desk.open(freshHome(), program)
    try {
      await unsentReply(desk)
      await desk.click('button', 'Close window')
      let dialog = await openedDialog(desk, 'Close window')
      assert.ok(dialog.labels.includes(question), JSON.stringify(dialog.labels))
      await xdotool('key', 'Escape')
      await closedDialog(desk, dialog.wid)
      assert.equal(await desk.run(replyText), reply, 'the reply after Escape')
      assert.ok(desk.running())

      await desk.click('button', 'Close window')
      dialog = await openedDialog(desk, 'Close window again')
      await xdotool('key', 'Tab')
      await waitFor(
        async () => focusedButton((await shownDialogs(desk))[0] ?? { buttons: [] }) === 'OK',
        10000,
        'OK to take the focus',
      )
      await xdotool('key', 'Return')
      assert.deepEqual(await desk.ended(15000), { code: 0, signal: null }, desk.app.stderr())
    } finally {
      await desk.stop()
    }
  },
)
