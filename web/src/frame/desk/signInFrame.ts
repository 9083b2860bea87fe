export interface SignInFormProps {
  signIn: (email: string, password: string) => void
  busy: boolean
  feedback?: string
  canSignIn: boolean
}
