import { describe, expect, it } from 'vitest'
import { ApiError, apiErrorMessage, errorMessage, teamErrorMessage } from './index'

const texts = {
  teamConflict: 'Membership changed. Close the panel, refresh and try again.',
  teamAccount: 'Use an active Qel Account with a verified email address.',
  teamInUse: 'Move everyone out of this team before removing it.',
  teamName: 'Choose a different team name.',
  teamProtected: 'This account is protected from changes.',
  expired: 'Your session expired. Sign in again.',
  verify: 'Verify your Qel Account email, then sign in again.',
  disabled:
    'Your Qel Account profile is inactive or missing. Finish setup in the Qel One phone app or contact your Qel administrator.',
  attachmentGone: 'This attachment is unavailable.',
  forbidden: 'This Qel Account does not have permission for this operation.',
  missing: 'This record could not be found.',
  conflict: 'This article changed. Reload its current revision before saving.',
  limit: 'The request limit was reached. Wait briefly and try again.',
  tooLarge: 'This attachment is larger than 25 MB.',
  image: 'Choose a valid JPEG, PNG or WebP image up to 6 MB.',
  fields: 'Check the required fields and try again.',
  other: 'The Qel service could not complete the request. Try again.',
  connection: 'The connection did not complete. Check the service and try again.',
}

describe('apiErrorMessage', () => {
  it.each([
    // every row on its own
    [500, 'TEAM_CONFLICT', texts.teamConflict],
    [500, 'TEAM_ACCOUNT_UNAVAILABLE', texts.teamAccount],
    [500, 'TEAM_IN_USE', texts.teamInUse],
    [500, 'TEAM_NAME_TAKEN', texts.teamName],
    [500, 'TEAM_MEMBER_PROTECTED', texts.teamProtected],
    [401, undefined, texts.expired],
    [500, 'VERIFIED_EMAIL_REQUIRED', texts.verify],
    [500, 'ACCOUNT_ACCESS_DISABLED', texts.disabled],
    [500, 'ATTACHMENT_UNAVAILABLE', texts.attachmentGone],
    [403, undefined, texts.forbidden],
    [404, undefined, texts.missing],
    [409, undefined, texts.conflict],
    [429, undefined, texts.limit],
    [500, 'ATTACHMENT_TOO_LARGE', texts.tooLarge],
    [500, 'INVALID_EDITORIAL_IMAGE', texts.image],
    [400, undefined, texts.fields],
    [500, undefined, texts.other],
    // the first row that holds wins
    [401, 'VERIFIED_EMAIL_REQUIRED', texts.expired],
    [401, 'TEAM_IN_USE', texts.teamInUse],
    [403, 'ACCOUNT_ACCESS_DISABLED', texts.disabled],
    [403, 'ATTACHMENT_UNAVAILABLE', texts.attachmentGone],
    [409, 'TEAM_CONFLICT', texts.teamConflict],
    [404, 'ATTACHMENT_TOO_LARGE', texts.missing],
    [413, 'ATTACHMENT_TOO_LARGE', texts.tooLarge],
    [429, 'INVALID_EDITORIAL_IMAGE', texts.limit],
    [400, 'INVALID_EDITORIAL_IMAGE', texts.image],
    [409, 'revision_conflict', texts.conflict],
    // unknown codes and statuses
    [418, 'SOMETHING_ELSE', texts.other],
    [400, 'SOMETHING_ELSE', texts.fields],
    [0, undefined, texts.other],
    [500, null, texts.other],
    [500, 'team_conflict', texts.other],
    [500, 'attachment_too_large', texts.other],
    [500, '', texts.other],
    [500, 'constructor', texts.other],
  ])('(%s, %j) reads %j', (status, code, expected) => {
    expect(apiErrorMessage(status, code)).toBe(expected)
  })
})

describe('teamErrorMessage', () => {
  it.each([
    ['TEAM_CONFLICT', texts.teamConflict],
    ['TEAM_ACCOUNT_UNAVAILABLE', texts.teamAccount],
    ['TEAM_IN_USE', texts.teamInUse],
    ['TEAM_NAME_TAKEN', texts.teamName],
    ['TEAM_MEMBER_PROTECTED', texts.teamProtected],
    ['Team_Conflict', undefined],
    ['VERIFIED_EMAIL_REQUIRED', undefined],
    ['ATTACHMENT_TOO_LARGE', undefined],
    ['hasOwnProperty', undefined],
    [undefined, undefined],
    [null, undefined],
  ])('%j gives %j', (code, expected) => {
    expect(teamErrorMessage(code)).toBe(expected)
  })
})

describe('ApiError', () => {
  it('carries status and code and the table text as its message', () => {
    const error = new ApiError(409, 'revision_conflict')
    expect(error).toBeInstanceOf(Error)
    expect(error).toBeInstanceOf(ApiError)
    expect(error.status).toBe(409)
    expect(error.code).toBe('revision_conflict')
    expect(error.message).toBe(texts.conflict)
    expect(new ApiError(401).code).toBeUndefined()
  })
})

describe('errorMessage', () => {
  it.each([
    ['a refusal', new ApiError(403, 'ACCOUNT_ACCESS_DISABLED'), texts.disabled],
    ['a refusal without code', new ApiError(502), texts.other],
    ['the preview refusal', new Error('Unavailable in the offline preview.'), texts.connection],
    ['a transport failure', new TypeError('Failed to fetch'), texts.connection],
    ['an abort', new DOMException('The operation was aborted.', 'AbortError'), texts.connection],
    ['a look-alike record', { status: 404, code: 'x', message: 'This record could not be found.' }, texts.connection],
    ['a text', 'boom', texts.connection],
    ['nothing', undefined, texts.connection],
    ['null', null, texts.connection],
  ])('%s', (_label, error, expected) => {
    expect(errorMessage(error)).toBe(expected)
  })
})
