// The whole console: the desk with a session of the chosen actor and the fake service.
import { useAppearance } from '../../../src/frame/chrome'
import { ConsoleDesk } from '../../../src/frame/desk'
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

registerScenario({
  id: 'console',
  title: 'The whole console with the sample data (?actor=, ?workspace=)',
  render: ({ session }) => <HarnessConsole session={session} />,
})

registerScenario({
  id: 'console-empty',
  title: 'The whole console over a service that holds no data',
  service: (actor) => createFakeService({ actor }),
  render: ({ session }) => <HarnessConsole session={session} />,
})
