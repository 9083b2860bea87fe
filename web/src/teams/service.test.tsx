import { act, renderHook, waitFor } from '@testing-library/react'
import { describe, expect, it, vi } from 'vitest'
import { PreviewService } from '../frame/service'
import {
  createFakeService,
  member,
  revisionText,
  teamsWorkspace,
  type Failure,
  type FakeService,
} from '../../test/fake-service'
import type { StaffApi } from '../frame/records'
import { teamsPagePath, useTeamsData, useTeamsSave } from './service'

const connectionText = 'The connection did not complete. Check the service and try again.'

function serviceWith(members = 5, pageSize = 2): FakeService {
  return createFakeService({
    actor: { uid: 'lead', scopes: { group: { manager: true } } },
    memberPageSize: pageSize,
    teams: {
      group: teamsWorkspace({
        members: Array.from({ length: members }, (_, index) =>
          member({ uid: `m${index + 1}`, label: `Member ${index + 1}`, access: { editorial: 'editor' } }),
        ),
        teams: [{ id: 't1', name: 'Care', description: 'Answers the inbox.' }],
        owner: true,
      }),
    },
  })
}

function useTeams(api: StaffApi, saved: () => void) {
  const teams = useTeamsData(api)
  const saving = useTeamsSave(api, teams, saved)
  return { teams, saving }
}

function mount(fake: FakeService, saved = vi.fn()) {
  const api = fake.api.forDesk('group')
  const view = renderHook(() => useTeams(api, saved))
  return { ...view, api, saved }
}

const uids = (state: ReturnType<typeof mount>['result']) => state.current.teams.data?.members.map((item) => item.uid)

describe('teamsPagePath', () => {
  it.each([
    [undefined, '/staff/teams'],
    ['members-20', '/staff/teams?after=members-20'],
    ['a b&c=d/e?', '/staff/teams?after=a%20b%26c%3Dd%2Fe%3F'],
  ])('after %j is %s', (cursor, path) => {
    expect(teamsPagePath(cursor)).toBe(path)
  })
})

describe('useTeamsData', () => {
  it('pages forward by the cursor and back by the stack, every read under its own signal', async () => {
    const fake = serviceWith(5, 2)
    const { result } = mount(fake)
    await waitFor(() => expect(result.current.teams.data).toBeDefined())
    expect(result.current.teams.page).toBe(1)
    expect(uids(result)).toEqual(['m1', 'm2'])

    act(() => result.current.teams.next(result.current.teams.data!.next!))
    expect(result.current.teams).toMatchObject({ page: 2, loading: true, data: undefined })
    await waitFor(() => expect(uids(result)).toEqual(['m3', 'm4']))

    act(() => result.current.teams.next(result.current.teams.data!.next!))
    await waitFor(() => expect(uids(result)).toEqual(['m5']))
    expect(result.current.teams.page).toBe(3)
    expect(result.current.teams.data!.next).toBeUndefined()

    act(() => result.current.teams.previous())
    await waitFor(() => expect(uids(result)).toEqual(['m3', 'm4']))
    act(() => result.current.teams.previous())
    await waitFor(() => expect(uids(result)).toEqual(['m1', 'm2']))
    // Back on the first page there is nothing to pop.
    act(() => result.current.teams.previous())
    expect(result.current.teams.page).toBe(1)

    const reads = fake.callsTo('/staff/teams')
    expect(reads.map((call) => call.path)).toEqual([
      '/staff/teams',
      '/staff/teams?after=members-2',
      '/staff/teams?after=members-4',
      '/staff/teams?after=members-2',
      '/staff/teams',
    ])
    expect(
      reads.every(
        (call) => call.signal instanceof AbortSignal && call.body === undefined && call.workspace === 'group',
      ),
    ).toBe(true)
  })

  it('aborts the read of the page it leaves', async () => {
    const fake = serviceWith(5, 2)
    const { result } = mount(fake)
    await waitFor(() => expect(result.current.teams.data).toBeDefined())
    const hold = fake.hold(/after=/)
    act(() => result.current.teams.next('members-2'))
    const held = await hold.nextCall()
    act(() => result.current.teams.previous())
    expect(held.call.signal?.aborted).toBe(true)
    held.release()
    await waitFor(() => expect(uids(result)).toEqual(['m1', 'm2']))
    expect(result.current.teams.page).toBe(1)
  })

  it('fails a malformed answer with the connection text instead of breaking the page', async () => {
    const fake = serviceWith()
    const hold = fake.hold('/staff/teams')
    const { result } = mount(fake)
    ;(await hold.nextCall()).answer({ members: [], teams: [], activity: [], owner: false })
    await waitFor(() => expect(result.current.teams.error).toBe(connectionText))
    expect(result.current.teams.data).toBeUndefined()
  })

  it('fails the read for a member that does not read, rather than hide who has access', async () => {
    const fake = serviceWith()
    const hold = fake.hold('/staff/teams')
    const { result } = mount(fake)
    const member = { uid: 'u1', label: 'Amina', email: 'a@example.com', active: true, access: {} }
    ;(await hold.nextCall()).answer({
      members: [{ uid: 'x' }, member],
      teams: [],
      activity: [],
      owner: false,
      revision: 1,
    })
    await waitFor(() => expect(result.current.teams.error).toBe(connectionText))
    expect(result.current.teams.data).toBeUndefined()
  })

  it('shows the connection text in the offline preview, which has no teams data', async () => {
    const preview = new PreviewService()
    const { result } = renderHook(() => useTeamsData(preview))
    await waitFor(() => expect(result.current.error).toBe(connectionText))
    expect(result.current.data).toBeUndefined()
  })
})

