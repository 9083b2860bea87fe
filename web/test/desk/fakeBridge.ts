// A page bridge for jsdom tests of the window bar and appearance: it records every
// invoke, answers the window commands, and lets a test fire the host's events.
import { act } from '@testing-library/react'

export interface RecordedInvoke {
  command: string
  args: Record<string, unknown> | undefined
}

interface Listener {
  event: string
  eventId: number
  handler: number
}

type Answer = unknown | ((args: Record<string, unknown> | undefined) => unknown)

export interface FakeBridge {
  invokes: RecordedInvoke[]
  commands(): string[]
  /** Invokes of one command, in order. */
  calls(command: string): RecordedInvoke[]
  /** Makes a command fail (with the given text) until `succeed` is called. */
  fail(command: string, message?: string): void
  succeed(command: string): void
  /** Sets what a command answers. */
  answer(command: string, value: Answer): void
  /** Holds the answer of "plugin:event|listen" until `releaseListens` is called. */
  holdListens(): void
  releaseListens(): Promise<void>
  maximized: boolean
  /** Fires a host event at every page callback listening to it. */
  emit(event: string, payload?: unknown): Promise<void>
  liveCallbacks(): number
  listeners(): Listener[]
  remove(): void
}

const flush = () => new Promise<void>((resolve) => setTimeout(resolve, 0))

export function installFakeBridge(label = 'main'): FakeBridge {
  const invokes: RecordedInvoke[] = []
  const failing = new Map<string, string>()
  const answers = new Map<string, Answer>()
  const callbacks = new Map<number, (message: unknown) => void>()
  const listeners: Listener[] = []
  let nextCallback = 1
  let nextEvent = 100
  let held: (() => void)[] | null = null

  const fake: FakeBridge = {
    invokes,
    maximized: false,
    commands: () => invokes.map((call) => call.command),
    calls: (command) => invokes.filter((call) => call.command === command),
    fail: (command, message = 'refused') => void failing.set(command, message),
    succeed: (command) => void failing.delete(command),
    answer: (command, value) => void answers.set(command, value),
    holdListens: () => {
      held = []
    },
    releaseListens: async () => {
      const waiting = held ?? []
      held = null
      await act(async () => {
        for (const release of waiting) release()
        await flush()
      })
    },
    emit: async (event, payload = null) => {
      await act(async () => {
        for (const listener of listeners.filter((entry) => entry.event === event)) {
          callbacks.get(listener.handler)?.({ event, id: listener.eventId, payload })
        }
        await flush()
      })
    },
    liveCallbacks: () => callbacks.size,
    listeners: () => [...listeners],
    remove: () => {
      delete window.__QEL_SHELL__
      delete window.__QEL_BRIDGE__
    },
  }

  function respond(command: string, args: Record<string, unknown> | undefined): unknown {
    if (answers.has(command)) {
      const answer = answers.get(command)
      return typeof answer === 'function' ? (answer as (a: typeof args) => unknown)(args) : answer
    }
    switch (command) {
      case 'plugin:window|is_maximized':
        return fake.maximized
      case 'plugin:window|toggle_maximize':
        fake.maximized = !fake.maximized
        return null
      case 'plugin:event|listen': {
        const eventId = nextEvent++
        listeners.push({ event: String(args?.event), eventId, handler: Number(args?.handler) })
        return eventId
      }
      case 'plugin:event|unlisten': {
        const at = listeners.findIndex((entry) => entry.eventId === args?.eventId)
        if (at >= 0) listeners.splice(at, 1)
        return null
      }
      default:
        return null
    }
  }

  window.__QEL_SHELL__ = true
  window.__QEL_BRIDGE__ = {
    metadata: { currentWindow: { label } },
    callback(fn) {
      const id = nextCallback++
      callbacks.set(id, fn)
      return id
    },
    dropCallback(id) {
      callbacks.delete(id)
    },
    invoke(command, args) {
      const recorded = args as Record<string, unknown> | undefined
      invokes.push({ command, args: recorded })
      const failure = failing.get(command)
      if (failure !== undefined) return Promise.reject(new Error(failure))
      const settle = () => respond(command, recorded)
      if (command === 'plugin:event|listen' && held) {
        const queue = held
        return new Promise((resolve) => queue.push(() => resolve(settle())))
      }
      return Promise.resolve().then(settle)
    },
  }
  return fake
}
