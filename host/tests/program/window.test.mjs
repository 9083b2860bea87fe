// The shipped program under X with a window manager: its window, and how it ends.
import assert from 'node:assert/strict'
import { existsSync, realpathSync } from 'node:fs'
import path from 'node:path'
import { test } from 'node:test'

import {
  closeRequest,
  coloursIn,
  freshHome,
  geometry,
  launch,
  programs,
  waitFor,
  waitForWindow,
  webProcessEnvironments,
  webProcessMaps,
  windowsOf,
  xdotool,
  xprop,
} from './harness.mjs'

test(
  'opens one frameless 1280x850 window with the console drawn; a window-manager close ends it with 0',
  { timeout: 60000 },
  async () => {
    const home = freshHome()
    const app = launch(programs.shipped, home)
    try {
      const wid = await waitForWindow(app.child.pid)
      assert.equal(await xprop(wid, 'WM_NAME'), 'WM_NAME(STRING) = "Qel One"')
      // No frame: the window asks for no decorations and the window manager adds none.
      assert.match(await xprop(wid, '_MOTIF_WM_HINTS'), /= 0x2, 0x0,/)
      assert.match(await xprop(wid, '_NET_FRAME_EXTENTS'), /= 0, 0, 0, 0$/)
      const rect = await geometry(wid)
      assert.equal(rect.width, 1280)
      assert.equal(rect.height, 850)
      // The minimum size reaches the window manager.
      assert.match(await xprop(wid, 'WM_NORMAL_HINTS'), /minimum size: 960 by 640/)
      // Drawn: a blank or unpainted window would be one colour.
      await waitFor(async () => (await coloursIn(rect)) >= 8, 15000, 'the console to be drawn')
      assert.deepEqual(await windowsOf(app.child.pid), [wid])
      // The web view keeps its data in the folder named by the identifier.
      await waitFor(() => existsSync(home.dataFolder), 5000, 'the web view data folder')

      await closeRequest(wid)
      const ended = await app.exitWithin(10000)
      assert.deepEqual(ended, { code: 0, signal: null }, app.stderr())
    } finally {
      app.stop()
    }
  },
)

test('the web process loads the module from the folder beside the program', { timeout: 60000 }, async () => {
  const app = launch(programs.shipped, freshHome())
  try {
    const wid = await waitForWindow(app.child.pid)
    // Once the console is drawn its web process has started, and loaded its modules first.
    const rect = await geometry(wid)
    await waitFor(async () => (await coloursIn(rect)) >= 8, 15000, 'the console to be drawn')
    // Without it the web process keeps every form the console ever showed.
    const module = path.join(realpathSync(path.dirname(programs.shipped)), 'web-process', 'libqel-web-process.so')
    const maps = await webProcessMaps(app.child.pid)
    assert.ok(
      maps.some((map) => map.includes(module)),
      `${module} is not loaded`,
    )
  } finally {
    app.stop()
  }
})

// JavaScriptCore's option reaches the web process (full collections only); a value
// the user set stays. No value given is no variable at all.
for (const [userValue, seen] of [
  [undefined, '0'],
  ['1', '1'],
]) {
  test(
    `the web process starts with JSC_useGenerationalGC=${seen} when the user gave ${userValue ?? 'none'}`,
    { timeout: 60000 },
    async () => {
      const app = launch(programs.shipped, freshHome(), { JSC_useGenerationalGC: userValue })
      try {
        await waitForWindow(app.child.pid)
        const environments = await webProcessEnvironments(app.child.pid)
        assert.deepEqual(
          environments.map((environment) => environment.JSC_useGenerationalGC),
          environments.map(() => seen),
        )
      } finally {
        app.stop()
      }
    },
  )
}

test('the close keys end the program with 0', { timeout: 60000 }, async () => {
  const home = freshHome()
  const app = launch(programs.shipped, home)
  try {
    const wid = await waitForWindow(app.child.pid)
    await xdotool('windowactivate', '--sync', wid)
    // The keys go to the window that has the input focus, which follows the activation.
    await waitFor(async () => Number(await xdotool('getwindowfocus')) === Number(wid), 5000, 'the input focus')
    await xdotool('key', 'alt+F4')
    const ended = await app.exitWithin(10000)
    assert.deepEqual(ended, { code: 0, signal: null }, app.stderr())
    // An orderly end: the window state was written.
    assert.equal(home.readState()?.main?.width, 1280)
  } finally {
    app.stop()
  }
})
