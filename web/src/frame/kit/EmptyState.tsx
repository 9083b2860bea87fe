import type { ReactNode } from 'react'
import type { LucideIcon } from 'lucide-react'

export interface EmptyStateProps {
  title: ReactNode
  Icon: LucideIcon
  children?: ReactNode
}

export function EmptyState({ title, Icon, children }: EmptyStateProps) {
  return (
    <div className="ops-empty">
      <Icon size={24} strokeWidth={1.5} aria-hidden="true" />
      <strong>{title}</strong>
      {children}
    </div>
  )
}
