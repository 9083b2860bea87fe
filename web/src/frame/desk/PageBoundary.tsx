import { useCallback, useEffect, useRef, useState, type ReactNode } from 'react'
import { ErrorBoundary, FailureNotice } from '../kit'
import type { RegisterGuard } from './location'

export const pageFailureText = 'This page could not be shown.'

export interface PageBoundaryProps {
  /** The location shown: a move elsewhere gives up a failure and mounts the new page. */
  location: unknown
  registerGuard: RegisterGuard
  children?: ReactNode
}

const focusable =
  'button:not([disabled]), [href], input:not([disabled]), select:not([disabled]), textarea:not([disabled])'

/**
 * A page that throws fails in its own place: the window bar, sidebar, palette and shortcuts stay.
 * Its guard goes with it, so nothing it left behind holds a move or the window's close.
 */
export function PageBoundary({ location, registerGuard, children }: PageBoundaryProps) {
  const area = useRef<HTMLDivElement>(null)
  const [retries, setRetries] = useState(0)

  // "Try again" took the focused button away; the page's first control takes its place.
  useEffect(() => {
    if (retries === 0) return
    const active = document.activeElement
    if (active !== null && active !== document.body) return
    area.current?.querySelector<HTMLElement>(focusable)?.focus()
  }, [retries])

  const failed = useCallback(() => registerGuard(), [registerGuard])

  return (
    <div ref={area} className="console-page-area">
      <ErrorBoundary
        resetKey={location}
        failed={failed}
        fallback={(failure, retry) => (
          <FailureNotice
            title={pageFailureText}
            failure={failure}
            action="Try again"
            act={() => {
              retry()
              setRetries((count) => count + 1)
            }}
          />
        )}
      >
        {children}
      </ErrorBoundary>
    </div>
  )
}
