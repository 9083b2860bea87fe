import type { ReactNode } from 'react'
import { X } from 'lucide-react'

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
        <button
          type="button"
          className="publishing-icon-button"
          aria-label="Close filters"
          title="Close filters"
          onClick={dismiss}
        >
          <X size={16} aria-hidden="true" />
        </button>
      </div>
      {children}
    </aside>
  )
}
