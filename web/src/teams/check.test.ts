import { describe, expect, it } from 'vitest'
import { AnswerShapeError } from '../frame/records'
import { readTeamsData } from './check'

function answer(): Record<string, unknown> {
  return {
    members: [
      { uid: 'u1', label: 'Amina', email: 'a@example.com', active: true, access: {} },
      {
        uid: 'u2',
        label: 'Bo',
        email: 'b@example.com',
        owner: true,
        active: false,
        access: {
          teamId: 't1',
          manager: true,
          editorial: 'publisher',
          inbox: 'administrator',
          paused: true,
          owner: false,
        },
      },
    ],
    teams: [{ id: 't1', name: 'Care', description: '' }],
    activity: [
      {
        action: 'Member added',
        subject: 'Bo',
        actor: 'u1',
        at: '2026-03-01T08:00:00Z',
        before: {},
        after: { inbox: 'support' },
      },
    ],
    owner: false,
    revision: 'r-7',
    next: 'c-2',
  }
}

type Edit = (value: Record<string, unknown>) => void
const memberAt = (value: Record<string, unknown>, index: number) => (value.members as Record<string, unknown>[])[index]
const accessOf = (value: Record<string, unknown>) => memberAt(value, 0).access as Record<string, unknown>

describe('readTeamsData', () => {
  it('passes a well-formed answer through unchanged', () => {
    const value = answer()
    expect(readTeamsData(value)).toEqual(answer())
  })

  it.each<[string, Edit]>([
    ['without next (the last page)', (value) => delete value.next],
    ['with a numeric revision', (value) => (value.revision = 12)],
    ['with empty lists', (value) => Object.assign(value, { members: [], teams: [], activity: [] })],
  ])('accepts an answer %s', (_, edit) => {
    const value = answer()
    edit(value)
    expect(() => readTeamsData(value)).not.toThrow()
  })

  it.each<[string, Edit | 'null' | 'list']>([
    ['null', 'null'],
    ['a list', 'list'],
    ['members missing', (value) => delete value.members],
    ['teams not a list', (value) => (value.teams = {})],
    ['activity missing', (value) => delete value.activity],
    ['owner missing', (value) => delete value.owner],
    ['revision missing', (value) => delete value.revision],
    ['revision null', (value) => (value.revision = null)],
    ['next not text', (value) => (value.next = 2)],
  ])('refuses an answer with %s', (_, edit) => {
    let value: unknown = answer()
    if (edit === 'null') value = null
    else if (edit === 'list') value = []
    else edit(value as Record<string, unknown>)
    expect(() => readTeamsData(value)).toThrow(AnswerShapeError)
  })

  const teamsOf = (value: Record<string, unknown>) => value.teams as Record<string, unknown>[]
  const activityOf = (value: Record<string, unknown>) => value.activity as Record<string, unknown>[]

  it.each<[string, Edit, 'members' | 'teams' | 'activity']>([
    ['a member without uid', (value) => delete memberAt(value, 0).uid, 'members'],
    ['a member without active', (value) => delete memberAt(value, 0).active, 'members'],
    ['a member without access', (value) => delete memberAt(value, 0).access, 'members'],
    ['a member that is not a record', (value) => ((value.members as unknown[])[0] = 'Amina'), 'members'],
    ['a member that is null', (value) => ((value.members as unknown[])[0] = null), 'members'],
    ['an unknown publishing role', (value) => (accessOf(value).editorial = 'writer'), 'members'],
    ['an unknown inbox role', (value) => (accessOf(value).inbox = 'sales'), 'members'],
    ['a manager flag as text', (value) => (accessOf(value).manager = 'yes'), 'members'],
    ['a team id as number', (value) => (accessOf(value).teamId = 3), 'members'],
    ['a team without name', (value) => teamsOf(value).unshift({ id: 't0', description: '' }), 'teams'],
    ['an activity record without time', (value) => delete activityOf(value)[0].at, 'activity'],
    ['an activity record with a broken after', (value) => (activityOf(value)[0].after = { paused: 'no' }), 'activity'],
  ])('leaves out %s and keeps the rest of the answer', (_, edit, list) => {
    const value = answer()
    edit(value)
    const read = readTeamsData(value)
    const whole = answer() as Record<'members' | 'teams' | 'activity', unknown[]>
    const kept = { members: [whole.members[1]], teams: whole.teams, activity: [] }
    expect(read[list]).toEqual(kept[list])
    expect(read.revision).toBe('r-7')
    for (const other of (['members', 'teams', 'activity'] as const).filter((name) => name !== list)) {
      expect(read[other]).toEqual(whole[other])
    }
  })
})
