import type { ReactNode } from 'react'
import { X } from 'lucide-react'
import { IconButton } from './IconButton'

export interface FilterPaneProps {
  id: string
  dismiss: () => void
  children?: ReactNode
}

export function FilterPane({ id, dismiss, children }: FilterPaneProps) {
  const titleId = `${id}-title`
  return (
    <aside className="publishing-filter-pane" id={id} aria-labelledby={titleId}>
      <div className="publishing-filter-heading">
        <h2 id={titleId}>Filters</h2>
        <IconButton label="Close filters" Icon={X} onClick={dismiss} />
      </div>
      {children}
    </aside>
  )
}
