// The teams path of one workspace: paged members, and commands that carry the data's revision.
import { ApiError } from '../../src/frame/service'
import type { FakeMember, FakeMemberAccess, FakeTeamsWorkspace } from './records'
import type { FakeContext, FakeRequest, FakeStore } from './service'

const editorialRoles = ['editor', 'publisher']
const inboxRoles = ['support', 'privacy', 'administrator']

/** The revision as the service hands it out: opaque to the console. */
export function revisionText(data: FakeTeamsWorkspace): string {
  return `teams-r${data.revision}`
}

function text(value: unknown): string {
  return typeof value === 'string' ? value : ''
}

function read(request: FakeRequest, data: FakeTeamsWorkspace, context: FakeContext) {
  const after = request.query.get('after')
  let offset = 0
  if (after !== null) {
    const match = /^members-(\d+)$/.exec(after)
    if (!match) throw new ApiError(400)
    offset = Number(match[1])
  }
  const size = context.options.memberPageSize
  const answer: Record<string, unknown> = {
    members: data.members.slice(offset, offset + size),
    teams: data.teams,
    activity: data.activity,
    owner: data.owner,
    revision: revisionText(data),
  }
  if (offset + size < data.members.length) answer.next = `members-${offset + size}`
  return answer
}

function checkAccess(value: unknown, data: FakeTeamsWorkspace): FakeMemberAccess {
  if (typeof value !== 'object' || value === null) throw new ApiError(400)
  const access = value as FakeMemberAccess
  if (access.editorial !== undefined && !editorialRoles.includes(access.editorial)) throw new ApiError(400)
  if (access.inbox !== undefined && !inboxRoles.includes(access.inbox)) throw new ApiError(400)
  if (access.teamId !== undefined && !data.teams.some((team) => team.id === access.teamId)) throw new ApiError(400)
  // Owner access is managed elsewhere.
  if (access.owner) throw new ApiError(403, 'TEAM_MEMBER_PROTECTED')
  return access
}

function changeable(member: FakeMember, data: FakeTeamsWorkspace, self: string, next?: FakeMemberAccess): void {
  if (member.uid === self || member.owner || member.access.owner || data.protectedUids.includes(member.uid)) {
    throw new ApiError(403, 'TEAM_MEMBER_PROTECTED')
  }
  if (!data.owner && (member.access.manager || next?.manager)) throw new ApiError(403)
}

function command(body: Record<string, unknown>, data: FakeTeamsWorkspace, self: string, context: FakeContext) {
  const record = (action: string, subject: string, before?: FakeMemberAccess, after?: FakeMemberAccess) => {
    data.activity.unshift({
      action,
      subject,
      actor: self,
      at: context.now(),
      ...(before ? { before } : {}),
      ...(after ? { after } : {}),
    })
  }
  const findMember = () => {
    const found = data.members.find((candidate) => candidate.uid === body.uid)
    if (!found) throw new ApiError(404)
    return found
  }

  switch (body.action) {
    case 'team': {
      const name = text(body.name).trim()
      const description = text(body.description)
      if (name.length < 2 || name.length > 60 || description.length > 160) throw new ApiError(400)
      const id = body.id === undefined ? undefined : text(body.id)
      if (id !== undefined && !data.teams.some((team) => team.id === id)) throw new ApiError(404)
      if (data.teams.some((team) => team.id !== id && team.name.toLowerCase() === name.toLowerCase())) {
        throw new ApiError(409, 'TEAM_NAME_TAKEN')
      }
      if (id === undefined) {
        data.teams.push({ id: context.newId('team'), name, description })
        record('Team created', name)
      } else {
        data.teams = data.teams.map((team) => (team.id === id ? { id, name, description } : team))
        record('Team updated', name)
      }
      return
    }
    case 'delete': {
      const team = data.teams.find((candidate) => candidate.id === body.id)
      if (!team) throw new ApiError(404)
      if (data.members.some((candidate) => candidate.access.teamId === team.id)) throw new ApiError(409, 'TEAM_IN_USE')
      data.teams = data.teams.filter((candidate) => candidate !== team)
      record('Team removed', team.name)
      return
    }
    case 'add': {
      const email = text(body.email).trim().toLowerCase()
      const account = data.accounts.find((candidate) => candidate.email.toLowerCase() === email)
      if (!account || !account.usable) throw new ApiError(400, 'TEAM_ACCOUNT_UNAVAILABLE')
      if (data.members.some((candidate) => candidate.uid === account.uid)) throw new ApiError(409, 'TEAM_CONFLICT')
      const access = checkAccess(body.access, data)
      if (access.manager && !data.owner) throw new ApiError(403)
      data.members.push({ uid: account.uid, label: account.label, email: account.email, active: true, access })
      record('Member added', account.label, undefined, access)
      return
    }
    case 'update': {
      const found = findMember()
      const access = checkAccess(body.access, data)
      changeable(found, data, self, access)
      const before = found.access
      found.access = access
      record('Access changed', found.label, before, access)
      return
    }
    case 'remove': {
      const found = findMember()
      changeable(found, data, self)
      data.members = data.members.filter((candidate) => candidate !== found)
      record('Member removed', found.label, found.access)
      return
    }
    default:
      throw new ApiError(400)
  }
}

export function handleTeams(request: FakeRequest, store: FakeStore, context: FakeContext): unknown {
  const data = store.teams.get(request.workspace || 'group')
  if (!data) throw new ApiError(403)
  if (request.body === undefined) return read(request, data, context)
  if (request.query.toString() !== '') throw new ApiError(404)
  const body = request.body as Record<string, unknown>
  if (body.revision !== revisionText(data)) throw new ApiError(409, 'TEAM_CONFLICT')
  command(body, data, store.actor.uid, context)
  data.revision += 1
  return { revision: revisionText(data) }
}
