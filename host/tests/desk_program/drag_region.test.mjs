// The window bar's drag region under the real pointer: a press and drag moves
// the native window, a double click maximises and restores it, and the bar's
// other parts do not move it.
import assert from 'node:assert/strict'
import { test } from 'node:test'

import { Desk, doubleClick, dragWindow, settle } from './desk.mjs'

const doubleClickAt = (point) => doubleClick(point.x, point.y)

const limits = { timeout: 90000 }
const screen = { x: 0, y: 0, width: 1920, height: 1080 }
const same = (a, b) => JSON.stringify(a) === JSON.stringify(b)

// A point of the drag region, `along` pixels right of its centre. Presses in
// quick succession at one place of the page would count as a double click.
async function dragPoint(desk, along = 0) {
  const centre = await desk.pointAt('.console-window-drag')
  return { x: centre.x + along, y: centre.y }
}

test(
  "dragging the drag region moves the window by the pointer's way; dragging the title does not",
  limits,
  async () => {
    const desk = await Desk.open()
    try {
      const start = await desk.geometry()
      // The product label sits in the bar but is not the drag region.
      await dragWindow(desk.wid, await desk.pointAt('.console-window-title'), 150, 90, { moves: false })
      await dragWindow(desk.wid, await dragPoint(desk, -150), -120, 70, { moves: true })
      // Had the first press moved the window, the second would have ended elsewhere.
      const moved = await desk.geometry()
      assert.deepEqual(moved, { ...start, x: start.x - 120, y: start.y + 70 })
      assert.equal((await desk.states()).maximized, false)

      await dragWindow(desk.wid, await dragPoint(desk, 150), 200, -40, { moves: true })
      assert.deepEqual(await desk.geometry(), { ...start, x: start.x + 80, y: start.y + 30 })
    } finally {
      await desk.stop()
    }
  },
)

test('a double click on the drag region maximises the window and another restores it', limits, async () => {
  const desk = await Desk.open()
  try {
    const start = await desk.geometry()
    await doubleClickAt(await dragPoint(desk))
    await settle(async () => (await desk.states()).maximized, 'the window to be maximised')
    await settle(async () => same(await desk.geometry(), screen), 'the window to fill the screen')
    await desk.waitForPage(
      `return document.querySelector('[aria-label="Restore window"]') !== null`,
      'the bar to show Restore window',
    )

    // The bar's drag region now lies elsewhere on the screen.
    await doubleClickAt(await dragPoint(desk))
    await settle(async () => !(await desk.states()).maximized, 'the window to be restored')
    await settle(async () => same(await desk.geometry(), start), 'the window back at its place and size')
    await desk.waitForPage(
      `return document.querySelector('[aria-label="Maximize window"]') !== null`,
      'the bar to show Maximize window',
    )
  } finally {
    await desk.stop()
  }
})
