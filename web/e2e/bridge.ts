/// <reference lib="dom" />
// A stand-in for the desktop host's page bridge, injected before the page's own scripts (as the
// host injects its user script). It records every invoke, answers the ten granted commands,
// refuses the rest, raises the window events on demand and emulates the drag region.
import type { Page } from 'playwright-core'
import type { ShellBridge } from '../src/frame/chrome/shell'

export interface BridgeCall {
  command: string
  args: Record<string, unknown>
}

export interface BridgeState {
  maximized: boolean
  minimized: boolean
  destroyed: boolean
  /** The last theme set: null for the system theme; undefined while never set. */
  theme: string | null | undefined
  /** Names of the events the page listens to, one entry per listener. */
  listening: string[]
}

export interface FakeBridgeOptions {
  maximized?: boolean
  /** Commands that fail from the start, with the error text. */
  failing?: Record<string, string>
}

interface PageSideBridge {
  calls: BridgeCall[]
  state: Omit<BridgeState, 'listening'>
  listeners: { event: string; eventId: number; handler: number }[]
  failures: Record<string, string>
  fire(event: string, payload: unknown): number
  requestClose(): void
}

// The page's own declaration of the bridge (and of the window globals) is the one this stand-in fills.
declare global {
  interface Window {
    __QEL_FAKE_BRIDGE__?: PageSideBridge
  }
}

export const grantedCommands = [
  'plugin:event|listen',
  'plugin:event|unlisten',
  'plugin:window|close',
  'plugin:window|destroy',
  'plugin:window|internal_toggle_maximize',
  'plugin:window|is_maximized',
  'plugin:window|minimize',
  'plugin:window|set_theme',
  'plugin:window|start_dragging',
  'plugin:window|toggle_maximize',
] as const

/** Runs inside the page; must not refer to anything outside itself. */
function installFakeBridge(setup: {
  granted: readonly string[]
  maximized: boolean
  failing: Record<string, string>
}): void {
  const granted = new Set(setup.granted)
  const callbacks = new Map<number, (message: unknown) => void>()
  let nextCallback = 1
  let nextEvent = 1
  const fake: PageSideBridge = {
    calls: [],
    state: { maximized: setup.maximized, minimized: false, destroyed: false, theme: undefined },
    listeners: [],
    failures: { ...setup.failing },
    fire(event, payload) {
      let delivered = 0
      for (const listener of fake.listeners.filter((candidate) => candidate.event === event)) {
        const callback = callbacks.get(listener.handler)
        if (!callback) continue
        delivered += 1
        callback({ event, id: listener.eventId, payload })
      }
      return delivered
    },
    requestClose() {
      // While the page listens, a close request only raises the event; the page decides.
      if (fake.listeners.some((listener) => listener.event === 'window://close-requested')) {
        fake.fire('window://close-requested', null)
      } else {
        fake.state.destroyed = true
      }
    },
  }
  const size = () => ({ width: window.innerWidth, height: window.innerHeight })

  const answer = (command: string, args: Record<string, unknown>): unknown => {
    switch (command) {
      case 'plugin:event|listen': {
        const eventId = nextEvent++
        fake.listeners.push({ event: String(args.event), eventId, handler: Number(args.handler) })
        return eventId
      }
      case 'plugin:event|unlisten':
        fake.listeners = fake.listeners.filter(
          (listener) => !(listener.event === args.event && listener.eventId === args.eventId),
        )
        return null
      case 'plugin:window|is_maximized':
        return fake.state.maximized
      case 'plugin:window|toggle_maximize':
      case 'plugin:window|internal_toggle_maximize':
        fake.state.maximized = !fake.state.maximized
        fake.fire('window://resized', size())
        return null
      case 'plugin:window|minimize':
        fake.state.minimized = true
        return null
      case 'plugin:window|close':
        fake.requestClose()
        return null
      case 'plugin:window|destroy':
        fake.state.destroyed = true
        return null
      case 'plugin:window|set_theme':
        fake.state.theme = (args.value as string | null | undefined) ?? null
        return null
      default:
        return null
    }
  }

  const invoke = (command: string, args: object = {}): Promise<unknown> => {
    const copy = JSON.parse(JSON.stringify(args ?? {})) as Record<string, unknown>
    fake.calls.push({ command, args: copy })
    return new Promise((resolve, reject) => {
      // The host answers asynchronously, never inside the call.
      setTimeout(() => {
        if (!granted.has(command)) return reject(new Error(`Command ${command} not allowed`))
        const failure = fake.failures[command]
        if (failure !== undefined) return reject(new Error(failure))
        resolve(answer(command, copy))
      }, 0)
    })
  }

  Object.defineProperty(window, '__QEL_SHELL__', { value: true })
  Object.defineProperty(window, '__QEL_BRIDGE__', {
    value: Object.freeze({
      invoke,
      callback(fn: (message: unknown) => void) {
        const id = nextCallback++
        callbacks.set(id, fn)
        return id
      },
      dropCallback(id: number) {
        callbacks.delete(id)
      },
      metadata: { currentWindow: { label: 'main' } },
    } satisfies ShellBridge),
  })
  Object.defineProperty(window, '__QEL_FAKE_BRIDGE__', { value: fake })

  // The drag region: only the marked element itself, only the primary button.
  const isDragRegion = (target: EventTarget | null) =>
    target instanceof Element && target.getAttribute('data-qel-drag-region') === 'true'
  document.addEventListener(
    'mousedown',
    (event) => {
      if (event.button === 0 && isDragRegion(event.target))
        void invoke('plugin:window|start_dragging', { label: 'main' }).catch(() => undefined)
    },
    true,
  )
  document.addEventListener(
    'dblclick',
    (event) => {
      if (isDragRegion(event.target))
        void invoke('plugin:window|internal_toggle_maximize', { label: 'main' }).catch(() => undefined)
    },
    true,
  )
}

