// The one typed door to the desktop host. Everything here is inert in a plain
// browser: isInShell() is false and no command is ever sent.

export interface ShellBridge {
  invoke(command: string, args?: object): Promise<unknown>
  callback(fn: (message: unknown) => void): number
  dropCallback(id: number): void
  metadata: { currentWindow: { label: string } }
}

declare global {
  interface Window {
    __QEL_SHELL__?: boolean
    __QEL_BRIDGE__?: ShellBridge
  }
}

export const WINDOW_RESIZED = 'window://resized'
export const WINDOW_CLOSE_REQUESTED = 'window://close-requested'

export type ShellEventName = typeof WINDOW_RESIZED | typeof WINDOW_CLOSE_REQUESTED

export interface ShellEvent<T = unknown> {
  event: string
  id: number
  payload: T
}

export type Unlisten = () => Promise<void>

export type ShellTheme = 'light' | 'dark' | null

export interface CloseRequestedEvent {
  preventDefault(): void
  readonly defaultPrevented: boolean
}

export interface WindowHandle {
  readonly label: string
  isMaximized(): Promise<boolean>
  minimize(): Promise<void>
  toggleMaximize(): Promise<void>
  close(): Promise<void>
  destroy(): Promise<void>
  setTheme(theme: ShellTheme): Promise<void>
  listen<T = unknown>(event: ShellEventName, handler: (event: ShellEvent<T>) => void): Promise<Unlisten>
  // Runs the handler for each close request; unless it prevents the default,
  // the window is destroyed afterwards.
  onCloseRequested(handler: (event: CloseRequestedEvent) => void | Promise<void>): Promise<Unlisten>
}

export function isInShell(): boolean {
  return typeof window !== 'undefined' && window.__QEL_SHELL__ === true
}

function bridge(): ShellBridge {
  const found = isInShell() ? window.__QEL_BRIDGE__ : undefined
  if (!found || typeof found.invoke !== 'function') throw new Error('Not running inside the desktop shell.')
  return found
}

export function invoke<T = unknown>(command: string, args?: object): Promise<T> {
  try {
    return bridge().invoke(command, args) as Promise<T>
  } catch (error) {
    return Promise.reject(error)
  }
}

export function currentWindow(): WindowHandle {
  const label = isInShell() ? (window.__QEL_BRIDGE__?.metadata?.currentWindow?.label ?? 'main') : 'main'

  const command = (name: string, extra?: object) => invoke<void>(`plugin:window|${name}`, { label, ...extra })

  async function listen<T>(event: ShellEventName, handler: (event: ShellEvent<T>) => void): Promise<Unlisten> {
    const shell = bridge()
    const callbackId = shell.callback((message) => handler(message as ShellEvent<T>))
    let eventId: number
    try {
      eventId = await invoke<number>('plugin:event|listen', {
        event,
        target: { kind: 'Window', label },
        handler: callbackId,
      })
    } catch (error) {
      shell.dropCallback(callbackId)
      throw error
    }
    let done = false
    return async () => {
      if (done) return
      done = true
      // The callback goes first so that no event reaches a page that stopped listening.
      shell.dropCallback(callbackId)
      await invoke<void>('plugin:event|unlisten', { event, eventId })
    }
  }

  return {
    label,
    isMaximized: async () => (await invoke<unknown>('plugin:window|is_maximized', { label })) === true,
    minimize: () => command('minimize'),
    toggleMaximize: () => command('toggle_maximize'),
    close: () => command('close'),
    destroy: () => command('destroy'),
    setTheme: (theme) => command('set_theme', { value: theme }),
    listen,
    onCloseRequested: (handler) =>
      listen<null>(WINDOW_CLOSE_REQUESTED, async () => {
        let prevented = false
        const event: CloseRequestedEvent = {
          preventDefault: () => {
            prevented = true
          },
          get defaultPrevented() {
            return prevented
          },
        }
        try {
          await handler(event)
        } catch {
          // A failing handler must not leave the window impossible to close.
        }
        if (!prevented) await command('destroy').catch(() => undefined)
      }),
  }
}
