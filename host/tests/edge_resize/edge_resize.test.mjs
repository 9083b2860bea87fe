// The frameless window under a window manager, resized by the real pointer on
// its edges: the edges show resize cursors and take the press, while the page
// keeps its own cursor and presses everywhere else.
import assert from 'node:assert/strict'
import { execFile } from 'node:child_process'
import path from 'node:path'
import { after, before, describe, test } from 'node:test'
import { promisify } from 'node:util'

import { freshHome, geometry, launchDriven, pointerTo, waitFor, xdotool, xprop } from '../program/harness.mjs'

const run = promisify(execFile)
const limits = { timeout: 90000 }
const cursorTool = path.join(process.env.QEL_BUILD_DIR, 'tests/edge_resize/qel-x-cursor-name')

async function cursorName() {
  const { stdout } = await run(cursorTool)
  return stdout.trim()
}

// The cursor over a point of the screen, once the program has answered the move.
async function cursorAt(x, y, expected) {
  await pointerTo(x, y)
  let seen
  try {
    await waitFor(async () => (seen = await cursorName()) === expected, 5000, `cursor ${expected}`)
  } catch {
    assert.fail(`cursor at ${x},${y} is "${seen}", not "${expected}"`)
  }
}

const sameRect = (a, b) => a.x === b.x && a.y === b.y && a.width === b.width && a.height === b.height

// Presses at `from`, moves the pointer by (dx, dy) and lets go, then waits for
// the window to become `expected`. The window manager takes the pointer only
// once the host's request has reached it, so the pointer is nudged until the
// window follows.
async function drag(wid, from, dx, dy, expected) {
  const start = await geometry(wid)
  const to = { x: from.x + dx, y: from.y + dy }
  await pointerTo(from.x, from.y)
  await xdotool('mousedown', 1)
  try {
    let nudge = 0
    await waitFor(
      async () => {
        nudge = 1 - nudge
        await pointerTo(to.x + nudge, to.y)
        return !sameRect(await geometry(wid), start)
      },
      10000,
      'the window to follow the pointer',
    )
    await pointerTo(to.x, to.y)
    let now
    try {
      await waitFor(async () => sameRect((now = await geometry(wid)), expected), 5000, 'the new size')
    } catch {
      assert.deepEqual(now, expected, `after dragging ${from.x},${from.y} by ${dx},${dy}`)
    }
  } finally {
    await xdotool('mouseup', 1)
  }
  // Let go: the window keeps its size.
  assert.deepEqual(await geometry(wid), expected)
}

// The presses the page has seen, in its own coordinates.
const presses = (page) => page.run('return window.__presses')

