import { fireEvent, render, screen } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { describe, expect, it, vi } from 'vitest'
import { SignInForm } from './SignInForm'

type Props = Parameters<typeof SignInForm>[0]

function show(props: Partial<Props> = {}) {
  const signIn = vi.fn()
  const view = render(<SignInForm signIn={signIn} busy={false} canSignIn {...props} />)
  const email = screen.getByLabelText('Qel Account email') as HTMLInputElement
  const password = screen.getByLabelText('Password') as HTMLInputElement
  const form = email.form as HTMLFormElement
  return { ...view, signIn, email, password, form }
}

describe('SignInForm', () => {
  it('hands the e-mail and password over, clears the password and keeps the e-mail', async () => {
    const user = userEvent.setup()
    const { signIn, email, password } = show()
    await user.type(email, 'staff@example.com')
    await user.type(password, 'secret')
    await user.click(screen.getByRole('button', { name: 'Sign in' }))
    expect(signIn).toHaveBeenCalledExactlyOnceWith('staff@example.com', 'secret')
    expect(password.value).toBe('')
    expect(email.value).toBe('staff@example.com')
  })

  it('stops the page from submitting itself', () => {
    const { form, email, password } = show()
    fireEvent.change(email, { target: { value: 'a@example.com' } })
    fireEvent.change(password, { target: { value: 'x' } })
    const event = new Event('submit', { bubbles: true, cancelable: true })
    form.dispatchEvent(event)
    expect(event.defaultPrevented).toBe(true)
  })

  it('with signing in impossible, disables everything and sends nothing', () => {
    const { signIn, email, password, form } = show({ canSignIn: false })
    expect(email).toBeDisabled()
    expect(password).toBeDisabled()
    expect(screen.getByRole('button', { name: 'Sign in' })).toBeDisabled()
    fireEvent.submit(form)
    expect(signIn).not.toHaveBeenCalled()
  })

  it('while busy, refuses every key and press but keeps the focus where it is', async () => {
    const user = userEvent.setup()
    const { signIn, email, password, form } = show({ busy: true })
    const button = screen.getByRole('button', { name: 'Signing in…' })
    for (const element of [email, password, button]) {
      expect(element).toHaveAttribute('aria-disabled', 'true')
      expect(element).toBeEnabled()
    }
    expect(email).toHaveAttribute('readonly')
    expect(password).toHaveAttribute('readonly')
    await user.click(password)
    await user.keyboard('typed{Enter}')
    expect(password).toHaveFocus()
    expect(password.value).toBe('')
    await user.click(button)
    expect(button).toHaveFocus()
    fireEvent.submit(form)
    expect(signIn).not.toHaveBeenCalled()
  })

  it('gives the fields and the button back after a refused attempt, the focus still on the field', async () => {
    const user = userEvent.setup()
    const { signIn, email, password, rerender } = show()
    await user.type(email, 'staff@example.com')
    await user.type(password, 'wrong{Enter}')
    rerender(<SignInForm signIn={signIn} busy canSignIn />)
    expect(password).toHaveFocus()
    rerender(<SignInForm signIn={signIn} busy={false} canSignIn feedback="No." />)
    expect(password).toHaveFocus()
    expect(password).not.toHaveAttribute('readonly')
    expect(password).not.toHaveAttribute('aria-disabled')
    expect(screen.getByRole('button', { name: 'Sign in' })).not.toHaveAttribute('aria-disabled')
    await user.keyboard('again{Enter}')
    expect(signIn).toHaveBeenLastCalledWith('staff@example.com', 'again')
  })

  it('marks the form busy and reads "Signing in…" while busy', () => {
    const { form } = show({ busy: true })
    expect(form).toHaveAttribute('aria-busy', 'true')
    expect(screen.queryByRole('button', { name: 'Sign in' })).toBeNull()
  })

  it('keeps the typed e-mail when a failed attempt comes back with feedback', async () => {
    const user = userEvent.setup()
    const { signIn, email, password, rerender } = show()
    await user.type(email, 'staff@example.com')
    await user.type(password, 'wrong{Enter}')
    expect(signIn).toHaveBeenCalledWith('staff@example.com', 'wrong')
    // The alert stands, empty, before the refusal: its new text is spoken.
    const alert = screen.getByRole('alert')
    expect(alert).toBeEmptyDOMElement()
    rerender(<SignInForm signIn={signIn} busy={false} canSignIn feedback="That account could not sign in." />)
    expect(screen.getByRole('alert')).toBe(alert)
    expect(alert).toHaveTextContent('That account could not sign in.')
    expect(email.value).toBe('staff@example.com')
    expect(password.value).toBe('')
  })

  it('shows feedback as text, never as markup', () => {
    show({ feedback: '<b>bold</b>' })
    const alert = screen.getByRole('alert')
    expect(alert).toHaveTextContent('<b>bold</b>')
    expect(alert.querySelector('b')).toBeNull()
  })

  it('shows no alert text without feedback, and names the form by the environment line', () => {
    const { form } = show()
    expect(screen.getByRole('alert')).toBeEmptyDOMElement()
    expect(screen.getByRole('heading', { level: 1, name: 'Qel One' })).toBeInTheDocument()
    expect(form).toHaveAccessibleDescription('Production · authorized Qel Accounts')
    expect(screen.getByRole('region', { name: 'Qel One' })).toBeInTheDocument()
  })
})
