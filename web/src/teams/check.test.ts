import { describe, expect, it } from 'vitest'
import { readTeamsData, TeamsAnswerError } from './check'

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
    expect(readTeamsData(value)).toBe(value)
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
    ['a member without uid', (value) => delete memberAt(value, 0).uid],
    ['a member without active', (value) => delete memberAt(value, 0).active],
    ['a member without access', (value) => delete memberAt(value, 0).access],
    ['a member that is not a record', (value) => ((value.members as unknown[])[1] = 'Bo')],
    ['an unknown publishing role', (value) => (accessOf(value).editorial = 'writer')],
    ['an unknown inbox role', (value) => (accessOf(value).inbox = 'sales')],
    ['a manager flag as text', (value) => (accessOf(value).manager = 'yes')],
    ['a team id as number', (value) => (accessOf(value).teamId = 3)],
    ['a team without name', (value) => delete (value.teams as Record<string, unknown>[])[0].name],
    ['an activity record without time', (value) => delete (value.activity as Record<string, unknown>[])[0].at],
    [
      'an activity record with a broken after',
      (value) => ((value.activity as Record<string, unknown>[])[0].after = { paused: 'no' }),
    ],
  ])('refuses an answer with %s', (_, edit) => {
    let value: unknown = answer()
    if (edit === 'null') value = null
    else if (edit === 'list') value = []
    else edit(value as Record<string, unknown>)
    expect(() => readTeamsData(value)).toThrow(TeamsAnswerError)
  })
})
