import type { ReactNode } from 'react'

export interface SettingsGroupProps {
  heading: ReactNode
  children?: ReactNode
}

export function SettingsGroup({ heading, children }: SettingsGroupProps) {
  return (
    <section className="console-settings-group">
      <h2>{heading}</h2>
      <div className="console-settings-rows">{children}</div>
    </section>
  )
}

export interface SettingRowProps {
  label: ReactNode
  /** The control that the label names. */
  htmlFor?: string
  /** The whole row belongs to a later release. */
  planned?: boolean
  /** Only the label is dimmed (a section that is not ready here). */
  dimmed?: boolean
  children?: ReactNode
}

export function SettingRow({ label, htmlFor, planned = false, dimmed = false, children }: SettingRowProps) {
  const dim = dimmed ? 'true' : undefined
  return (
    <div className="console-setting-row" data-planned={planned ? 'true' : undefined}>
      {htmlFor ? (
        <label htmlFor={htmlFor} className="console-setting-label" data-planned={dim}>
          {label}
        </label>
      ) : (
        <span className="console-setting-label" data-planned={dim}>
          {label}
        </span>
      )}
      <div className="console-setting-value">{children}</div>
    </div>
  )
}

export interface PlannedSettingsProps {
  items: readonly string[]
}

export function PlannedSettings({ items }: PlannedSettingsProps) {
  return (
    <SettingsGroup heading="Not available yet">
      {items.map((item) => (
        <SettingRow key={item} label={item} planned />
      ))}
    </SettingsGroup>
  )
}
