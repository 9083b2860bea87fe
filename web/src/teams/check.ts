// The teams answer is read before the page uses it, by the rule every area follows: a member, team
// or activity record that does not read is left out of its list (a member with a role the console
// does not know among them: shown without it, a save would take the role away); an answer without
// its lists, owner flag or revision fails the read, since a change cannot be sent without it.
import { flag, oneOf, optional, present, recordOf, rowsOf, text, type Reader } from '../frame/records'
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
export const readTeamsData: Reader<TeamsData> = recordOf<TeamsData>({
  members: rowsOf(readMember),
  teams: rowsOf(readTeam),
  activity: rowsOf(readActivity),
  owner: flag,
  // Opaque, but a change cannot be sent without it.
  revision: present,
  next: optional(text),
})
