import { ChevronDown } from 'lucide-react'
import { themes, type Theme } from '../chrome'
import { SettingRow, SettingsGroup } from './SettingsBlocks'

const themeLabels: Readonly<Record<Theme, string>> = { system: 'System', light: 'Light', dark: 'Dark' }

export interface AppearanceSettingsProps {
  theme: Theme
  setTheme: (theme: Theme) => void
  collapsed: boolean
  toggle: () => void
}

export function AppearanceSettings({ theme, setTheme, collapsed, toggle }: AppearanceSettingsProps) {
  return (
    <>
      <SettingsGroup heading="Display">
        <SettingRow label="Theme" htmlFor="console-settings-theme">
          <span className="console-settings-select">
            <select
              id="console-settings-theme"
              value={theme}
              onChange={(event) => {
                const chosen = themes.find((candidate) => candidate === event.target.value)
                if (chosen) setTheme(chosen)
              }}
            >
              {themes.map((value) => (
                <option key={value} value={value}>
                  {themeLabels[value]}
                </option>
              ))}
            </select>
            <ChevronDown size={14} aria-hidden="true" />
          </span>
        </SettingRow>
      </SettingsGroup>
      <SettingsGroup heading="Workspace layout">
        <SettingRow label="Show workspace sidebar" htmlFor="console-settings-workspace-rail">
          <input
            type="checkbox"
            role="switch"
            id="console-settings-workspace-rail"
            className="console-settings-switch"
            checked={!collapsed}
            onChange={toggle}
          />
        </SettingRow>
      </SettingsGroup>
    </>
  )
}
