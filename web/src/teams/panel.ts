// What the side panel of the teams page shows, and when two panel values are the same subject.
import type { RoleId, Team, TeamActivity, TeamMember } from './records'

export type TeamsPanel =
  | { type: 'filters' }
  /** Without a member: a new member. */
  | { type: 'member'; member?: TeamMember }
  /** Without a team: a new team. */
  | { type: 'team'; team?: Team }
  | { type: 'role'; role: RoleId }
  | { type: 'event'; event: TeamActivity }

/** Records are compared by identity, so a refreshed record is another subject. */
export function sameTeamsPanel(a: TeamsPanel | undefined, b: TeamsPanel | undefined): boolean {
  if (a === undefined || b === undefined) return a === b
  switch (a.type) {
    case 'filters':
      return b.type === 'filters'
    case 'member':
      return b.type === 'member' && a.member === b.member
    case 'team':
      return b.type === 'team' && a.team === b.team
    case 'role':
      return b.type === 'role' && a.role === b.role
    case 'event':
      return b.type === 'event' && a.event === b.event
  }
}

/** A new key starts the panel's form afresh. */
export function teamsPanelKey(panel: TeamsPanel): string {
  if (panel.type === 'member') return `member:${panel.member?.uid ?? ''}`
  if (panel.type === 'team') return `team:${panel.team?.id ?? ''}`
  return panel.type
}

export function teamsPanelTitle(panel: TeamsPanel): string {
  switch (panel.type) {
    case 'filters':
      return 'Filters'
    case 'member':
      return panel.member ? 'Member' : 'Add member'
    case 'team':
      return panel.team ? 'Team' : 'Create team'
    case 'role':
      return 'Role'
    case 'event':
      return 'Activity record'
  }
}
