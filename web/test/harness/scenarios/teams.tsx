// The teams page on its own, over the sample teams data (30 members over two service pages in the
// group workspace, 12 in ZELVO, 4 in Pendrel where the viewer is no owner), for any actor.
import { useCallback, useRef, useState } from 'react'
import type { NavigationGuard } from '../../../src/frame/records'
import TeamsWorkspace from '../../../src/teams/TeamsWorkspace'
import type { FakeService } from '../../fake-service'
import { registerScenario } from '../registry'

const workspaces = ['group', 'zelvo', 'pendrel'] as const

function TeamsPage({ fake, params, self }: { fake: FakeService; params: URLSearchParams; self: string }) {
  const workspace = workspaces.find((value) => value === params.get('workspace')) ?? 'group'
  const [api] = useState(() => fake.api.forDesk(workspace))
  // One slot stands in for the desk's guard; the page fills and empties it.
  const slot = useRef<NavigationGuard | undefined>(undefined)
  const guard = useCallback((next?: NavigationGuard) => {
    slot.current = next
  }, [])
  return (
    <main className="h-screen overflow-auto">
      <TeamsWorkspace api={api} workspace={workspace} self={self} guard={guard} />
    </main>
  )
}

registerScenario({
  id: 'teams',
  title: 'The teams page alone (?workspace=, ?actor=) over the sample teams data',
  render: ({ fake, params, actor }) => <TeamsPage fake={fake} params={params} self={actor.uid} />,
})