describe('the window resized from its edges', () => {
  let page
  let start
  before(async () => {
    page = await launchDriven(freshHome())
    await waitFor(async () => (await page.run('return document.body.dataset.ready')) === 'true', 15000, 'the page')
    // Resizing needs the window manager: wait until it manages the window.
    await waitFor(
      async () => /window state:\s+Normal/.test(await xprop(page.wid, 'WM_STATE')),
      15000,
      'the window manager to manage the window',
    )
    // The page's own cursor and a record of the presses that reach it.
    await page.run(`
      document.documentElement.style.cursor = 'text';
      window.__presses = [];
      window.addEventListener('mousedown', (e) => window.__presses.push([e.clientX, e.clientY, e.button]), true);
      window.addEventListener('contextmenu', (e) => e.preventDefault());
    `)
    start = await geometry(page.wid)
    assert.equal(start.width, 1280)
    assert.equal(start.height, 850)
  })
  after(async () => {
    await page?.detach()
    page?.app.stop()
  })

  test('each edge and corner shows its resize cursor; inside, the page keeps its own', limits, async () => {
    const { x, y, width: w, height: h } = start
    const points = [
      [x + w / 2, y, 'n-resize'],
      [x + w - 1, y, 'ne-resize'],
      [x + w - 3, y + h / 2, 'e-resize'],
      [x + w - 1, y + h - 10, 'se-resize'],
      [x + w / 2, y + h - 1, 's-resize'],
      [x + 10, y + h - 2, 'sw-resize'],
      [x + 4, y + h / 2, 'w-resize'],
      [x + 2, y + 12, 'nw-resize'],
      // Just inside each band the page's cursor shows again.
      [x + w / 2, y + 5, 'text'],
      [x + w - 6, y + h / 2, 'text'],
      [x + w / 2, y + h - 6, 'text'],
      [x + 5, y + h / 2, 'text'],
    ]
    for (const [px, py, cursor] of points) {
      // From inside to the point, so that each shape is a change.
      await cursorAt(x + w / 2, y + h / 2, 'text')
      await cursorAt(px, py, cursor)
    }
  })

  test('a press inside the band reaches the page; a press on an edge does not', limits, async () => {
    const { x, y, width: w } = start
    const before = (await presses(page)).length
    await pointerTo(x + w - 6, y + 300)
    await xdotool('click', 1)
    await waitFor(async () => (await presses(page)).length === before + 1, 5000, 'the page to see the press')
    assert.deepEqual((await presses(page)).at(-1), [w - 6, 300, 0])
    // The right button on an edge is the page's too.
    await pointerTo(x + w - 2, y + 500)
    await xdotool('click', 3)
    await waitFor(async () => (await presses(page)).length === before + 2, 5000, 'the page to see the right button')
    assert.deepEqual((await presses(page)).at(-1), [w - 2, 500, 2])
    assert.deepEqual(await geometry(page.wid), start)
  })

  test('dragging the right edge and the corners resizes the window, down to 960 x 640', limits, async () => {
    const wid = page.wid
    const before = (await presses(page)).length
    const { x, y, width, height } = start

    // The right edge: only the width changes.
    await drag(wid, { x: x + width - 2, y: y + 400 }, -200, 30, { x, y, width: width - 200, height })
    // The bottom-right corner: both.
    await drag(wid, { x: x + width - 200 - 1, y: y + height - 1 }, 100, -120, {
      x,
      y,
      width: width - 100,
      height: height - 120,
    })
    // The top-left corner: the far corner stays where it was.
    await drag(wid, { x: x + 1, y: y + 1 }, 60, 40, { x: x + 60, y: y + 40, width: width - 160, height: height - 160 })
    // Far past the minimum: it stops at 960 x 640, the top-left corner in place.
    const now = await geometry(wid)
    await drag(wid, { x: now.x + now.width - 1, y: now.y + now.height - 1 }, -700, -500, {
      x: now.x,
      y: now.y,
      width: 960,
      height: 640,
    })
    // And back out from the bottom edge, which leaves the width alone.
    await drag(wid, { x: now.x + 480, y: now.y + 640 - 1 }, 40, 150, { x: now.x, y: now.y, width: 960, height: 790 })

    // None of the edges' presses reached the page.
    assert.equal((await presses(page)).length, before)
  })

  test("a maximised window has no edges: its border is the page's", limits, async () => {
    assert.deepEqual(await page.invoke('plugin:window|toggle_maximize', { label: 'main' }), { value: null })
    await waitFor(
      async () => sameRect(await geometry(page.wid), { x: 0, y: 0, width: 1920, height: 1080 }),
      10000,
      'the window to fill the screen',
    )
    await cursorAt(960, 540, 'text')
    await cursorAt(1919, 540, 'text')
    await cursorAt(960, 0, 'text')
    const before = (await presses(page)).length
    await xdotool('click', 1)
    await waitFor(async () => (await presses(page)).length === before + 1, 5000, 'the page to see the press')
    assert.deepEqual((await presses(page)).at(-1), [960, 0, 0])

    // Restored, the edges are back.
    assert.deepEqual(await page.invoke('plugin:window|toggle_maximize', { label: 'main' }), { value: null })
    await waitFor(async () => (await geometry(page.wid)).width < 1920, 10000, 'the window to be restored')
    const restored = await geometry(page.wid)
    await cursorAt(restored.x + restored.width / 2, restored.y + restored.height / 2, 'text')
    await cursorAt(restored.x + restored.width - 2, restored.y + restored.height / 2, 'e-resize')
  })
})
