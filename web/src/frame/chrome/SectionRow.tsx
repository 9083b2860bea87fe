import { Lock } from 'lucide-react'
import type { Section } from '../navigation'
import { accessText } from './accessTexts'

export interface SectionRowProps {
  item: Section
  current: boolean
  ready: boolean
  allowed: boolean
  open: () => void
}

export function SectionRow({ item, current, ready, allowed, open }: SectionRowProps) {
  const reason = !allowed ? accessText(item.id) : !ready ? 'Not available yet' : ''
  const { Icon } = item
  return (
    <button
      type="button"
      className="console-sidebar-row"
      disabled={!allowed}
      data-planned={ready ? undefined : 'true'}
      aria-current={current ? 'page' : undefined}
      title={reason || undefined}
      onClick={open}
    >
      <Icon size={16} strokeWidth={1.75} aria-hidden="true" />
      <span className="console-sidebar-label">{item.name}</span>
      {reason && <span className="sr-only"> ({reason})</span>}
      {!allowed && <Lock className="console-sidebar-lock" size={13} strokeWidth={1.75} aria-hidden="true" />}
    </button>
  )
}
