import type { ComponentType } from 'react'
import { SignInForm } from '../signin'

export interface SignInFormProps {
  signIn: (email: string, password: string) => void
  busy: boolean
  feedback?: string
  canSignIn: boolean
}

// The sign-in form of the frame.
export const signInForm: ComponentType<SignInFormProps> | undefined = SignInForm
