// What the program tests share: starting a build of the program in a fresh
// home, finding its window on the X display, asking the window manager to
// close it, and driving its page through WebKitWebDriver attached to it.
import { execFile, spawn } from 'node:child_process'
import { mkdtempSync, existsSync, readdirSync, readFileSync } from 'node:fs'
import net from 'node:net'
import os from 'node:os'
import path from 'node:path'
import { promisify } from 'node:util'

const run = promisify(execFile)
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms))

const buildDir = process.env.QEL_BUILD_DIR
if (!buildDir) throw new Error('QEL_BUILD_DIR must name the host build folder')
export const programs = {
  shipped: path.join(buildDir, 'qel-console'),
  automation: path.join(buildDir, 'tests/program/qel-console-automation'),
  // The automation build with the shell's test page in place of the console.
  fixture: path.join(buildDir, 'tests/program/qel-shell-fixture'),
  fault: (name) => path.join(buildDir, `tests/program/qel-console-fault-${name}`),
  closeRequest: path.join(buildDir, 'tests/program/qel-x-close-request'),
  pointerFree: path.join(buildDir, 'tests/program/qel-x-pointer-free'),
}

export const identifier = 'com.qel.one.preview'

// A home of its own: the XDG folders the program (through GLib) writes to.
export function freshHome() {
  const root = mkdtempSync(path.join(os.tmpdir(), 'qel-program-'))
  return {
    root,
    env: {
      HOME: root,
      XDG_CONFIG_HOME: path.join(root, 'config'),
      XDG_DATA_HOME: path.join(root, 'data'),
      XDG_CACHE_HOME: path.join(root, 'cache'),
    },
    stateFile: path.join(root, 'config', identifier, '.window-state.json'),
    dataFolder: path.join(root, 'data', identifier),
    readState() {
      return existsSync(this.stateFile) ? JSON.parse(readFileSync(this.stateFile, 'utf8')) : null
    },
  }
}

export async function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer()
    server.unref()
    server.on('error', reject)
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address()
      server.close(() => resolve(port))
    })
  })
}

// The processes of a process group, as { pid, name, running }. An ended one
// may stay a zombie until whoever adopted it reaps it; it writes nothing more.
function groupProcesses(pgid) {
  const found = []
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue
    let stat
    try {
      stat = readFileSync(`/proc/${entry}/stat`, 'utf8')
    } catch {
      continue // ended meanwhile
    }
    // pid (name) state ppid pgrp ...: the name may hold spaces and brackets.
    const name = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'))
    const [state, , group] = stat.slice(stat.lastIndexOf(')') + 2).split(' ')
    if (Number(group) === pgid) found.push({ pid: Number(entry), name, running: state !== 'Z' && state !== 'X' })
  }
  return found
}

function groupRunning(pgid) {
  return groupProcesses(pgid).some((process) => process.running)
}

// One file of /proc for each of a program's web processes (they join the
// program's process group), once there is one.
async function webProcessFiles(pid, file) {
  let texts = []
  await waitFor(
    () => {
      texts = groupProcesses(pid)
        .filter((process) => process.running && process.name.startsWith('WebKitWebProces'))
        .map((process) => readFileSync(`/proc/${process.pid}/${file}`, 'utf8'))
      return texts.length > 0
    },
    15000,
    'the web process',
  )
  return texts
}

// The memory maps of a program's web processes.
export function webProcessMaps(pid) {
  return webProcessFiles(pid, 'maps')
}

// The environment each of a program's web processes started with, as an object.
export async function webProcessEnvironments(pid) {
  const texts = await webProcessFiles(pid, 'environ')
  return texts.map((text) =>
    Object.fromEntries(
      text
        .split('\0')
        .filter((entry) => entry.includes('='))
        .map((entry) => [entry.slice(0, entry.indexOf('=')), entry.slice(entry.indexOf('=') + 1)]),
    ),
  )
}

