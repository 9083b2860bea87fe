// The teams answer is checked before the page uses it: a record of the wrong shape would break
// the lists and panels, or send a change without the revision it rests on.
import { editorialRoles, inboxRoles, type MemberAccess, type TeamsData } from './records'

export class TeamsAnswerError extends Error {
  constructor(where: string) {
    super(`The teams answer is not readable: ${where}`)
    this.name = 'TeamsAnswerError'
  }
}

type Fields = Record<string, unknown>

function isRecord(value: unknown): value is Fields {
  return typeof value === 'object' && value !== null && !Array.isArray(value)
}

function optional(value: unknown, test: (value: unknown) => boolean): boolean {
  return value === undefined || test(value)
}

const isText = (value: unknown): value is string => typeof value === 'string'
const isFlag = (value: unknown): value is boolean => typeof value === 'boolean'

function isAccess(value: unknown): value is MemberAccess {
  return (
    isRecord(value) &&
    optional(value.teamId, isText) &&
    optional(value.manager, isFlag) &&
    optional(value.editorial, (role) => editorialRoles.some((known) => known === role)) &&
    optional(value.inbox, (role) => inboxRoles.some((known) => known === role)) &&
    optional(value.paused, isFlag) &&
    optional(value.owner, isFlag)
  )
}

function list(value: unknown, name: string, test: (item: Fields) => boolean): void {
  if (!Array.isArray(value)) throw new TeamsAnswerError(`${name} is not a list`)
  value.forEach((item, index) => {
    if (!isRecord(item) || !test(item)) throw new TeamsAnswerError(`${name} ${index + 1} is not a valid record`)
  })
}

/** The answer as `TeamsData`, or a `TeamsAnswerError` naming what is wrong. */
export function readTeamsData(value: unknown): TeamsData {
  if (!isRecord(value)) throw new TeamsAnswerError('not a record')
  list(
    value.members,
    'member',
    (member) =>
      isText(member.uid) &&
      isText(member.label) &&
      isText(member.email) &&
      optional(member.owner, isFlag) &&
      isFlag(member.active) &&
      isAccess(member.access),
  )
  list(value.teams, 'team', (team) => isText(team.id) && isText(team.name) && isText(team.description))
  list(
    value.activity,
    'activity record',
    (record) =>
      isText(record.action) &&
      isText(record.subject) &&
      isText(record.actor) &&
      isText(record.at) &&
      optional(record.before, isAccess) &&
      optional(record.after, isAccess),
  )
  if (!isFlag(value.owner)) throw new TeamsAnswerError('owner is not a flag')
  // Opaque, but a change cannot be sent without it.
  if (value.revision === undefined || value.revision === null) throw new TeamsAnswerError('revision is missing')
  if (!optional(value.next, isText)) throw new TeamsAnswerError('next is not a cursor')
  return value as unknown as TeamsData
}
