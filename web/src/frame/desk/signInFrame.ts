import type { ComponentType } from 'react'

export interface SignInFormProps {
  signIn: (email: string, password: string) => void
  busy: boolean
  feedback?: string
  canSignIn: boolean
}

// The sign-in form of the frame; it has no entry until it is built.
export const signInForm: ComponentType<SignInFormProps> | undefined = undefined
