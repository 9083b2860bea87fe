// The support page on its own, over the sample inquiries (28 of them, every inbox, kind and
// status, with follow-ups and deletion requests), for any inbox role and workspace.
import { useState } from 'react'
import type { InboxRole } from '../../../src/frame/records'
import SupportWorkspace from '../../../src/support/SupportWorkspace'
import type { FakeService } from '../../fake-service'
import { useGuardedView } from '../guardedView'
import { registerScenario } from '../registry'

const roles: readonly InboxRole[] = ['support', 'privacy', 'administrator']
const workspaces = ['group', 'zelvo', 'pendrel'] as const

const sameInquiry = (a?: string, b?: string) => a === b

function SupportPage({ fake, params }: { fake: FakeService; params: URLSearchParams }) {
  const role = roles.find((value) => value === params.get('role')) ?? 'administrator'
  const workspace = workspaces.find((value) => value === params.get('workspace')) ?? 'group'
  const [api] = useState(() => fake.api.forDesk(workspace))
  const { view: selected, navigate, guard } = useGuardedView<string>(params.get('inquiry') ?? undefined, sameInquiry)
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
