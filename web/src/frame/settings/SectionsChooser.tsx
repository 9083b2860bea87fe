import { Button, StatusLine } from '../kit'
import { canHide, isReady, layers, workspaceName } from '../navigation'
import type { StaffApi } from '../service'
import type { SectionsChoice } from '../desk/settingsArea'
import { SettingRow, SettingsGroup } from './SettingsBlocks'
import { useSectionChoice } from './useSectionChoice'

export interface SectionsChooserProps {
  /** The session's own client; the save goes through the edited workspace's client. */
  api: StaffApi
  choice: SectionsChoice
}

export function SectionsChooser({ api, choice }: SectionsChooserProps) {
  const { draft, dirty, busy, feedback, setShown, showAll, save } = useSectionChoice(api, choice)
  const { workspace } = choice

  return (
    <>
      <div className="console-choice-bar">
        <p>Choose what appears in your sidebar for {workspaceName(workspace)}. Grey sections are not available yet.</p>
        {/* Both stay focusable while busy and once there is nothing left to do: the focus stays on them. */}
        <Button className="console-settings-button" unavailable={busy || draft.length === 0} onClick={showAll}>
          Show all
        </Button>
        <Button className="console-settings-button" unavailable={busy || !dirty} onClick={save}>
          {busy ? 'Saving…' : 'Save'}
        </Button>
      </div>
      <StatusLine error={feedback.error}>{feedback.text}</StatusLine>
      {layers.map((layer) => (
        <section key={layer.id} className="console-choice-layer" aria-labelledby={`console-choice-${layer.id}`}>
          <div className="console-choice-layer-title" id={`console-choice-${layer.id}`}>
            <layer.Icon size={16} aria-hidden="true" />
            {layer.name}
          </div>
          {layer.groups
            .filter((group) => group.name !== '')
            .map((group) => {
              const sections = group.sections.filter((section) => canHide(section.id))
              if (sections.length === 0) return null
              return (
                <SettingsGroup key={group.name} heading={group.name}>
                  {sections.map((section) => (
                    <SettingRow
                      key={section.id}
                      htmlFor={`section-${section.id}`}
                      dimmed={!isReady(workspace, section.id)}
                      label={
                        <>
                          <section.Icon size={15} aria-hidden="true" />
                          {section.name}
                        </>
                      }
                    >
                      <input
                        type="checkbox"
                        role="switch"
                        id={`section-${section.id}`}
                        className="console-settings-switch"
                        disabled={busy}
                        checked={!draft.includes(section.id)}
                        onChange={(event) => setShown(section.id, event.target.checked)}
                      />
                    </SettingRow>
                  ))}
                </SettingsGroup>
              )
            })}
        </section>
      ))}
    </>
  )
}
