import { LayoutList, Settings } from 'lucide-react'
import { canOpen, isReady, layerOf, layers, visibleGroups, type Actor } from '../navigation'
import { SectionRow } from './SectionRow'
import { WorkspaceMenu } from './WorkspaceMenu'

export interface SidebarProps {
  actor: Actor
  workspace: string
  page: string
  hidden: readonly string[]
  go: (page: string, intent?: string) => void
  change: (workspace: string) => void
  collapsed: boolean
}

export function Sidebar({ actor, workspace, page, hidden, go, change, collapsed }: SidebarProps) {
  const layerId = layerOf(page) ?? 'management'
  const layer = layers.find((candidate) => candidate.id === layerId) ?? layers[1]

  return (
    <aside id="console-sidebar" className="console-sidebar" hidden={collapsed}>
      {!collapsed && <WorkspaceMenu actor={actor} value={workspace} change={change} />}
      <nav key={layer.id} className="console-sidebar-sections" aria-label={layer.name}>
        {visibleGroups(layer.id, hidden).map((group) => (
          <div
            key={group.name || layer.id}
            className="console-sidebar-group"
            role="group"
            aria-label={group.name || layer.name}
          >
            {group.name && (
              <div className="console-sidebar-heading" aria-hidden="true">
                {group.name}
              </div>
            )}
            {group.sections.map((section) => (
              <SectionRow
                key={section.id}
                item={section}
                current={section.id === page}
                ready={isReady(workspace, section.id)}
                allowed={canOpen(actor, workspace, section.id)}
                open={() => go(section.id)}
              />
            ))}
          </div>
        ))}
      </nav>
      <div className="console-sidebar-footer">
        <button type="button" className="console-sidebar-row" onClick={() => go('settings', 'sections')}>
          <LayoutList size={16} strokeWidth={1.75} aria-hidden="true" />
          <span className="console-sidebar-label">Choose sections</span>
        </button>
        <button type="button" className="console-sidebar-row" onClick={() => go('settings')}>
          <Settings size={16} strokeWidth={1.75} aria-hidden="true" />
          <span className="console-sidebar-label">Settings</span>
        </button>
      </div>
    </aside>
  )
}
