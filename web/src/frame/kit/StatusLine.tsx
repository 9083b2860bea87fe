import type { ReactNode } from 'react'
import { mutedTextClass } from './classes'

/** The outcome of a user action: empty text shows nothing. */
export interface Feedback {
  text: string
  error: boolean
}

export interface StatusLineProps {
  error?: boolean
  children?: ReactNode
}

function isEmpty(children: ReactNode): boolean {
  if (children === null || children === undefined || children === false || children === true || children === '')
    return true
  if (Array.isArray(children)) return children.every(isEmpty)
  return false
}

/**
 * A live line near the control or list it reports on. Both of its regions stay in the page while
 * it has nothing to say, each with its one role: a screen reader speaks a region whose text
 * changes, and often not one inserted with its text or whose role changes with it. Errors go to
 * the alert, everything else to the polite status; an empty region takes no space.
 */
export function StatusLine({ error = false, children }: StatusLineProps) {
  const said = isEmpty(children) ? null : children
  return (
    <div className="kit-status-line">
      <p role="status" className={`kit-live text-sm ${mutedTextClass}`}>
        {error ? null : said}
      </p>
      <p role="alert" className="kit-live text-sm text-red-700 dark:text-red-300">
        {error ? said : null}
      </p>
    </div>
  )
}
