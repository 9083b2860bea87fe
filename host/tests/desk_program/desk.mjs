// The console as a user meets it: the test-only automation build, its page
// read through WebDriver, its native window read from the X server and driven
// with real pointer and key input. Starting the program, the home folders and
// the X queries come from the program tests' harness; this adds a session that
// can also answer the page's confirmations and click elements.
import { spawn } from 'node:child_process'
import { readFileSync, rmSync } from 'node:fs'

import {
  closeRequest,
  doubleClick,
  dragWindow,
  freePort,
  freshHome,
  geometry,
  launch,
  pointerTo,
  programs,
  settle,
  waitFor,
  waitForWindow,
  wd,
  xdotool,
  xprop,
} from '../program/harness.mjs'

export { closeRequest, doubleClick, dragWindow, freshHome, geometry, pointerTo, settle, waitFor, xdotool }

// The window manager's view of a window: maximised (both axes) and hidden
// (minimised).
export async function windowStates(wid) {
  const text = await xprop(wid, '_NET_WM_STATE')
  return {
    maximized: text.includes('_NET_WM_STATE_MAXIMIZED_VERT') && text.includes('_NET_WM_STATE_MAXIMIZED_HORZ'),
    hidden: text.includes('_NET_WM_STATE_HIDDEN'),
  }
}

// Finds the one visible element that the selector matches and, when a name is
// given, whose accessible name (aria-label, else its text) is that name; its
// box in the viewport.
const locate = `
  const [selector, name] = arguments;
  const shown = (e) => { const r = e.getBoundingClientRect(); return r.width > 0 && r.height > 0; };
  const named = (e) => (e.getAttribute('aria-label') ?? e.textContent ?? '').trim() === name;
  const found = [...document.querySelectorAll(selector)].filter((e) => shown(e) && (name === null || named(e)));
  if (found.length !== 1) return null;
  const r = found[0].getBoundingClientRect();
  return { left: r.left, top: r.top, width: r.width, height: r.height };
`

export class Desk {
  // Starts the automation build (or another drivable build) in a fresh home
  // and attaches a session to it once the console shows its window bar with
  // the window controls.
  static async open(home = freshHome(), binary = programs.automation) {
    const desk = new Desk(home)
    try {
      const inspector = await freePort()
      desk.app = launch(binary, home, { WEBKIT_INSPECTOR_SERVER: `127.0.0.1:${inspector}` })
      desk.wid = await waitForWindow(desk.app.child.pid)
      // Moving, maximising and minimising need the window manager: wait until
      // it has taken the window on (a manager that starts late takes it then).
      await settle(
        async () => /window state:\s+Normal/.test(await xprop(desk.wid, 'WM_STATE')),
        'the window manager to manage the window',
      )
      const port = await freePort()
      desk.driver = spawn('WebKitWebDriver', [`--port=${port}`, `--target=127.0.0.1:${inspector}`], {
        stdio: ['ignore', 'ignore', 'ignore'],
      })
      desk.base = `http://127.0.0.1:${port}`
      await settle(() => wd(desk.base, 'GET', '/status'), 'WebKitWebDriver')
      const session = await wd(desk.base, 'POST', '/session', {
        capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': {} } },
      })
      desk.route = `/session/${session.sessionId}`
      await desk.waitForPage(
        `return document.querySelector('.console-window-controls') !== null`,
        'the console with its window controls',
      )
    } catch (failure) {
      await desk.stop()
      throw failure
    }
    return desk
  }

  constructor(home) {
    this.home = home
  }

  session(method, route, body) {
    return wd(this.base, method, this.route + route, body)
  }

  // The page. While a confirmation is open only the alert calls below may be
  // sent: any other command would answer it.
  run(script, args = []) {
    return this.session('POST', '/execute/sync', { script, args })
  }

  waitForPage(script, what, ms) {
    return settle(() => this.run(script), what, ms)
  }

  async alertText() {
    try {
      return await this.session('GET', '/alert/text')
    } catch (failure) {
      if (failure.code === 'no such alert') return null
      throw failure
    }
  }

  waitForAlert(what) {
    return waitFor(() => this.alertText(), 10000, what)
  }

