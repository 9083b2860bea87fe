import { SettingRow, SettingsGroup } from './SettingsBlocks'

export interface PublishingSettingsProps {
  includeGroup: boolean
  setIncludeGroup: (include: boolean) => void
}

export function PublishingSettings({ includeGroup, setIncludeGroup }: PublishingSettingsProps) {
  return (
    <SettingsGroup heading="Destinations for new ZELVO drafts">
      <SettingRow label="Include Qel Group" htmlFor="console-settings-publish-group">
        <input
          type="checkbox"
          role="switch"
          id="console-settings-publish-group"
          className="console-settings-switch"
          checked={includeGroup}
          onChange={(event) => setIncludeGroup(event.target.checked)}
        />
      </SettingRow>
    </SettingsGroup>
  )
}
