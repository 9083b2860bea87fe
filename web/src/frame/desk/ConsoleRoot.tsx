import { useAppearance, WindowBar } from '../chrome'
import { usePreviewSession } from '../service'
import { SignInForm } from '../signin'
import { useFocusKeeper } from '../kit'
import { ConsoleBoundary } from './ConsoleBoundary'
import { ConsoleDesk } from './ConsoleDesk'

const noSignIn = () => undefined

function ConsoleContent() {
  const state = usePreviewSession()
  const appearance = useAppearance()
  const { session } = state

  if (session) {
    return <ConsoleDesk key={session.actor.uid} session={session} appearance={appearance} signOut={state.signOut} />
  }

  return (
    <div className="console-frame console-sign-in">
      <WindowBar />
      <div className="console-sign-in-scroll">
        <SignInForm
          signIn={state.signIn ?? noSignIn}
          busy={state.busy ?? false}
          feedback={state.feedback}
          canSignIn={state.canSignIn ?? false}
        />
      </div>
    </div>
  )
}

export function ConsoleRoot() {
  useFocusKeeper()
  return (
    <ConsoleBoundary>
      <ConsoleContent />
    </ConsoleBoundary>
  )
}