  // Accepting may end the program, so nothing is asked afterwards.
  acceptAlert() {
    return this.session('POST', '/alert/accept', {})
  }

  // Returns once the confirmation has gone: a command sent while it is still
  // closing would find it open.
  async dismissAlert() {
    await this.session('POST', '/alert/dismiss', {})
    await waitFor(async () => (await this.alertText()) === null, 10000, 'the confirmation to go')
  }

  // A WebDriver click, for a select's option: pointer input would land in the
  // select's native pop-up, another window.
  async clickElement(selector) {
    const element = await this.session('POST', '/element', { using: 'css selector', value: selector })
    await this.session('POST', `/element/${Object.values(element)[0]}/click`, {})
  }

  // The native window.
  geometry() {
    return geometry(this.wid)
  }

  states() {
    return windowStates(this.wid)
  }

  // The theme variant GTK puts on the native window: "dark" or null.
  async themeVariant() {
    const text = await xprop(this.wid, '_GTK_THEME_VARIANT')
    return /"dark"/.test(text) ? 'dark' : null
  }

  // How the program ended: { code, signal }, or null while it still runs
  // after `ms`.
  ended(ms) {
    let timer
    const late = new Promise((resolve) => {
      timer = setTimeout(() => resolve(null), ms)
    })
    return Promise.race([this.app.exit, late]).finally(() => clearTimeout(timer))
  }

  running() {
    return this.app.child.exitCode === null && this.app.child.signalCode === null
  }

  // An element's centre on the screen: the frameless window's web view starts
  // at the window's own top-left corner.
  async pointAt(selector, name = null) {
    const box = await settle(() => this.run(locate, [selector, name]), `one visible ${selector} "${name ?? ''}"`)
    const window = await this.geometry()
    return { x: Math.round(window.x + box.left + box.width / 2), y: Math.round(window.y + box.top + box.height / 2) }
  }

  async click(selector, name = null) {
    const point = await this.pointAt(selector, name)
    await pointerTo(point.x, point.y)
    await xdotool('click', 1)
  }

  async activate() {
    await xdotool('windowactivate', '--sync', this.wid)
  }

  // Ends what is left: the driver and the program. (Ending the session would
  // close the window, and an unsent reply would hold that close.)
  async stop() {
    this.driver?.kill('SIGKILL')
    this.app?.stop()
    await this.app?.gone()
    rmSync(this.home.root, { recursive: true, force: true })
  }
}

export const recordKeys = [
  'width',
  'height',
  'x',
  'y',
  'prev_x',
  'prev_y',
  'maximized',
  'visible',
  'decorated',
  'fullscreen',
]

// The window-state file that an orderly exit left behind, checked for the
// writer's layout (two-space indentation, keys in their fixed order), with the
// record of the main window.
export function savedMain(home) {
  const text = readFileSync(home.stateFile, 'utf8')
  const table = JSON.parse(text)
  if (text !== JSON.stringify(table, null, 2)) throw new Error(`not in the writer's layout:\n${text}`)
  if (JSON.stringify(Object.keys(table)) !== '["main"]') throw new Error(`labels: ${Object.keys(table)}`)
  if (JSON.stringify(Object.keys(table.main)) !== JSON.stringify(recordKeys)) {
    throw new Error(`record keys: ${Object.keys(table.main)}`)
  }
  return table.main
}

// The reply the support tests type, and a script that reads the reply box back.
export const reply = 'Thanks for writing in, we are looking into it.'
export const replyText = `return document.querySelector('textarea[aria-label="Reply message"]')?.value ?? null`

// Support, the first inquiry, the Reply tool, and a reply typed but not sent.
export async function unsentReply(desk) {
  await desk.click('.console-sidebar-row', 'Support')
  await desk.click('tbody tr:first-child .ops-open')
  await desk.click('button', 'Reply')
  await desk.waitForPage(
    `return document.activeElement?.getAttribute('aria-label') === 'Reply message'`,
    'the reply box to take the focus',
  )
  await xdotool('type', '--delay', 15, reply)
  await desk.waitForPage(`return (() => { ${replyText} })() === ${JSON.stringify(reply)}`, 'the typed reply')
}
