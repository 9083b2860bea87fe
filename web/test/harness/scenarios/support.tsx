// The support page on its own, over the sample inquiries (28 of them, every inbox, kind and
// status, with follow-ups and deletion requests), with the inbox role of ?actor= in ?workspace=.
import { useState } from 'react'
import type { ConnectedWorkspaceId, InboxRole } from '../../../src/frame/records'
import SupportWorkspace from '../../../src/support/SupportWorkspace'
import type { FakeService } from '../../fake-service'
import { useGuardedView } from '../guardedView'
import { registerScenario, roleFrom, workspaceFrom } from '../registry'

const sameInquiry = (a?: string, b?: string) => a === b

interface SupportPageProps {
  fake: FakeService
  params: URLSearchParams
  workspace: ConnectedWorkspaceId
  role: InboxRole
}

function SupportPage({ fake, params, workspace, role }: SupportPageProps) {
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
  title: 'The support page alone (?actor=, ?workspace=, ?intent=, ?inquiry=) over the sample inquiries',
  render: ({ fake, actor, params }) => {
    const workspace = workspaceFrom(params)
    const role = roleFrom(actor, workspace, 'inbox')
    return <SupportPage fake={fake} params={params} workspace={workspace} role={role} />
  },
})
