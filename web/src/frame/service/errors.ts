export const connectionFailureText = 'The connection did not complete. Check the service and try again.'
export const serviceFailureText = 'The Qel service could not complete the request. Try again.'

const teamTexts: Readonly<Record<string, string>> = {
  TEAM_CONFLICT: 'Membership changed. Close the panel, refresh and try again.',
  TEAM_ACCOUNT_UNAVAILABLE: 'Use an active Qel Account with a verified email address.',
  TEAM_IN_USE: 'Move everyone out of this team before removing it.',
  TEAM_NAME_TAKEN: 'Choose a different team name.',
  TEAM_MEMBER_PROTECTED: 'This account is protected from changes.',
}

type Rule = { status?: number; code?: string; text: string }

// Checked in order after the team codes; the first that holds wins.
const rules: readonly Rule[] = [
  { status: 401, text: 'Your session expired. Sign in again.' },
  { code: 'VERIFIED_EMAIL_REQUIRED', text: 'Verify your Qel Account email, then sign in again.' },
  {
    code: 'ACCOUNT_ACCESS_DISABLED',
    text: 'Your Qel Account profile is inactive or missing. Finish setup in the Qel One phone app or contact your Qel administrator.',
  },
  { code: 'ATTACHMENT_UNAVAILABLE', text: 'This attachment is unavailable.' },
  { status: 403, text: 'This Qel Account does not have permission for this operation.' },
  { status: 404, text: 'This record could not be found.' },
  { status: 409, text: 'This article changed. Reload its current revision before saving.' },
  { status: 429, text: 'The request limit was reached. Wait briefly and try again.' },
  { code: 'ATTACHMENT_TOO_LARGE', text: 'This attachment is larger than 25 MB.' },
  { code: 'INVALID_EDITORIAL_IMAGE', text: 'Choose a valid JPEG, PNG or WebP image up to 6 MB.' },
  { status: 400, text: 'Check the required fields and try again.' },
]

/** The fixed text of a team change's refusal, or nothing for any other code. */
export function teamErrorMessage(code: string | null | undefined): string | undefined {
  return code != null && Object.hasOwn(teamTexts, code) ? teamTexts[code] : undefined
}

export function apiErrorMessage(status: number, code?: string | null): string {
  const team = teamErrorMessage(code)
  if (team !== undefined) return team
  const rule = rules.find((candidate) =>
    candidate.code !== undefined ? candidate.code === code : candidate.status === status,
  )
  return rule?.text ?? serviceFailureText
}

/** A service refusal: the HTTP status of the answer and the service's error code. */
export class ApiError extends Error {
  readonly status: number
  readonly code?: string

  constructor(status: number, code?: string) {
    super(apiErrorMessage(status, code))
    this.name = 'ApiError'
    this.status = status
    if (code !== undefined) this.code = code
  }
}

/** The text shown for any failure: a refusal's own message, else the connection text. */
export function errorMessage(error: unknown): string {
  return error instanceof ApiError ? error.message : connectionFailureText
}
