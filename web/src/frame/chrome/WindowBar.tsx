import { useEffect, useRef, useState, type ReactNode } from 'react'
import { ArrowLeft, ArrowRight, Copy, Minus, PanelLeft, Square, X, type LucideIcon } from 'lucide-react'
import type { ViewHistory } from '../desk/useViewHistory'
import { unavailableProps, useLatest } from '../kit'
import { currentWindow, isInShell, WINDOW_RESIZED, type Unlisten, type WindowHandle } from './shell'

// The bar moves through the history; it never renames an entry.
export interface WindowNavigation extends Omit<ViewHistory, 'replace' | 'position'> {
  collapsed: boolean
  toggle: () => void
}

export interface WindowBarProps {
  navigation?: WindowNavigation
  allowClose?: () => boolean
  children?: ReactNode
}

export const WINDOW_CONTROL_UNAVAILABLE = 'Window control unavailable'

// Listening completes asynchronously; a bar that is gone by then still has to stop it.
function keepListening(start: () => Promise<Unlisten>): () => void {
  let stopped = false
  let unlisten: Unlisten | undefined
  start().then(
    (stop) => {
      if (stopped) stop().catch(() => undefined)
      else unlisten = stop
    },
    () => undefined,
  )
  return () => {
    stopped = true
    unlisten?.().catch(() => undefined)
  }
}

function ChromeButton({
  label,
  tooltip,
  Icon,
  className,
  onClick,
  unavailable = false,
  ...aria
}: {
  label: string
  tooltip?: string
  Icon: LucideIcon
  className: string
  onClick: () => void
  /** Refuses activation but keeps the focus (a history button at the end of the history). */
  unavailable?: boolean
  'aria-controls'?: string
  'aria-expanded'?: boolean
}) {
  return (
    <button
      type="button"
      className={className}
      aria-label={label}
      title={tooltip}
      {...aria}
      {...unavailableProps(unavailable, onClick)}
    >
      <Icon size={16} strokeWidth={1.75} aria-hidden="true" />
    </button>
  )
}

export function WindowBar({ navigation, allowClose, children }: WindowBarProps) {
  const inShell = isInShell()
  // The same handle for the bar's whole life.
  const [win] = useState(() => (inShell ? currentWindow() : null))

  const [maximized, setMaximized] = useState(false)
  const [status, setStatus] = useState('')
  const mounted = useRef(false)

  const allowCloseRef = useLatest(allowClose)
  const guarded = allowClose !== undefined

  useEffect(() => {
    mounted.current = true
    return () => {
      mounted.current = false
    }
  }, [])

  useEffect(() => {
    if (!win) return
    let live = true
    const readMaximized = () => {
      win.isMaximized().then(
        (value) => {
          if (live) setMaximized(value)
        },
        () => undefined,
      )
    }
    readMaximized()
    const stop = keepListening(() => win.listen(WINDOW_RESIZED, readMaximized))
    return () => {
      live = false
      stop()
    }
  }, [win])

  useEffect(() => {
    if (!win || !guarded) return
    return keepListening(() =>
      win.onCloseRequested((event) => {
        const ask = allowCloseRef.current
        if (ask && !ask()) event.preventDefault()
      }),
    )
  }, [win, guarded, allowCloseRef])

  if (!navigation && !inShell) return null

  const control = (send: (win: WindowHandle) => Promise<void>) => () => {
    setStatus('')
    if (!win) return
    send(win).catch(() => {
      if (mounted.current) setStatus(WINDOW_CONTROL_UNAVAILABLE)
    })
  }

  const className = navigation ? 'console-window-bar' : 'console-window-bar console-window-sign-in'

  return (
    <header className={className}>
      {navigation && (
        <nav className="console-window-navigation" aria-label="Window navigation">
          <ChromeButton
            className="console-window-button"
            label={navigation.collapsed ? 'Show sidebar' : 'Hide sidebar'}
            Icon={PanelLeft}
            onClick={navigation.toggle}
            aria-controls="console-sidebar"
            aria-expanded={!navigation.collapsed}
          />
          <ChromeButton
            className="console-window-button"
            label="Previous view"
            tooltip="Previous view"
            Icon={ArrowLeft}
            onClick={navigation.previous}
            unavailable={!navigation.canPrevious}
          />
          <ChromeButton
            className="console-window-button"
            label="Next view"
            tooltip="Next view"
            Icon={ArrowRight}
            onClick={navigation.next}
            unavailable={!navigation.canNext}
          />
          {children}
        </nav>
      )}
      <strong className="console-window-title">Qel One · Offline preview</strong>
      <div className="console-window-drag" data-qel-drag-region="true" />
      {/* In the bar while empty, taking no room, so that a failure changes its text and is spoken. */}
      <p className="console-window-status kit-live" role="status">
        {status || null}
      </p>
      {inShell && (
        <div className="console-window-controls">
          <ChromeButton
            className="console-window-control"
            label="Minimize window"
            tooltip="Minimize"
            Icon={Minus}
            onClick={control((win) => win.minimize())}
          />
          <ChromeButton
            className="console-window-control"
            label={maximized ? 'Restore window' : 'Maximize window'}
            tooltip={maximized ? 'Restore' : 'Maximize'}
            Icon={maximized ? Copy : Square}
            onClick={control((win) => win.toggleMaximize())}
          />
          <ChromeButton
            className="console-window-control console-window-close"
            label="Close window"
            tooltip="Close"
            Icon={X}
            onClick={control((win) => win.close())}
          />
        </div>
      )}
    </header>
  )
}
