import { describe, expect, it } from 'vitest'
import { noMemberFilters, type MemberAccess, type MemberFilterValues, type TeamMember, type TeamsData } from './records'
import {
  accessLabel,
  actorLabel,
  lockReason,
  matchesMember,
  memberRoleText,
  memberStatus,
  rolesOf,
  textMatches,
  workspaceRoles,
} from './rules'

function member(fields: Partial<TeamMember> = {}, access: MemberAccess = {}): TeamMember {
  return { uid: 'u1', label: 'Amina Diallo', email: 'amina@example.com', active: true, access, ...fields }
}

describe('rolesOf and accessLabel', () => {
  it.each<[string, MemberAccess | undefined, string[], string]>([
    ['no record', undefined, [], ''],
    ['an empty record', {}, [], 'None'],
    ['manager false and no roles', { manager: false, paused: true }, [], 'None'],
    ['a publisher', { editorial: 'publisher' }, ['publisher'], 'Publisher'],
    [
      'inbox before editorial in the record',
      { inbox: 'privacy', editorial: 'editor' },
      ['editor', 'privacy'],
      'Editor, Privacy officer',
    ],
    [
      'manager, publisher and support',
      { inbox: 'support', editorial: 'publisher', manager: true },
      ['manager', 'publisher', 'support'],
      'Team manager, Publisher, Support',
    ],
    ['an inbox administrator', { inbox: 'administrator', teamId: 't1' }, ['administrator'], 'Inbox administrator'],
    [
      'owner access wins over roles',
      { owner: true, manager: true, editorial: 'editor' },
      ['manager', 'editor'],
      'Owner',
    ],
  ])('%s', (_, access, roles, label) => {
    expect(rolesOf(access)).toEqual(roles)
    expect(accessLabel(access)).toBe(label)
  })
})

describe('workspaceRoles', () => {
  it.each([
    ['zelvo', ['manager', 'editor', 'publisher', 'support', 'privacy', 'administrator']],
    ['group', ['manager', 'editor', 'publisher', 'support']],
    ['pendrel', ['manager', 'editor', 'publisher', 'support']],
    ['varrow', ['manager', 'editor', 'publisher', 'support']],
  ])('%s offers %j', (workspace, roles) => {
    expect(workspaceRoles(workspace)).toEqual(roles)
  })
})

describe('memberStatus and the role text', () => {
  it.each<[string, Partial<TeamMember>, MemberAccess, string, string]>([
    ['active with a role', {}, { editorial: 'editor' }, 'Active', 'Editor'],
    ['paused', {}, { paused: true, inbox: 'support' }, 'Paused', 'Support'],
    ['inactive and paused', { active: false }, { paused: true }, 'Inactive', 'None'],
    ['inactive', { active: false }, { manager: true }, 'Inactive', 'Team manager'],
    ['a platform owner', { owner: true }, { editorial: 'publisher' }, 'Active', 'Platform owner'],
    ['owner access in the workspace', {}, { owner: true }, 'Active', 'Owner'],
  ])('%s', (_, fields, access, status, role) => {
    const subject = member(fields, access)
    expect(memberStatus(subject)).toBe(status)
    expect(memberRoleText(subject)).toBe(role)
  })
})

describe('lockReason', () => {
  const own = 'You cannot change your own access.'
  const owner = 'Owner access is managed outside Teams.'
  const manager = 'Only an owner can change a team manager.'
  it.each<[string, Partial<TeamMember>, MemberAccess, boolean, string | undefined]>([
    ['own row, viewed by an owner', { uid: 'me' }, { editorial: 'editor' }, true, own],
    ['own row that is also a platform owner', { uid: 'me', owner: true }, {}, true, own],
    ['owner access, viewed by an owner', {}, { owner: true }, true, owner],
    ['a platform owner, viewed by an owner', { owner: true }, { editorial: 'editor' }, true, owner],
    ['a platform owner who manages, viewed by a non-owner', { owner: true }, { manager: true }, false, owner],
    ['a team manager, viewed by a non-owner', {}, { manager: true }, false, manager],
    ['a team manager, viewed by an owner', {}, { manager: true }, true, undefined],
    ['an editor, viewed by a non-owner', {}, { editorial: 'editor' }, false, undefined],
    ['manager false, viewed by a non-owner', {}, { manager: false, inbox: 'support' }, false, undefined],
  ])('%s', (_, fields, access, viewerIsOwner, reason) => {
    expect(lockReason(member(fields, access), 'me', viewerIsOwner)).toBe(reason)
  })
})

