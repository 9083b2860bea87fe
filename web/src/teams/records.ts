// The records of the teams service: one read answers a page of members with the workspace's
// teams and activity, and every change is sent back with the revision of that read.
import type { EditorialRole, InboxRole } from '../frame/records'

/** A member's rights in this workspace; the role fields are those of a scope. */
export interface MemberAccess {
  /** The member's team; absent means unassigned. */
  teamId?: string
  manager?: boolean
  editorial?: EditorialRole
  inbox?: InboxRole
  /** Access suspended. */
  paused?: boolean
  /** Owner access here, which is managed outside Teams. */
  owner?: boolean
}

export interface TeamMember {
  uid: string
  label: string
  email: string
  /** A platform owner. */
  owner?: boolean
  /** The account is active. */
  active: boolean
  access: MemberAccess
}

export interface Team {
  id: string
  name: string
  /** Its responsibilities. */
  description: string
}

export interface TeamActivity {
  /** The change, as the service words it. */
  action: string
  /** The member or team concerned. */
  subject: string
  /** The uid of the staff member who made the change. */
  actor: string
  /** ISO 8601 time. */
  at: string
  before?: MemberAccess
  after?: MemberAccess
}

/** The answer of one read: one page of members. */
export interface TeamsData {
  members: TeamMember[]
  teams: Team[]
  activity: TeamActivity[]
  /** The signed-in staff member is an owner: only owners appoint or change team managers. */
  owner: boolean
  /** The service's own value, sent back unchanged with every command. */
  revision: unknown
  /** Cursor of the next page of members; absent on the last page. */
  next?: string
}

export type RoleId = 'manager' | EditorialRole | InboxRole

export interface RoleText {
  label: string
  description: string
}

export const roleTexts: Readonly<Record<RoleId, RoleText>> = {
  manager: {
    label: 'Team manager',
    description: 'Create teams and manage members in this workspace. Only an owner can appoint a manager.',
  },
  editor: { label: 'Editor', description: 'Create articles and save changes to drafts.' },
  publisher: { label: 'Publisher', description: 'Edit, publish, unpublish and archive articles.' },
  support: { label: 'Support', description: 'Read customer enquiries, reply and update their status.' },
  privacy: { label: 'Privacy officer', description: 'Handle privacy and account deletion requests.' },
  administrator: { label: 'Inbox administrator', description: 'Work across the support and privacy inboxes.' },
}

export const editorialRoles: readonly EditorialRole[] = ['editor', 'publisher']
export const inboxRoles: readonly InboxRole[] = ['support', 'privacy', 'administrator']

export interface MemberFilterValues {
  /** Empty for all teams, "unassigned", or a team id. */
  team: string
  /** Empty, or a role id. */
  role: '' | RoleId
  status: '' | 'active' | 'paused'
}

/** The one value that means the member list is not filtered. */
export const noMemberFilters: MemberFilterValues = Object.freeze({ team: '', role: '', status: '' })

/** The write commands; each is sent with the loaded data's `revision` added. */
export type TeamsCommand =
  | { action: 'team'; id?: string; name: string; description: string }
  | { action: 'delete'; id: string }
  | { action: 'add'; email: string; access: MemberAccess }
  | { action: 'update'; uid: string; access: MemberAccess }
  | { action: 'remove'; uid: string }
