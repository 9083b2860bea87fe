// The teams answer is read before the page uses it. Teams decides who has access, and its records
// point at each other, so a member or team that does not read (a role the console does not know
// among them) fails the whole read: left out, a person with access would not show, or a member's team
// would read as none. An activity record that does not read is left out and counted. An answer
// without its lists, owner flag or revision fails too, since a change cannot be sent without it.
import {
  carried,
  flag,
  listOf,
  oneOf,
  optional,
  recordWithRows,
  text,
  recordOf,
  type Reader,
  type Unread,
} from '../frame/records'
import {
  editorialRoles,
  inboxRoles,
  type MemberAccess,
  type Team,
  type TeamActivity,
  type TeamMember,
  type TeamsData,
} from './records'

const readAccess = recordOf<MemberAccess>({
  teamId: optional(text),
  manager: optional(flag),
  editorial: optional(oneOf(editorialRoles)),
  inbox: optional(oneOf(inboxRoles)),
  paused: optional(flag),
  owner: optional(flag),
})

const readMember = recordOf<TeamMember>({
  uid: text,
  label: text,
  email: text,
  owner: optional(flag),
  active: flag,
  access: readAccess,
})

const readTeam = recordOf<Team>({ id: text, name: text, description: text })

const readActivity = recordOf<TeamActivity>({
  action: text,
  subject: text,
  actor: text,
  at: text,
  before: optional(readAccess),
  after: optional(readAccess),
})

/** The answer as `TeamsData`, or an `AnswerShapeError` naming what is wrong. */
export const readTeamsData: Reader<TeamsData & Unread> = recordWithRows<TeamsData, 'activity'>(
  {
    members: listOf(readMember),
    teams: listOf(readTeam),
    owner: flag,
    // Opaque, null included: sent back as it came, but a change cannot be sent without it.
    revision: carried,
    next: optional(text),
  },
  { activity: readActivity },
)
