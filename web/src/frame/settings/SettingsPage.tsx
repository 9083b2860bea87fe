import { ArrowLeft } from 'lucide-react'
import { useLayoutEffect, useMemo, useRef, useState } from 'react'
import { focusIsLost, pageAttribute, placeFocus } from '../kit'
import type { SettingsPageProps } from '../desk/settingsArea'
import { AccountSettings } from './AccountSettings'
import { AppearanceSettings } from './AppearanceSettings'
import { ConnectionSettings } from './ConnectionSettings'
import { PublishingSettings } from './PublishingSettings'
import { SectionsChooser } from './SectionsChooser'
import { PlannedSettings } from './SettingsBlocks'
import { railGroups, startItem, type SettingsItem } from './settingsNavigation'
import './settings.css'

// The heading stands for the page when a change of page takes the focus.
const pageMark = { [pageAttribute]: '' }

type ContentProps = Omit<SettingsPageProps, 'start' | 'back' | 'railHidden'> & { item: SettingsItem }

export function SettingsContent({ item, session, choice, signOut, ...rest }: ContentProps) {
  if (item.planned) return <PlannedSettings items={item.planned} />
  switch (item.id) {
    case 'account':
      return <AccountSettings session={session} signOut={signOut} workspace={choice.workspace} />
    case 'sections':
      return <SectionsChooser api={session.api} choice={choice} />
    case 'appearance':
      return (
        <AppearanceSettings
          theme={rest.theme}
          setTheme={rest.setTheme}
          collapsed={rest.collapsed}
          toggle={rest.toggle}
        />
      )
    case 'publishing':
      return <PublishingSettings includeGroup={rest.includeGroup} setIncludeGroup={rest.setIncludeGroup} />
    default:
      return <ConnectionSettings api={session.api} />
  }
}

/** The settings area: its own rail of items and one item at a time in the main element. */
export function SettingsPage({ start, back, railHidden, ...content }: SettingsPageProps) {
  const groups = useMemo(() => railGroups(content.session.actor), [content.session.actor])
  // The desk keys the page by the visit, so another first item ("Choose sections" from the
  // palette while settings is shown) mounts it afresh; the visit has already asked the guard.
  const [active, setActive] = useState<SettingsItem>(() => startItem(groups, start))
  const heading = useRef<HTMLHeadingElement>(null)

  // The page it replaced took the focus with it (the sidebar row that opened settings, a palette
  // origin): the heading of the item shown takes it, as on every new page.
  useLayoutEffect(() => {
    if (focusIsLost()) placeFocus(heading.current)
  }, [])

  const choose = (item: SettingsItem) => {
    if (item.id === active.id) return
    if (content.choice.allowLeave()) setActive(item)
  }

  return (
    <div className="console-settings">
      <aside id="console-sidebar" className="console-sidebar console-settings-sidebar" hidden={railHidden}>
        <button type="button" className="console-settings-back" onClick={back}>
          <ArrowLeft size={15} aria-hidden="true" />
          Back to workspace
        </button>
        <div className="console-settings-title">Settings</div>
        <nav className="console-settings-nav" aria-label="Settings sections">
          {groups.map((group) => (
            <div key={group.name} className="console-sidebar-group" role="group" aria-label={group.name}>
              <div className="console-sidebar-heading" aria-hidden="true">
                {group.name}
              </div>
              {group.sections.map((item) => (
                <button
                  key={item.id}
                  type="button"
                  className="console-sidebar-row"
                  data-planned={item.planned ? 'true' : undefined}
                  title={item.planned ? 'Not available yet' : undefined}
                  aria-current={item.id === active.id ? 'page' : undefined}
                  onClick={() => choose(item)}
                >
                  <item.Icon size={16} strokeWidth={1.75} aria-hidden="true" />
                  <span className="console-sidebar-label">{item.label}</span>
                </button>
              ))}
            </div>
          ))}
        </nav>
      </aside>
      {/* Built afresh for each item, so an item's own state starts again when it is shown again. */}
      <main
        key={active.id}
        id="main-content"
        className="console-main console-settings-main"
        aria-labelledby="console-settings-heading"
      >
        <div className="console-settings-content">
          <header className="console-settings-header">
            {railHidden && (
              <button
                type="button"
                className="console-settings-icon-button"
                aria-label="Back to workspace"
                title="Back to workspace"
                onClick={back}
              >
                <ArrowLeft size={16} aria-hidden="true" />
              </button>
            )}
            <h1 ref={heading} id="console-settings-heading" {...pageMark}>
              {active.label}
            </h1>
          </header>
          <SettingsContent item={active} {...content} />
        </div>
      </main>
    </div>
  )
}
