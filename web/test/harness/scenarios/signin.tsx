// The sign-in frame, which the offline preview never shows, over a stand-in session provider:
// every attempt is busy for ?delay= ms (400 by default) and then fails with feedback, except the
// password "correct horse", which signs in. ?signin=off makes signing in impossible.
import { useState } from 'react'
import { useAppearance, WindowBar } from '../../../src/frame/chrome'
import { SignInForm } from '../../../src/frame/signin'
import { registerScenario } from '../registry'

const refusedText = 'That Qel Account and password do not match.'

function SignInFrame({ params }: { params: URLSearchParams }) {
  useAppearance()
  const [busy, setBusy] = useState(false)
  const [feedback, setFeedback] = useState<string | undefined>(params.get('feedback') ?? undefined)
  const [signedIn, setSignedIn] = useState<string>()
  const [attempts, setAttempts] = useState(0)
  const delay = Number(params.get('delay') ?? 400)

  const signIn = (email: string, password: string) => {
    setAttempts((count) => count + 1)
    setBusy(true)
    setFeedback(undefined)
    window.setTimeout(() => {
      setBusy(false)
      if (password === 'correct horse') setSignedIn(email)
      else setFeedback(refusedText)
    }, delay)
  }

  if (signedIn !== undefined) {
    return (
      <p role="status" className="p-6">
        Signed in as {signedIn} after {attempts} attempts
      </p>
    )
  }
  return (
    <div className="console-frame console-sign-in">
      <WindowBar />
      <div className="console-sign-in-scroll">
        <SignInForm signIn={signIn} busy={busy} feedback={feedback} canSignIn={params.get('signin') !== 'off'} />
      </div>
    </div>
  )
}

registerScenario({
  id: 'signin',
  title: 'The sign-in frame over a stand-in provider (?delay=, ?signin=off, ?feedback=)',
  render: ({ params }) => <SignInFrame params={params} />,
  framed: true,
})
