// The overview page alone, for any actor (?actor=) over the sample data, with the desk's go and
// change recorded in a list so a test can read where each action leads.
import { useState } from 'react'
import { scopedActor, type Actor } from '../../../src/frame/records'
import OverviewWorkspace from '../../../src/reports/OverviewWorkspace'
import type { FakeService } from '../../fake-service'
import { registerScenario } from '../registry'

function OverviewPage({ fake, actor }: { fake: FakeService; actor: Actor }) {
  const [api] = useState(() => fake.api.forDesk('group'))
  const [calls, setCalls] = useState<string[]>([])
  const record = (text: string) => setCalls((was) => [...was, text])
  return (
    <main className="min-h-screen px-6 py-5">
      <OverviewWorkspace
        api={api}
        actor={scopedActor(actor, 'group')}
        workspace="group"
        go={(page, intent) => record(intent === undefined ? `go ${page}` : `go ${page} ${intent}`)}
        change={(workspace) => record(`change ${workspace}`)}
      />
      <ol aria-label="Desk calls" className="mt-6 text-xs">
        {calls.map((call, index) => (
          <li key={index}>{call}</li>
        ))}
      </ol>
    </main>
  )
}

registerScenario({
  id: 'overview',
  title: 'The overview page alone (?actor=) over the sample data; go and change are listed',
  render: ({ fake, actor }) => <OverviewPage fake={fake} actor={actor} />,
})
