import { ShieldCheck } from 'lucide-react'
import type { FormEvent } from 'react'
import { Button } from '../kit'
import type { SignInFormProps } from '../desk/signInFrame'
import { SignInWaves } from './SignInWaves'
import './signin.css'

// Resolved against the script's own address, wherever the bundle is served from.
const iconUrl = new URL('../../../../host/icons/icon.png', import.meta.url).href

function fieldText(form: HTMLFormElement, name: string): string {
  const field = form.elements.namedItem(name)
  return field instanceof HTMLInputElement ? field.value : ''
}

export function SignInForm({ signIn, busy, feedback, canSignIn }: SignInFormProps) {
  // Signing in impossible: nothing can be typed or sent. Busy: the same refusal, but the fields and
  // the button keep the focus the user left on them, so the next key after a refusal goes on there.
  const closed = !canSignIn
  const held = busy && !closed
  const fieldState = { disabled: closed, readOnly: held, 'aria-disabled': held ? true : undefined }

  // The page never submits itself: the form only hands its two values to the provider.
  const submit = (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault()
    if (busy || !canSignIn) return
    const form = event.currentTarget
    const email = fieldText(form, 'email')
    const password = fieldText(form, 'password')
    const passwordField = form.elements.namedItem('password')
    if (passwordField instanceof HTMLInputElement) passwordField.value = ''
    signIn(email, password)
  }

  return (
    <main className="console-sign-in-main">
      <section className="console-sign-in-panel" aria-labelledby="console-sign-in">
        <header className="console-sign-in-header">
          <img src={iconUrl} alt="" width={72} height={72} />
          <h1 id="console-sign-in">Qel One</h1>
          <p>Sign in with your Qel Account</p>
        </header>
        <form
          className="console-sign-in-form"
          aria-describedby="console-sign-in-environment"
          aria-busy={busy}
          onSubmit={submit}
        >
          <label>
            <span>Qel Account email</span>
            <input name="email" type="email" autoComplete="username" required {...fieldState} />
          </label>
          <label>
            <span>Password</span>
            <input name="password" type="password" autoComplete="current-password" required {...fieldState} />
          </label>
          {/* In the page while empty (taking no space), so that a refusal changes its text and is spoken. */}
          <p role="alert" className="console-sign-in-feedback">
            {feedback || null}
          </p>
          <Button type="submit" className="console-sign-in-submit" disabled={closed} unavailable={held}>
            {busy ? 'Signing in…' : 'Sign in'}
          </Button>
        </form>
        <p id="console-sign-in-environment" className="console-sign-in-environment">
          <ShieldCheck size={15} aria-hidden="true" />
          Production · authorized Qel Accounts
        </p>
      </section>
      {/* After the form, so that its pause control follows the form's button in the tab order;
          the waves stay drawn behind the panel. */}
      <SignInWaves />
    </main>
  )
}
