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
const accessOf = (value: Record<string, unknown>) => memberAt(value, 1).access as Record<string, unknown>
const teamsOf = (value: Record<string, unknown>) => value.teams as Record<string, unknown>[]
const activityOf = (value: Record<string, unknown>) => value.activity as Record<string, unknown>[]

describe('readTeamsData', () => {
  it('passes a well-formed answer through unchanged, with no activity left out', () => {
    const value = answer()
    expect(readTeamsData(value)).toEqual({ ...answer(), unread: 0 })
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

  it('keeps a revision of null as it came, to send it back', () => {
    const value = answer()
    value.revision = null
    const read = readTeamsData(value)
    expect(Object.hasOwn(read, 'revision')).toBe(true)
    expect(read.revision).toBeNull()
  })

  it.each<[string, Edit, (read: Record<string, unknown>) => unknown]>([
    ['next', (value) => (value.next = null), (read) => read],
    ['a member owner', (value) => (memberAt(value, 1).owner = null), (read) => memberAt(read, 1)],
    ...(['teamId', 'manager', 'editorial', 'inbox', 'paused', 'owner'] as const).map(
      (key): [string, Edit, (read: Record<string, unknown>) => unknown] => [
        `an access ${key}`,
        (value) => (accessOf(value)[key] = null),
        (read) => accessOf(read),
      ],
    ),
    ['an activity before', (value) => (activityOf(value)[0].before = null), (read) => activityOf(read)[0]],
    ['an activity after', (value) => (activityOf(value)[0].after = null), (read) => activityOf(read)[0]],
  ])('reads %s of null as absent', (name, edit, holder) => {
    const value = answer()
    edit(value)
    const read = readTeamsData(value) as unknown as Record<string, unknown>
    const key = name.split(' ').at(-1) as string
    expect(Object.hasOwn(holder(read) as object, key)).toBe(false)
    expect(read.members).toHaveLength(2)
    expect(read.activity).toHaveLength(1)
  })

  it.each<[string, Edit | 'null' | 'list']>([
    ['null', 'null'],
    ['a list', 'list'],
    ['members missing', (value) => delete value.members],
    ['teams not a list', (value) => (value.teams = {})],
    ['activity missing', (value) => delete value.activity],
    ['owner missing', (value) => delete value.owner],
    ['revision missing', (value) => delete value.revision],
    ['next not text', (value) => (value.next = 2)],
  ])('refuses an answer with %s', (_, edit) => {
    let value: unknown = answer()
    if (edit === 'null') value = null
    else if (edit === 'list') value = []
    else edit(value as Record<string, unknown>)
    expect(() => readTeamsData(value)).toThrow(AnswerShapeError)
  })

  // Who has access must be read whole: a member or team left out would hide a person with access,
  // or turn a member's team into none.
  it.each<[string, Edit]>([
    ['a member without uid', (value) => delete memberAt(value, 0).uid],
    ['a member without active', (value) => delete memberAt(value, 0).active],
    ['a member without access', (value) => delete memberAt(value, 0).access],
    ['a member that is not a record', (value) => ((value.members as unknown[])[0] = 'Amina')],
    ['a member that is null', (value) => ((value.members as unknown[])[0] = null)],
    ['an unknown publishing role', (value) => (accessOf(value).editorial = 'writer')],
    ['an unknown inbox role', (value) => (accessOf(value).inbox = 'sales')],
    ['a manager flag as text', (value) => (accessOf(value).manager = 'yes')],
    ['a team id as number', (value) => (accessOf(value).teamId = 3)],
    ['a team without name', (value) => teamsOf(value).unshift({ id: 't0', description: '' })],
    ['a team that is null', (value) => teamsOf(value).unshift(null as unknown as Record<string, unknown>)],
  ])('refuses an answer with %s', (_, edit) => {
    const value = answer()
    edit(value)
    expect(() => readTeamsData(value)).toThrow(AnswerShapeError)
  })

  it.each<[string, Edit]>([
    ['an activity record without time', (value) => delete activityOf(value)[0].at],
    ['an activity record with a broken after', (value) => (activityOf(value)[0].after = { paused: 'no' })],
  ])('leaves out %s, counts it, and keeps the rest of the answer', (_, edit) => {
    const value = answer()
    edit(value)
    const read = readTeamsData(value)
    const whole = answer()
    expect(read.activity).toEqual([])
    expect(read.unread).toBe(1)
    expect(read.members).toEqual(whole.members)
    expect(read.teams).toEqual(whole.teams)
    expect(read.revision).toBe('r-7')
  })
})
