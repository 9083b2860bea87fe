// The whole console: the desk with a session of the chosen actor and the fake service.
import { useAppearance } from '../../../src/frame/chrome'
import { ConsoleBoundary, ConsoleDesk } from '../../../src/frame/desk'
import type { Session } from '../../../src/frame/service'
import { createFakeService } from '../../fake-service'
import { registerScenario } from '../registry'

function HarnessConsole({ session }: { session: Session }) {
  const appearance = useAppearance()
  return (
    <ConsoleDesk
      key={session.actor.uid}
      session={session}
      appearance={appearance}
      signOut={() => window.location.reload()}
    />
  )
}

// Under the root boundary the shipped console has, so a fault meets what it meets in the window.
function WholeConsole({ session }: { session: Session }) {
  return (
    <ConsoleBoundary>
      <HarnessConsole session={session} />
    </ConsoleBoundary>
  )
}

registerScenario({
  id: 'console',
  title: 'The whole console with the sample data (?actor=, ?workspace=)',
  whole: true,
  render: ({ session }) => <WholeConsole session={session} />,
})

registerScenario({
  id: 'console-empty',
  title: 'The whole console over a service that holds no data',
  service: (actor) => createFakeService({ actor }),
  whole: true,
  render: ({ session }) => <WholeConsole session={session} />,
})