// Starts a program; `exit` settles with { code, signal } when it ends. It
// leads a process group of its own, which the web view's processes join.
export function launch(binary, home, extraEnv = {}) {
  const child = spawn(binary, [], {
    env: { ...process.env, ...home.env, ...extraEnv },
    stdio: ['ignore', 'ignore', 'pipe'],
    detached: true,
  })
  let stderr = ''
  child.stderr.on('data', (chunk) => {
    stderr += chunk
  })
  const exit = new Promise((resolve) => child.on('exit', (code, signal) => resolve({ code, signal })))
  return {
    child,
    exit,
    stderr: () => stderr,
    // Its exit, or null if it is still running after `ms`.
    async exitWithin(ms) {
      return Promise.race([exit, sleep(ms).then(() => null)])
    },
    // Ends the program and the web view's processes: those outlive the
    // program for a while and may still be writing into its home. A program
    // that ended by itself leaves them to finish what they write.
    stop() {
      if (child.exitCode !== null || child.signalCode !== null) return
      try {
        process.kill(-child.pid, 'SIGKILL')
      } catch {
        // nothing of it is left, or it never started
      }
    },
    // Settles once the program and every process of its group have ended.
    async gone() {
      if (child.pid === undefined) return
      await exit
      await waitFor(() => !groupRunning(child.pid), 10000, `the processes of ${path.basename(binary)} to end`)
    },
  }
}

export async function xdotool(...args) {
  const { stdout } = await run('xdotool', args.map(String))
  return stdout.trim()
}

// Whether the window manager leaves a window alone: a tooltip or a menu. One
// that is gone already counts as such.
async function overrideRedirect(wid) {
  try {
    const { stdout } = await run('xwininfo', ['-id', wid])
    return /Override Redirect State:\s+yes/.test(stdout)
  } catch {
    return true
  }
}

// The visible windows and dialogs of a process. Tooltips are left out: the
// page's tooltip comes up wherever the pointer happens to rest, at a time of
// its own.
export async function windowsOf(pid) {
  let found
  try {
    const out = await xdotool('search', '--onlyvisible', '--pid', pid)
    found = out ? out.split('\n') : []
  } catch {
    return [] // xdotool exits 1 when nothing matches
  }
  const managed = await Promise.all(found.map(async (wid) => !(await overrideRedirect(wid))))
  return found.filter((_, i) => managed[i])
}

export async function waitForWindow(pid, ms = 15000) {
  const end = Date.now() + ms
  while (Date.now() < end) {
    const found = await windowsOf(pid)
    if (found.length) return found[0]
    await sleep(100)
  }
  throw new Error(`no window of process ${pid} within ${ms} ms`)
}

// The window's rectangle on the screen, without any frame.
export async function geometry(wid) {
  const { stdout } = await run('xwininfo', ['-id', wid])
  const field = (name) => Number(new RegExp(`${name}:\\s+(-?\\d+)`).exec(stdout)[1])
  return {
    x: field('Absolute upper-left X'),
    y: field('Absolute upper-left Y'),
    width: field('Width'),
    height: field('Height'),
  }
}

export async function xprop(wid, property) {
  const { stdout } = await run('xprop', ['-id', wid, property])
  return stdout.trim()
}

// What a window manager sends when the user closes a window.
export async function closeRequest(wid) {
  await run(programs.closeRequest, [wid])
}

// Distinct colours inside a rectangle of the screen.
export async function coloursIn(rect) {
  const { stdout } = await run('sh', [
    '-c',
    `import -window root png:- | convert png:- -crop ${rect.width}x${rect.height}+${rect.x}+${rect.y} +repage -format %k info:`,
  ])
  return Number(stdout.trim())
}

