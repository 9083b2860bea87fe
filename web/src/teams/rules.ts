// Role rules of teams administration: the roles an access record holds, how it reads, who may be
// changed and which members a search and filter keep.
import {
  roleTexts,
  type MemberAccess,
  type MemberFilterValues,
  type RoleId,
  type TeamMember,
  type TeamsData,
} from './records'

/** The role ids an access record holds: manager first, then the publishing role, then the inbox role. */
export function rolesOf(access: MemberAccess | undefined): RoleId[] {
  if (!access) return []
  const roles: RoleId[] = []
  if (access.manager === true) roles.push('manager')
  if (access.editorial) roles.push(access.editorial)
  if (access.inbox) roles.push(access.inbox)
  return roles
}

const allRoles: readonly RoleId[] = ['manager', 'editor', 'publisher', 'support', 'privacy', 'administrator']
const baseRoles: readonly RoleId[] = ['manager', 'editor', 'publisher', 'support']

/** The roles a workspace offers: all six in ZELVO, the first four elsewhere. */
export function workspaceRoles(workspace: string): readonly RoleId[] {
  return workspace === 'zelvo' ? allRoles : baseRoles
}

export function roleLabel(role: RoleId): string {
  return roleTexts[role].label
}

export function accessLabel(access: MemberAccess | undefined): string {
  if (!access) return ''
  if (access.owner === true) return 'Owner'
  const roles = rolesOf(access)
  return roles.length === 0 ? 'None' : roles.map(roleLabel).join(', ')
}

export type MemberStatusText = 'Active' | 'Paused' | 'Inactive'

export function memberStatus(member: TeamMember): MemberStatusText {
  if (!member.active) return 'Inactive'
  return member.access.paused === true ? 'Paused' : 'Active'
}

/** The role text of a member in lists and details. */
export function memberRoleText(member: TeamMember): string {
  return member.owner === true ? 'Platform owner' : accessLabel(member.access)
}

/** Why the viewer may not change this member, or undefined when they may. */
export function lockReason(member: TeamMember, self: string, viewerIsOwner: boolean): string | undefined {
  if (member.uid === self) return 'You cannot change your own access.'
  if (member.owner === true || member.access.owner === true) return 'Owner access is managed outside Teams.'
  if (member.access.manager === true && !viewerIsOwner) return 'Only an owner can change a team manager.'
  return undefined
}

/** True when any of the texts holds the trimmed search text, ignoring case. */
export function textMatches(search: string, ...texts: readonly string[]): boolean {
  const needle = search.trim().toLowerCase()
  return texts.some((text) => text.toLowerCase().includes(needle))
}

export function hasMemberFilter(filters: MemberFilterValues): boolean {
  return filters.team !== '' || filters.role !== '' || filters.status !== ''
}

export function matchesMember(member: TeamMember, search: string, filters: MemberFilterValues): boolean {
  if (filters.team !== '' && (member.access.teamId ?? 'unassigned') !== filters.team) return false
  if (filters.role !== '' && !rolesOf(member.access).includes(filters.role)) return false
  if (filters.status !== '') {
    // Inactive accounts count as paused: neither can work in the workspace.
    const state = member.active && member.access.paused !== true ? 'active' : 'paused'
    if (state !== filters.status) return false
  }
  return textMatches(search, member.label, member.email)
}

/** The label of the loaded member with that uid, else the uid itself. */
export function actorLabel(data: TeamsData | undefined, uid: string): string {
  return data?.members.find((member) => member.uid === uid)?.label ?? uid
}