describe('matchesMember', () => {
  const filters = (part: Partial<MemberFilterValues>): MemberFilterValues => ({ ...noMemberFilters, ...part })
  const inTeam = member({}, { teamId: 'care', inbox: 'support' })
  const unassigned = member({}, { editorial: 'editor', manager: true })
  const paused = member({}, { teamId: 'care', paused: true, editorial: 'publisher' })
  const inactive = member({ active: false }, { teamId: 'care', inbox: 'support' })

  it.each<[string, TeamMember, string, MemberFilterValues, boolean]>([
    ['no search, no filters', inTeam, '', noMemberFilters, true],
    ['spaces only match everyone', inTeam, '   ', noMemberFilters, true],
    ['label, ignoring case and outer spaces', inTeam, '  DIALLO ', noMemberFilters, true],
    ['email', inTeam, 'amina@example', noMemberFilters, true],
    ['neither label nor email', inTeam, 'bo', noMemberFilters, false],
    ['the uid is not searched', member({ uid: 'zz-1' }), 'zz-1', noMemberFilters, false],
    ['team filter', inTeam, '', filters({ team: 'care' }), true],
    ['team filter, other team', inTeam, '', filters({ team: 'editorial' }), false],
    ['unassigned filter, no team', unassigned, '', filters({ team: 'unassigned' }), true],
    ['unassigned filter, in a team', inTeam, '', filters({ team: 'unassigned' }), false],
    ['role filter held', unassigned, '', filters({ role: 'manager' }), true],
    ['role filter not held', inTeam, '', filters({ role: 'editor' }), false],
    ['active filter, active', inTeam, '', filters({ status: 'active' }), true],
    ['active filter, paused', paused, '', filters({ status: 'active' }), false],
    ['active filter, inactive', inactive, '', filters({ status: 'active' }), false],
    ['paused filter, paused', paused, '', filters({ status: 'paused' }), true],
    ['paused filter, inactive', inactive, '', filters({ status: 'paused' }), true],
    ['paused filter, active', inTeam, '', filters({ status: 'paused' }), false],
    [
      'all filters and the search hold',
      paused,
      'amina',
      filters({ team: 'care', role: 'publisher', status: 'paused' }),
      true,
    ],
    [
      'all filters hold, the search does not',
      paused,
      'jon',
      filters({ team: 'care', role: 'publisher', status: 'paused' }),
      false,
    ],
  ])('%s', (_, subject, search, values, expected) => {
    expect(matchesMember(subject, search, values)).toBe(expected)
  })
})

describe('textMatches and actorLabel', () => {
  it.each<[string, string[], boolean]>([
    ['', [], false],
    ['', ['anything'], true],
    [' team ', ['Access changed', 'Team Care'], true],
    ['care', ['Access changed', 'Editorial'], false],
  ])('%j in %j', (search, texts, expected) => {
    expect(textMatches(search, ...texts)).toBe(expected)
  })

  it('names a loaded member by label and anyone else by uid', () => {
    const data: TeamsData = {
      members: [member({ uid: 'u7', label: 'Bo Lindqvist' })],
      teams: [],
      activity: [],
      owner: false,
      revision: 1,
    }
    expect(actorLabel(data, 'u7')).toBe('Bo Lindqvist')
    expect(actorLabel(data, 'elsewhere')).toBe('elsewhere')
    expect(actorLabel(undefined, 'u7')).toBe('u7')
  })
})
