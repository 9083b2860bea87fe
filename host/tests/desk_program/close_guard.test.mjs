// Closing the window while the support inquiry has an unsent reply: every kind
// of close request asks first; declining keeps the window and the reply,
// accepting ends the program with status 0 after the window state is written.
import assert from 'node:assert/strict'
import { existsSync } from 'node:fs'
import { test } from 'node:test'

import { closeRequest, Desk, reply, replyText, savedMain, unsentReply, xdotool } from './desk.mjs'

const limits = { timeout: 120000 }
const question = 'Discard this unsent reply?'

const requests = {
  'the Close window button': (desk) => desk.click('button', 'Close window'),
  "the window manager's close": (desk) => closeRequest(desk.wid),
  'the close keys': async (desk) => {
    await desk.activate()
    await xdotool('key', 'alt+F4')
  },
}

// Asks for a close and declines the question: the window, the process and
// the reply stay, and nothing is written yet.
async function declinedClose(desk, how) {
  const before = await desk.geometry()
  await requests[how](desk)
  assert.equal(await desk.waitForAlert(`the question after ${how}`), question)
  await desk.dismissAlert()
  assert.equal(await desk.run(replyText), reply, `the reply after declining ${how}`)
  assert.ok(desk.running(), `the program after declining ${how}`)
  assert.deepEqual(await desk.geometry(), before)
  assert.equal(existsSync(desk.home.stateFile), false, 'nothing is written before the exit')
}

async function acceptedClose(desk, how) {
  const last = await desk.geometry()
  await requests[how](desk)
  assert.equal(await desk.waitForAlert(`the question after ${how}`), question)
  await desk.acceptAlert()
  assert.deepEqual(await desk.ended(15000), { code: 0, signal: null }, desk.app.stderr())
  const main = savedMain(desk.home)
  assert.deepEqual(
    [main.width, main.height, main.x, main.y, main.maximized, main.visible, main.decorated, main.fullscreen],
    [last.width, last.height, last.x, last.y, false, true, true, false],
  )
}

test(
  'every close request asks about the unsent reply; declining keeps the window, accepting on Close window ends with 0',
  limits,
  async () => {
    const desk = await Desk.open()
    try {
      await unsentReply(desk)
      // Each one after a declined one also shows that the window still listens.
      for (const how of Object.keys(requests)) await declinedClose(desk, how)
      await acceptedClose(desk, 'the Close window button')
    } finally {
      await desk.stop()
    }
  },
)

test("accepting the question after the window manager's close ends with 0", limits, async () => {
  const desk = await Desk.open()
  try {
    await unsentReply(desk)
    await declinedClose(desk, "the window manager's close")
    await acceptedClose(desk, "the window manager's close")
  } finally {
    await desk.stop()
  }
})

test('a reply of blanks alone asks nothing: Close window ends with 0 at once', limits, async () => {
  const desk = await Desk.open()
  try {
    await desk.click('.console-sidebar-row', 'Support')
    await desk.click('tbody tr:first-child .ops-open')
    await desk.click('button', 'Reply')
    await desk.waitForPage(
      `return document.activeElement?.getAttribute('aria-label') === 'Reply message'`,
      'the reply box to take the focus',
    )
    await xdotool('type', '   ')
    await desk.waitForPage(`return (() => { ${replyText} })() === '   '`, 'the typed blanks')
    await desk.click('button', 'Close window')
    assert.deepEqual(await desk.ended(15000), { code: 0, signal: null }, desk.app.stderr())
    assert.equal(savedMain(desk.home).width, 1280)
  } finally {
    await desk.stop()
  }
})
