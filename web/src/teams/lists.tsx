// The four lists of the teams page. Counts and labels come from the loaded service page only.
import { RotateCcwClock, ShieldUser, UsersRound } from 'lucide-react'
import { formatDateTime, iconColumn, personColumn, statusColumn, textColumn, type GridColumn } from '../frame/kit'
import {
  roleTexts,
  type MemberFilterValues,
  type RoleId,
  type Team,
  type TeamActivity,
  type TeamMember,
  type TeamsData,
} from './records'
import type { TeamsPanel } from './panel'
import {
  actorLabel,
  matchesMember,
  memberRoleText,
  memberStatus,
  rolesOf,
  textMatches,
  workspaceRoles,
  type MemberStatusText,
} from './rules'

export type TeamSectionId = 'members' | 'teams' | 'roles' | 'activity'

export const teamSections: readonly { id: TeamSectionId; name: string }[] = [
  { id: 'members', name: 'Members' },
  { id: 'teams', name: 'Teams' },
  { id: 'roles', name: 'Roles' },
  { id: 'activity', name: 'Activity' },
]

export interface MemberRow {
  key: string
  record: TeamMember
  name: string
  email: string
  status: MemberStatusText
  team: string
  role: string
}

export interface TeamRow {
  key: string
  record: Team
  name: string
  description: string
  members: number
}

export interface RoleRow {
  key: string
  record: RoleId
  label: string
  description: string
  members: number
}

export interface ActivityRow {
  record: TeamActivity
  action: string
  subject: string
  actor: string
  /** Milliseconds, so that the time sorts as a time whatever its offset. */
  at: number
}

/** The row of each section's list. */
export interface TeamRowsBySection {
  members: MemberRow
  teams: TeamRow
  roles: RoleRow
  activity: ActivityRow
}

/** What the lists are narrowed by; the member filters apply to the Members tab only. */
export interface ListView {
  search: string
  filters: MemberFilterValues
  workspace: string
}

export function teamName(teams: readonly Team[], teamId: string | undefined): string {
  return (teamId !== undefined ? teams.find((team) => team.id === teamId)?.name : undefined) ?? 'Unassigned'
}

function memberRows(data: TeamsData, { search, filters }: ListView): MemberRow[] {
  return data.members
    .filter((member) => matchesMember(member, search, filters))
    .map((member) => ({
      key: member.uid,
      record: member,
      name: member.label,
      email: member.email,
      status: memberStatus(member),
      team: teamName(data.teams, member.access.teamId),
      role: memberRoleText(member),
    }))
}

function teamListRows(data: TeamsData, { search }: ListView): TeamRow[] {
  return data.teams
    .filter((team) => textMatches(search, team.name, team.description))
    .map((team) => ({
      key: team.id,
      record: team,
      name: team.name,
      description: team.description,
      members: data.members.filter((member) => member.access.teamId === team.id).length,
    }))
}

function roleRows(data: TeamsData, { search, workspace }: ListView): RoleRow[] {
  return workspaceRoles(workspace)
    .filter((role) => textMatches(search, roleTexts[role].label, roleTexts[role].description))
    .map((role) => ({
      key: role,
      record: role,
      label: roleTexts[role].label,
      description: roleTexts[role].description,
      members: data.members.filter((member) => rolesOf(member.access).includes(role)).length,
    }))
}

function activityRows(data: TeamsData, { search }: ListView): ActivityRow[] {
  return data.activity
    .map((record) => ({ record, label: actorLabel(data, record.actor) }))
    .filter(({ record, label }) => textMatches(search, record.action, record.subject, label))
    .map(({ record, label }) => ({
      record,
      action: record.action,
      subject: record.subject,
      actor: label,
      at: Date.parse(record.at),
    }))
}

/** The labels of the loaded members holding the role, or "None". */
export function roleHolders(data: TeamsData, role: RoleId): string {
  const labels = data.members.filter((member) => rolesOf(member.access).includes(role)).map((member) => member.label)
  return labels.length === 0 ? 'None' : labels.join(', ')
}

const memberColumns: GridColumn<MemberRow>[] = [
  personColumn<MemberRow>('name', 'Member'),
  textColumn<MemberRow>('email', 'Email', true),
  textColumn<MemberRow>('team', 'Team'),
  textColumn<MemberRow>('role', 'Role'),
  statusColumn<MemberRow>('status', 'Status'),
]

const teamListColumns: GridColumn<TeamRow>[] = [
  iconColumn<TeamRow>('name', 'Team', UsersRound),
  textColumn<TeamRow>('description', 'Responsibilities'),
  { key: 'members', label: 'Members', numeric: true },
]

const roleColumns: GridColumn<RoleRow>[] = [
  iconColumn<RoleRow>('label', 'Role', ShieldUser),
  textColumn<RoleRow>('description', 'Access'),
  { key: 'members', label: 'Members', numeric: true },
]

const activityColumns: GridColumn<ActivityRow>[] = [
  iconColumn<ActivityRow>('action', 'Change', RotateCcwClock),
  textColumn<ActivityRow>('subject', 'Member or team'),
  textColumn<ActivityRow>('actor', 'Changed by'),
  { key: 'at', label: 'Time', render: (row) => formatDateTime(row.record.at) },
]

const rowBuilders: { [S in TeamSectionId]: (data: TeamsData, view: ListView) => TeamRowsBySection[S][] } = {
  members: memberRows,
  teams: teamListRows,
  roles: roleRows,
  activity: activityRows,
}

/** The rows of a section's list, from the loaded service page. */
export function teamRows<S extends TeamSectionId>(section: S, data: TeamsData, view: ListView): TeamRowsBySection[S][] {
  return rowBuilders[section](data, view)
}

/** The columns of each section's list. */
export const teamColumns: { [S in TeamSectionId]: GridColumn<TeamRowsBySection[S]>[] } = {
  members: memberColumns,
  teams: teamListColumns,
  roles: roleColumns,
  activity: activityColumns,
}

const panelBuilders: { [S in TeamSectionId]: (row: TeamRowsBySection[S]) => TeamsPanel } = {
  members: (row) => ({ type: 'member', member: row.record }),
  teams: (row) => ({ type: 'team', team: row.record }),
  roles: (row) => ({ type: 'role', role: row.record }),
  activity: (row) => ({ type: 'event', event: row.record }),
}

/** The panel a row of the section opens. */
export function teamsPanelFor<S extends TeamSectionId>(section: S, row: TeamRowsBySection[S]): TeamsPanel {
  return panelBuilders[section](row)
}
