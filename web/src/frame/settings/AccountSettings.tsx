import { scopedActor, workspaceName } from '../navigation'
import type { Session } from '../service'
import { SettingRow, SettingsGroup } from './SettingsBlocks'

/** Every word with a capital first letter: publisher reads Publisher, no access reads No Access. */
export function capitalizeWords(text: string): string {
  return text
    .split(' ')
    .map((word) => word.charAt(0).toUpperCase() + word.slice(1))
    .join(' ')
}

export interface AccountSettingsProps {
  session: Session
  signOut: () => void
  workspace: string
}

export function AccountSettings({ session, signOut, workspace }: AccountSettingsProps) {
  const scoped = scopedActor(session.actor, workspace)
  return (
    <>
      <SettingsGroup heading="Account details">
        <SettingRow label="Email address">{session.identity.email}</SettingRow>
      </SettingsGroup>
      <SettingsGroup heading={'Access in ' + workspaceName(workspace)}>
        <SettingRow label="Team management">{scoped.manager === true ? 'Allowed' : 'No access'}</SettingRow>
        <SettingRow label="Editorial role">{capitalizeWords(scoped.editorial || 'No access')}</SettingRow>
        <SettingRow label="Inbox role">{capitalizeWords(scoped.inbox || 'No access')}</SettingRow>
      </SettingsGroup>
      <SettingsGroup heading="Session">
        <SettingRow label="Current session">
          <button type="button" className="console-settings-button" onClick={signOut}>
            Reset preview
          </button>
        </SettingRow>
      </SettingsGroup>
    </>
  )
}