export async function waitFor(predicate, ms = 5000, what = 'condition') {
  const end = Date.now() + ms
  for (;;) {
    const value = await predicate()
    if (value) return value
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`)
    await sleep(100)
  }
}

// Polls a probe that may throw until it gives something truthy.
export function settle(probe, what, ms = 15000) {
  return waitFor(
    async () => {
      try {
        return await probe()
      } catch {
        return false
      }
    },
    ms,
    what,
  )
}

// Moves the pointer and waits until the server has it there. (xdotool's own
// --sync waits for a motion, and none comes when the pointer is there already.)
export async function pointerTo(x, y) {
  await xdotool('mousemove', x, y)
  await waitFor(
    async () => {
      const at = await xdotool('getmouselocation', '--shell')
      return at.includes(`X=${x}\n`) && at.includes(`Y=${y}\n`)
    },
    5000,
    `the pointer at ${x},${y}`,
  )
}

// Returns once no client holds the pointer. A window manager moving a window
// holds it until it has seen the button's release: a click sent before that
// would be the manager's, not the page's.
export async function pointerFree() {
  await waitFor(
    () =>
      run(programs.pointerFree).then(
        () => true,
        () => false,
      ),
    10000,
    'the window manager to let go of the pointer',
  )
}

// A double click at a point of the screen, once whatever it started has let
// go of the pointer.
export async function doubleClick(x, y) {
  await pointerTo(x, y)
  await xdotool('click', '--repeat', 2, '--delay', 80, 1)
  await pointerFree()
}

const sameRect = (a, b) => JSON.stringify(a) === JSON.stringify(b)

// Presses at `from` (a point on the screen), moves the pointer by (dx, dy) and
// lets go; with `moves`, returns once the window has followed all the way. The
// window manager takes over the pointer only once the page's call has reached
// the host, so the pointer is nudged until the window follows.
export async function dragWindow(wid, from, dx, dy, { moves }) {
  const start = await geometry(wid)
  const to = { x: from.x + dx, y: from.y + dy }
  await pointerTo(from.x, from.y)
  await xdotool('mousedown', 1)
  try {
    if (moves) {
      let nudge = 0
      await settle(async () => {
        nudge = 1 - nudge
        await pointerTo(to.x + nudge, to.y)
        return !sameRect(await geometry(wid), start)
      }, 'the window to follow the pointer')
    }
    await pointerTo(to.x, to.y)
    if (moves) {
      await settle(
        async () => {
          const now = await geometry(wid)
          return now.x === start.x + dx && now.y === start.y + dy
        },
        `the window at ${start.x + dx},${start.y + dy}`,
      )
    }
  } finally {
    await xdotool('mouseup', 1)
  }
  await pointerFree()
}

// One WebDriver call; a refusal throws with WebDriver's error code on `code`.
export async function wd(base, method, route, body) {
  const response = await fetch(base + route, {
    method,
    headers: body === undefined ? {} : { 'Content-Type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  })
  const data = await response.json()
  if (!response.ok) {
    const error = data.value || {}
    const failure = new Error(`WebDriver ${method} ${route}: ${error.error || response.status} ${error.message || ''}`)
    failure.code = error.error
    throw failure
  }
  return data.value
}

// Starts the automation build with the web view's remote inspector on a port
// of its own and attaches a WebDriver session to it.
export async function launchDriven(home, binary = programs.fixture) {
  const inspector = await freePort()
  const app = launch(binary, home, { WEBKIT_INSPECTOR_SERVER: `127.0.0.1:${inspector}` })
  const wid = await waitForWindow(app.child.pid)
  const port = await freePort()
  const driver = spawn('WebKitWebDriver', [`--port=${port}`, `--target=127.0.0.1:${inspector}`], {
    stdio: ['ignore', 'ignore', 'ignore'],
  })
  const base = `http://127.0.0.1:${port}`
  await waitFor(
    async () => {
      try {
        await wd(base, 'GET', '/status')
        return true
      } catch {
        return false
      }
    },
    10000,
    'WebKitWebDriver',
  )
  const session = await wd(base, 'POST', '/session', {
    capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': {} } },
  })
  const route = `/session/${session.sessionId}`
  const page = {
    app,
    wid,
    run: (script, args = []) => wd(base, 'POST', `${route}/execute/sync`, { script, args }),
    // Runs an async function body; its result (or thrown message) comes back.
    async evaluate(body, args = []) {
      const outcome = await wd(base, 'POST', `${route}/execute/async`, {
        script: `const done = arguments[arguments.length - 1];
                 (async (...args) => { ${body} })(...Array.from(arguments).slice(0, -1))
                   .then((value) => done({ value }), (error) => done({ error: String(error && error.message) }));`,
        args,
      })
      return outcome
    },
    // A bridge call: { value } or { error } with the host's text.
    invoke: (command, args) =>
      page.evaluate('return await window.__QEL_BRIDGE__.invoke(args[0], args[1]);', [command, args]),
    url: () => wd(base, 'GET', `${route}/url`),
    find: (css) => wd(base, 'POST', `${route}/element`, { using: 'css selector', value: css }),
    click: (element) => wd(base, 'POST', `${route}/element/${Object.values(element)[0]}/click`, {}),
    async detach() {
      try {
        await wd(base, 'DELETE', route)
      } catch {
        // the program may already be gone
      }
      driver.kill()
    },
  }
  return page
}
