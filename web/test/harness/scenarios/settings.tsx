// The settings area alone (?actor=, ?item=, ?workspace=), with a stand-in for the desk's choices: the
// hidden sections, the guard slot and the destination switch live in this page.
import { useCallback, useRef, useState } from 'react'
import { useAppearance } from '../../../src/frame/chrome'
import type { NavigationGuard } from '../../../src/frame/desk'
import type { ConnectedWorkspaceId } from '../../../src/frame/navigation'
import type { Session } from '../../../src/frame/service'
import { SettingsPage } from '../../../src/frame/settings'
import { registerScenario } from '../registry'

const workspaces: readonly ConnectedWorkspaceId[] = ['group', 'zelvo', 'pendrel']

function SettingsArea({ session, params }: { session: Session; params: URLSearchParams }) {
  const workspace = workspaces.find((id) => id === params.get('workspace')) ?? 'group'
  const appearance = useAppearance()
  const [hidden, setHidden] = useState<readonly string[]>(session.actor.hiddenSections?.[workspace] ?? [])
  const [includeGroup, setIncludeGroup] = useState(false)
  const [railHidden, setRailHidden] = useState(params.get('rail') === 'hidden')
  const [backs, setBacks] = useState(0)
  const slot = useRef<NavigationGuard | undefined>(undefined)
  const guard = useCallback((next?: NavigationGuard) => {
    slot.current = next
  }, [])
  const allowLeave = useCallback(() => (slot.current ? slot.current() : true), [])
  const saved = useCallback((ids: readonly string[]) => setHidden([...ids]), [])

  return (
    <div className="console-frame console-desk" data-settings="true">
      <div className="flex gap-3 px-3 py-2 text-xs">
        <button type="button" onClick={() => setRailHidden((was) => !was)}>
          Flip rail
        </button>
        <output aria-label="Hidden sections">{hidden.join(' ')}</output>
        <output aria-label="Steps back">{backs}</output>
      </div>
      <SettingsPage
        key={workspace}
        session={session}
        {...appearance}
        signOut={() => {
          if (allowLeave()) window.location.reload()
        }}
        back={() => {
          if (allowLeave()) setBacks((count) => count + 1)
        }}
        railHidden={railHidden}
        start={params.get('item') ?? undefined}
        includeGroup={includeGroup}
        setIncludeGroup={setIncludeGroup}
        choice={{ workspace, hidden, guard, allowLeave, saved }}
      />
    </div>
  )
}

registerScenario({
  id: 'settings',
  title: 'The settings area alone (?actor=, ?item=, ?workspace=, ?rail=hidden) over the fake service',
  render: ({ session, params }) => <SettingsArea session={session} params={params} />,
  framed: true,
})
