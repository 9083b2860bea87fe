import { useCallback } from 'react'
import { Button, StatusLine, useAsyncData } from '../kit'
import type { StaffApi } from '../service'
import { SettingRow, SettingsGroup } from './SettingsBlocks'

export interface ConnectionSettingsProps {
  /** The session's own client, not a workspace's. */
  api: StaffApi
}

export function ConnectionSettings({ api }: ConnectionSettingsProps) {
  const check = useCallback((signal: AbortSignal) => api.json('/staff/session', { signal }), [api])
  const { error, loading, reload } = useAsyncData(check)
  return (
    <>
      <SettingsGroup heading="Service">
        <SettingRow label="Environment">Offline preview</SettingRow>
        <SettingRow label="API endpoint">Disconnected</SettingRow>
        <SettingRow label="Version">0.1.0</SettingRow>
      </SettingsGroup>
      <SettingsGroup heading="Staff access">
        <SettingRow label="Connection status">
          <StatusLine error={error !== undefined}>{error ?? (loading ? 'Checking…' : 'Verified')}</StatusLine>
        </SettingRow>
        <SettingRow label="Diagnostics">
          <Button className="console-settings-button" unavailable={loading} onClick={reload}>
            Check connection
          </Button>
        </SettingRow>
      </SettingsGroup>
    </>
  )
}
