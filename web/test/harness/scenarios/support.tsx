// The support page on its own, over the sample inquiries (28 of them, every inbox, kind and
// status, with follow-ups and deletion requests), for any inbox role and workspace.
import { useCallback, useRef, useState } from 'react'
import type { InboxRole, NavigationGuard } from '../../../src/frame/records'
import SupportWorkspace from '../../../src/support/SupportWorkspace'
import type { FakeService } from '../../fake-service'
import { registerScenario } from '../registry'

const roles: readonly InboxRole[] = ['support', 'privacy', 'administrator']
const workspaces = ['group', 'zelvo', 'pendrel'] as const

function SupportPage({ fake, params }: { fake: FakeService; params: URLSearchParams }) {
  const role = roles.find((value) => value === params.get('role')) ?? 'administrator'
  const workspace = workspaces.find((value) => value === params.get('workspace')) ?? 'group'
  const [api] = useState(() => fake.api.forDesk(workspace))
  const [selected, setSelected] = useState<string | undefined>(params.get('inquiry') ?? undefined)
  // One slot stands in for the desk's guard, asked before every move as the desk does.
  const slot = useRef<NavigationGuard | undefined>(undefined)
  const guard = useCallback((next?: NavigationGuard) => {
    slot.current = next
  }, [])
  const navigate = useCallback(
    (messageId?: string) => {
      if (messageId === selected) return true
      if (slot.current && !slot.current()) return false
      setSelected(messageId)
      return true
    },
    [selected],
  )
  return (
    <main className="h-screen overflow-auto">
      <SupportWorkspace
        api={api}
        workspace={workspace}
        role={role}
        intent={params.get('intent') ?? undefined}
        selected={selected}
        navigate={navigate}
        guard={guard}
      />
    </main>
  )
}

registerScenario({
  id: 'support',
  title: 'The support page alone (?role=, ?workspace=, ?intent=, ?inquiry=) over the sample inquiries',
  render: ({ fake, params }) => <SupportPage fake={fake} params={params} />,
})
