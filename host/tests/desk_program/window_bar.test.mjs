// The window bar's own buttons, pressed with the real pointer, act on the
// native window, and the bar follows the window's state.
import assert from 'node:assert/strict'
import { existsSync } from 'node:fs'
import { test } from 'node:test'

import { Desk, savedMain, settle } from './desk.mjs'

const limits = { timeout: 90000 }
const screen = { x: 0, y: 0, width: 1920, height: 1080 }
const same = (a, b) => JSON.stringify(a) === JSON.stringify(b)

const maximizeLabel = `
  const button = document.querySelector('.console-window-controls button:nth-child(2)');
  return [button.getAttribute('aria-label'), button.title];
`

test('Minimize hides the window and it comes back as it was', limits, async () => {
  const desk = await Desk.open()
  try {
    const start = await desk.geometry()
    await desk.click('button', 'Minimize window')
    await settle(async () => (await desk.states()).hidden, 'the window to be minimised')
    assert.equal((await desk.states()).maximized, false)

    await desk.activate()
    await settle(async () => !(await desk.states()).hidden, 'the window to be shown again')
    assert.deepEqual(await desk.geometry(), start)
    assert.ok(desk.running())
  } finally {
    await desk.stop()
  }
})

test(
  'Maximize fills the screen, the button turns into Restore, and Restore brings the window back',
  limits,
  async () => {
    const desk = await Desk.open()
    try {
      const start = await desk.geometry()
      assert.deepEqual(await desk.run(maximizeLabel), ['Maximize window', 'Maximize'])

      await desk.click('button', 'Maximize window')
      await settle(async () => (await desk.states()).maximized, 'the window to be maximised')
      await settle(async () => same(await desk.geometry(), screen), 'the window to fill the screen')
      await desk.waitForPage(
        `return document.querySelector('[aria-label="Restore window"]') !== null`,
        'the Restore window button',
      )
      assert.deepEqual(await desk.run(maximizeLabel), ['Restore window', 'Restore'])

      await desk.click('button', 'Restore window')
      await settle(async () => !(await desk.states()).maximized, 'the window to be restored')
      await settle(async () => same(await desk.geometry(), start), 'the window at its old place and size')
      await desk.waitForPage(
        `return document.querySelector('[aria-label="Maximize window"]') !== null`,
        'the Maximize window button',
      )
      assert.deepEqual(await desk.run(maximizeLabel), ['Maximize window', 'Maximize'])
    } finally {
      await desk.stop()
    }
  },
)

test('Close with nothing unsent ends the program with status 0 after writing the window state', limits, async () => {
  const desk = await Desk.open()
  try {
    const last = await desk.geometry()
    assert.equal(existsSync(desk.home.stateFile), false, 'nothing is written before the exit')

    await desk.click('button', 'Close window')
    assert.deepEqual(await desk.ended(15000), { code: 0, signal: null }, desk.app.stderr())
    const main = savedMain(desk.home)
    assert.deepEqual(
      [main.width, main.height, main.x, main.y, main.maximized, main.visible, main.decorated, main.fullscreen],
      [last.width, last.height, last.x, last.y, false, true, true, false],
    )
  } finally {
    await desk.stop()
  }
})
