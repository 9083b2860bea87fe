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

/** A live line near the control or list it reports on; errors are alerts, everything else a polite status. */
export function StatusLine({ error = false, children }: StatusLineProps) {
  if (isEmpty(children)) return null
  return (
    <p
      role={error ? 'alert' : 'status'}
      className={error ? 'text-sm text-red-700 dark:text-red-300' : `text-sm ${mutedTextClass}`}
    >
      {children}
    </p>
  )
}
