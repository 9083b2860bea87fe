import type { ReactNode } from 'react'
import { mutedTextClass } from './classes'
import { pageAttribute } from './focusKeeper'

// The page's heading takes the focus when a page change takes it from the control that held it.
const pageMark = { [pageAttribute]: '' }

export interface PageTopProps {
  title: ReactNode
  /** The heading's id; the page's section is labelled by it. */
  id: string
  actions?: ReactNode
}

/** The slim header row of a list page. */
export function PageTop({ title, id, actions }: PageTopProps) {
  return (
    <header className="publishing-top">
      <h1 id={id} {...pageMark}>
        {title}
      </h1>
      <div className="publishing-top-actions">{actions}</div>
    </header>
  )
}

export interface PageHeaderProps {
  title: ReactNode
  description?: ReactNode
  actions?: ReactNode
}

/** The larger header of the overview page. */
export function PageHeader({ title, description, actions }: PageHeaderProps) {
  return (
    <header className="mb-6 flex flex-wrap items-start justify-between gap-3">
      <div>
        <h1 className="text-[26px] font-semibold tracking-tight" {...pageMark}>
          {title}
        </h1>
        <p className={`mt-1 text-sm ${mutedTextClass}`}>{description}</p>
      </div>
      {actions}
    </header>
  )
}
