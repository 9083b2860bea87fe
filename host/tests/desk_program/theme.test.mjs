// The theme chosen in the console's settings reaches the native window: GTK's
// dark variant on the X window and the web view's colour-scheme query both
// follow it, and "System" hands the choice back to the desktop's preference.
import assert from 'node:assert/strict'
import { mkdirSync, writeFileSync } from 'node:fs'
import path from 'node:path'
import { test } from 'node:test'

import { Desk, freshHome, settle } from './desk.mjs'

const limits = { timeout: 90000 }

const seen = `return {
  scheme: matchMedia('(prefers-color-scheme: dark)').matches ? 'dark' : 'light',
  darkClass: document.documentElement.classList.contains('dark'),
  chosen: document.getElementById('console-settings-theme')?.value ?? null,
}`

// The desktop's preference, as GTK reads it from the user's settings file.
function homeWithDesktop(dark) {
  const home = freshHome()
  const folder = path.join(home.env.XDG_CONFIG_HOME, 'gtk-3.0')
  mkdirSync(folder, { recursive: true })
  writeFileSync(path.join(folder, 'settings.ini'), `[Settings]\ngtk-application-prefer-dark-theme=${dark}\n`)
  return home
}

const desktops = [
  {
    desktop: 'light',
    choices: [
      ['dark', 'dark'],
      ['light', 'light'],
      ['system', 'light'],
    ],
  },
  {
    desktop: 'dark',
    choices: [
      ['light', 'light'],
      ['system', 'dark'],
      ['dark', 'dark'],
    ],
  },
]

for (const { desktop, choices } of desktops) {
  test(`on a ${desktop} desktop the Appearance theme choice reaches the window`, limits, async () => {
    const desk = await Desk.open(homeWithDesktop(desktop === 'dark'))
    try {
      // At start the stored choice is "System".
      await settle(
        async () => (await desk.themeVariant()) === (desktop === 'dark' ? 'dark' : null),
        `the window to start ${desktop}`,
      )
      assert.deepEqual(await desk.run(seen), { scheme: desktop, darkClass: desktop === 'dark', chosen: null })

      await desk.click('.console-sidebar-row', 'Settings')
      await desk.click('.console-sidebar-row', 'Appearance')
      await desk.waitForPage(
        `return document.getElementById('console-settings-theme')?.value === 'system'`,
        'the theme select showing System',
      )

      for (const [choice, result] of choices) {
        await desk.clickElement(`#console-settings-theme option[value="${choice}"]`)
        const variant = result === 'dark' ? 'dark' : null
        await settle(
          async () => (await desk.themeVariant()) === variant,
          `the window ${result} after choosing ${choice}`,
        )
        await desk.waitForPage(
          `const s = (() => { ${seen} })(); return s.scheme === ${JSON.stringify(result)}`,
          `the web view's colour scheme ${result} after choosing ${choice}`,
        )
        assert.deepEqual(await desk.run(seen), { scheme: result, darkClass: result === 'dark', chosen: choice })
      }
    } finally {
      await desk.stop()
    }
  })
}
