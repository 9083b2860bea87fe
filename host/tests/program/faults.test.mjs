// Each start-up failure ends the process with its message and status 101,
// writes no window state, and opens no window.
import assert from 'node:assert/strict'
import { existsSync, readdirSync } from 'node:fs'
import path from 'node:path'
import { test } from 'node:test'

import { freshHome, launch, programs, windowsOf } from './harness.mjs'

// Each row: the build, and its standard error line by line (full matches).
const rows = [
  {
    build: 'thread-start',
    stderr: [/^unable to create thread with 8MiB stack: Resource temporarily unavailable \(os error 11\)$/],
  },
  {
    build: 'context-build',
    stderr: [
      /^thread 'qel-create-generated-app-context' panicked: invalid semantic version "0\.1" \(at .+:\d+\)$/,
      /^the generated application context panicked during creation$/,
    ],
  },
  {
    build: 'plugin-setup',
    stderr: [
      /^Qel One could not start: Error \{ message: "plugin window-state failed to set up", cause: Error \{ message: "the state folder cannot be read" \} \}$/,
    ],
  },
  { build: 'no-window', stderr: [/^main window configuration$/] },
  {
    build: 'window-build',
    stderr: [
      /^Failed to setup app: error encountered during setup hook: invalid window label "main window": use letters, digits, '-', '\/', ':' and '_' only$/,
    ],
  },
]

for (const row of rows) {
  test(`${row.build}: its message and status 101`, { timeout: 30000 }, async () => {
    const home = freshHome()
    const app = launch(programs.fault(row.build), home)
    try {
      let windows = 0
      const watch = setInterval(async () => {
        windows = Math.max(windows, (await windowsOf(app.child.pid)).length)
      }, 50)
      const ended = await app.exitWithin(20000)
      clearInterval(watch)
      assert.deepEqual(ended, { code: 101, signal: null }, app.stderr())
      const lines = app
        .stderr()
        .split('\n')
        .filter((line) => line !== '')
      assert.equal(lines.length, row.stderr.length, app.stderr())
      row.stderr.forEach((pattern, i) => assert.match(lines[i], pattern))
      assert.doesNotMatch(app.stderr(), row.build === 'plugin-setup' ? /^$/ : /Qel One could not start/)
      assert.equal(windows, 0, 'no window appeared')
      // Nothing of the window state is written on a failed start.
      assert.equal(existsSync(home.stateFile), false)
      const config = path.join(home.root, 'config')
      assert.deepEqual(existsSync(config) ? readdirSync(config, { recursive: true }) : [], [])
    } finally {
      app.stop()
    }
  })
}
