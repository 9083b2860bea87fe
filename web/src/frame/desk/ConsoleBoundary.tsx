import type { ReactNode } from 'react'
import { WindowBar } from '../chrome'
import { ErrorBoundary, FailureNotice } from '../kit'

export const consoleFailureText = 'The console could not be shown.'

export interface ConsoleBoundaryProps {
  /** Starts the front end again; the page's own reload by default. */
  reload?: () => void
  children?: ReactNode
}

const reloadPage = () => window.location.reload()
const nothing = () => null

/**
 * The last stand for what the desk itself throws: a bare window bar, so the window can still be
 * moved and closed, and a reload.
 */
export function ConsoleBoundary({ reload = reloadPage, children }: ConsoleBoundaryProps) {
  return (
    <ErrorBoundary
      fallback={(failure) => (
        <div className="console-frame console-failed">
          <ErrorBoundary fallback={nothing}>
            <WindowBar />
          </ErrorBoundary>
          <main className="console-failed-scroll">
            <FailureNotice title={consoleFailureText} failure={failure} action="Reload" act={reload} />
          </main>
        </div>
      )}
    >
      {children}
    </ErrorBoundary>
  )
}
