import { useEffect, useRef } from 'react'
import { TriangleAlert } from 'lucide-react'
import { mutedTextClass } from './classes'
import { safeFailureText } from './text'
import { pageAttribute } from './focusKeeper'

export interface FailureNoticeProps {
  /** What could not be shown, as one sentence. */
  title: string
  /** The fault itself; its message shows only when it is safe text. */
  failure: unknown
  /** The one way on: its label and what it does. */
  action: string
  act: () => void
}

/** Stands in for a part of the console that failed while rendering. */
export function FailureNotice({ title, failure, action, act }: FailureNoticeProps) {
  const button = useRef<HTMLButtonElement>(null)
  const detail = safeFailureText(failure)

  // The fault took the focused control with it; the way on is the next key's place.
  useEffect(() => {
    const active = document.activeElement
    if (active === null || active === document.body) button.current?.focus()
  }, [])

  return (
    <section className="publishing-workspace ops" aria-label={title}>
      <div className="ops-empty">
        <TriangleAlert size={24} strokeWidth={1.5} aria-hidden="true" />
        <strong role="alert">{title}</strong>
        {detail !== undefined && <p className={`console-failure-detail text-sm ${mutedTextClass}`}>{detail}</p>}
        <button ref={button} type="button" className="ops-button" onClick={act} {...{ [pageAttribute]: '' }}>
          {action}
        </button>
      </div>
    </section>
  )
}