describe('useTeamsSave', () => {
  it('sends the command with the loaded revision and no signal, then refetches with the data on screen', async () => {
    const fake = serviceWith()
    const { result, saved } = mount(fake)
    await waitFor(() => expect(result.current.teams.data).toBeDefined())
    const loaded = result.current.teams.data!
    const write = fake.hold((call) => call.body !== undefined)

    let done!: Promise<void>
    act(() => {
      done = result.current.saving.save({ action: 'team', name: 'Field sales', description: '' })
    })
    expect(result.current.saving.busy).toBe(true)
    const held = await write.nextCall()
    expect(held.call.body).toEqual({ action: 'team', name: 'Field sales', description: '', revision: 'teams-r1' })
    expect(Object.keys(held.call.body as object).at(-1)).toBe('revision')
    expect(held.call.signal).toBeUndefined()
    expect(saved).not.toHaveBeenCalled()

    const readsBefore = fake.callsTo((call) => call.body === undefined).length
    const refetchHold = fake.hold((call) => call.body === undefined)
    write.release()
    await act(() => done)
    expect(saved).toHaveBeenCalledTimes(1)
    expect(result.current.saving).toMatchObject({ busy: false, feedback: { text: 'Changes saved.', error: false } })
    // The refetch keeps the old data until its answer.
    const reread = await refetchHold.nextCall()
    expect(fake.callsTo((call) => call.body === undefined)).toHaveLength(readsBefore + 1)
    expect(result.current.teams).toMatchObject({ loading: false, data: loaded })
    reread.release()
    await waitFor(() =>
      expect(result.current.teams.data?.teams.map((team) => team.name)).toEqual(['Care', 'Field sales']),
    )
    expect(result.current.teams.data!.revision).toBe('teams-r2')
  })

  it('sends a revision of null back as it came', async () => {
    const fake = serviceWith()
    const hold = fake.hold('/staff/teams')
    const { result } = mount(fake)
    ;(await hold.nextCall()).answer({ members: [], teams: [], activity: [], owner: false, revision: null })
    await waitFor(() => expect(result.current.teams.data).toBeDefined())
    hold.release()
    const write = fake.hold((call) => call.body !== undefined)
    act(() => void result.current.saving.save({ action: 'team', name: 'Field sales', description: '' }))
    const held = await write.nextCall()
    expect(held.call.body).toEqual({ action: 'team', name: 'Field sales', description: '', revision: null })
    write.release()
  })

  it('does nothing before the first page has loaded', async () => {
    const fake = serviceWith()
    const hold = fake.hold('/staff/teams')
    const { result, saved } = mount(fake)
    await act(() => result.current.saving.save({ action: 'delete', id: 't1' }))
    expect(fake.callsTo((call) => call.body !== undefined)).toHaveLength(0)
    expect(result.current.saving.busy).toBe(false)
    expect(saved).not.toHaveBeenCalled()
    await act(async () => hold.release())
    await waitFor(() => expect(result.current.teams.data).toBeDefined())
  })

  it('does nothing while another save is in flight, even in the same tick', async () => {
    const fake = serviceWith()
    const { result } = mount(fake)
    await waitFor(() => expect(result.current.teams.data).toBeDefined())
    const write = fake.hold((call) => call.body !== undefined)
    let first!: Promise<void>
    act(() => {
      first = result.current.saving.save({ action: 'remove', uid: 'm1' })
      void result.current.saving.save({ action: 'remove', uid: 'm2' })
    })
    await act(() => result.current.saving.save({ action: 'remove', uid: 'm3' }))
    expect(write.caught.map((call) => (call.body as { uid: string }).uid)).toEqual(['m1'])
    write.release()
    await act(() => first)
    expect(fake.store.teams.get('group')!.members.map((item) => item.uid)).toEqual(['m2', 'm3', 'm4', 'm5'])
  })

  it('on a stale revision shows the conflict text and keeps the loaded data until a refresh', async () => {
    const fake = serviceWith()
    const { result, saved } = mount(fake)
    await waitFor(() => expect(result.current.teams.data).toBeDefined())
    // Someone else changes the data: the loaded revision is stale now.
    fake.store.teams.get('group')!.revision += 1
    const loaded = result.current.teams.data
    const readsBefore = fake.callsTo((call) => call.body === undefined).length

    await act(() => result.current.saving.save({ action: 'update', uid: 'm1', access: { inbox: 'support' } }))
    expect(result.current.saving.feedback).toEqual({
      text: 'Membership changed. Close the panel, refresh and try again.',
      error: true,
    })
    expect(saved).not.toHaveBeenCalled()
    expect(result.current.teams.data).toBe(loaded)
    expect(fake.callsTo((call) => call.body === undefined)).toHaveLength(readsBefore)
    expect(fake.store.teams.get('group')!.members[0].access).toEqual({ editorial: 'editor' })

    // A refresh fetches the current revision, and the same change then goes through.
    act(() => result.current.teams.refetch())
    await waitFor(() => expect(result.current.teams.data?.revision).toBe(revisionText(fake.store.teams.get('group')!)))
    await act(() => result.current.saving.save({ action: 'update', uid: 'm1', access: { inbox: 'support' } }))
    expect(result.current.saving.feedback.text).toBe('Changes saved.')
    expect(fake.store.teams.get('group')!.members[0].access).toEqual({ inbox: 'support' })
  })

  it.each<[string, Failure, string]>([
    [
      'TEAM_ACCOUNT_UNAVAILABLE',
      { status: 400, code: 'TEAM_ACCOUNT_UNAVAILABLE' },
      'Use an active Qel Account with a verified email address.',
    ],
    ['TEAM_IN_USE', { status: 409, code: 'TEAM_IN_USE' }, 'Move everyone out of this team before removing it.'],
    ['TEAM_NAME_TAKEN', { status: 409, code: 'TEAM_NAME_TAKEN' }, 'Choose a different team name.'],
    [
      'TEAM_MEMBER_PROTECTED',
      { status: 403, code: 'TEAM_MEMBER_PROTECTED' },
      'This account is protected from changes.',
    ],
    ['a bare 403', { status: 403 }, 'This Qel Account does not have permission for this operation.'],
    ['a 500', { status: 500 }, 'The Qel service could not complete the request. Try again.'],
    ['a lost connection', 'network', connectionText],
  ])('shows %s as its text, as an error, and clears it on clear', async (_, failure, text) => {
    const fake = serviceWith()
    const { result, saved } = mount(fake)
    await waitFor(() => expect(result.current.teams.data).toBeDefined())
    fake.failOnce((call) => call.body !== undefined, failure)
    await act(() => result.current.saving.save({ action: 'delete', id: 't1' }))
    expect(result.current.saving).toMatchObject({ busy: false, feedback: { text, error: true } })
    expect(saved).not.toHaveBeenCalled()
    act(() => result.current.saving.clear())
    expect(result.current.saving.feedback).toEqual({ text: '', error: false })
  })

  it('empties the old feedback when the next save starts', async () => {
    const fake = serviceWith()
    const { result } = mount(fake)
    await waitFor(() => expect(result.current.teams.data).toBeDefined())
    fake.failOnce((call) => call.body !== undefined, { status: 500 })
    await act(() => result.current.saving.save({ action: 'delete', id: 't1' }))
    expect(result.current.saving.feedback.error).toBe(true)
    const write = fake.hold((call) => call.body !== undefined)
    let done!: Promise<void>
    act(() => {
      done = result.current.saving.save({ action: 'delete', id: 't1' })
    })
    expect(result.current.saving.feedback).toEqual({ text: '', error: false })
    write.release()
    await act(() => done)
  })
})