/** Installs the fake bridge into every document the page loads from now on. */
export async function installBridge(page: Page, options: FakeBridgeOptions = {}): Promise<FakeBridge> {
  await page.addInitScript(installFakeBridge, {
    granted: grantedCommands,
    maximized: options.maximized ?? false,
    failing: options.failing ?? {},
  })
  return new FakeBridge(page)
}

/** The test's handle on the page's fake bridge. */
export class FakeBridge {
  constructor(private readonly page: Page) {}

  calls(): Promise<BridgeCall[]> {
    return this.page.evaluate(() => window.__QEL_FAKE_BRIDGE__?.calls ?? [])
  }

  async commands(): Promise<string[]> {
    return (await this.calls()).map((call) => call.command)
  }

  state(): Promise<BridgeState> {
    return this.page.evaluate(() => {
      const fake = window.__QEL_FAKE_BRIDGE__
      if (!fake) throw new Error('The fake bridge is not installed')
      return { ...fake.state, listening: fake.listeners.map((listener) => listener.event) }
    })
  }

  /** Raises a window event to the page's listeners; answers how many received it. */
  fire(event: string, payload: unknown): Promise<number> {
    return this.page.evaluate(([name, data]) => window.__QEL_FAKE_BRIDGE__?.fire(name, data) ?? 0, [
      event,
      payload,
    ] as const)
  }

  resize(width: number, height: number): Promise<number> {
    return this.fire('window://resized', { width, height })
  }

  /** The window manager's close (the title bar's close or Alt+F4). */
  requestClose(): Promise<void> {
    return this.page.evaluate(() => window.__QEL_FAKE_BRIDGE__?.requestClose())
  }

  /** Makes a command fail with the given error text until cleared. */
  failCommand(command: string, message = 'The command failed'): Promise<void> {
    return this.page.evaluate(
      ([name, text]) => {
        const fake = window.__QEL_FAKE_BRIDGE__
        if (fake) fake.failures[name] = text
      },
      [command, message] as const,
    )
  }

  clearFailure(command: string): Promise<void> {
    return this.page.evaluate((name) => {
      const fake = window.__QEL_FAKE_BRIDGE__
      if (fake) delete fake.failures[name]
    }, command)
  }

  /** Waits until the page has sent the command (as many times as asked). */
  async waitForCommand(command: string, times = 1): Promise<void> {
    await this.page.waitForFunction(
      ([name, count]) =>
        (window.__QEL_FAKE_BRIDGE__?.calls ?? []).filter((call) => call.command === name).length >= count,
      [command, times] as const,
    )
  }
}
