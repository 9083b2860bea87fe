import { render, screen } from '@testing-library/react'
import { Suspense } from 'react'
import { beforeEach, describe, expect, it, vi } from 'vitest'
import { fakeModules, fakePages } from '../../../test/desk/fakePages'
import type { Actor } from '../navigation'
import type { Session, StaffApi } from '../service'
import type { DeskLocation } from './location'
import { PageRouter, type PageRouterProps } from './PageRouter'

vi.mock('./pageModules', () => fakeModules)

function client(): StaffApi & { forDesk: ReturnType<typeof vi.fn> } {
  const bound = new Map<string, StaffApi>()
  const api = {
    json: vi.fn(),
    forDesk: vi.fn((workspace: string) => {
      const made = { json: vi.fn(), forDesk: () => made, workspace } as unknown as StaffApi
      bound.set(workspace, made)
      return made
    }),
  }
  return api as StaffApi & { forDesk: ReturnType<typeof vi.fn> }
}

const everyRole: Actor = {
  uid: 'staff-1',
  scopes: {
    group: { manager: true, editorial: 'publisher', inbox: 'administrator' },
    zelvo: { editorial: 'editor', inbox: 'support', product: 'zelvo' },
  },
}

function setup(actor: Actor, location: DeskLocation, overrides: Partial<PageRouterProps> = {}) {
  const session: Session = { actor, identity: { id: actor.uid, email: 'a@example.com' }, api: client() }
  const props: PageRouterProps = {
    session,
    location,
    go: vi.fn(),
    change: vi.fn(),
    openPublishing: vi.fn(() => true),
    replacePublishing: vi.fn(),
    openInquiry: vi.fn(() => true),
    registerGuard: vi.fn(),
    includeGroup: false,
    ...overrides,
  }
  const view = render(
    <Suspense fallback={<p>loading</p>}>
      <PageRouter {...props} />
    </Suspense>,
  )
  const rerender = (next: Partial<PageRouterProps>) =>
    view.rerender(
      <Suspense fallback={<p>loading</p>}>
        <PageRouter {...props} {...next} />
      </Suspense>,
    )
  return { props, view, rerender, api: session.api as ReturnType<typeof client> }
}

beforeEach(() => fakePages.reset())

describe('PageRouter cases', () => {
  it.each<[string, Actor, DeskLocation]>([
    ['the settings area', everyRole, { workspace: 'group', page: 'settings' }],
    [
      'publishing without an editorial role',
      { uid: 'p', scopes: { group: { inbox: 'support' } } },
      { workspace: 'group', page: 'publishing' },
    ],
    [
      'teams without the manager flag',
      { uid: 'p', scopes: { group: { inbox: 'support' } } },
      { workspace: 'group', page: 'teams' },
    ],
    ['any page for an actor without roles', { uid: 'n' }, { workspace: 'group', page: 'orders' }],
    ['a page id outside the model', everyRole, { workspace: 'group', page: 'nowhere' }],
  ])('renders nothing for %s', (_name, actor, location) => {
    const { view } = setup(actor, location)
    expect(view.container).toBeEmptyDOMElement()
  })

  it('renders a planned section for a section that is not ready', () => {
    setup(everyRole, { workspace: 'group', page: 'orders' })
    expect(screen.getByRole('heading', { name: 'Orders' })).toBeInTheDocument()
    expect(screen.getByText('Not available yet')).toBeInTheDocument()
  })

  it('renders the overview outside the group workspace as a planned section', async () => {
    setup({ uid: 'e', editorial: 'editor' }, { workspace: 'zelvo', page: 'overview' })
    expect(screen.getByRole('heading', { name: 'Overview' })).toBeInTheDocument()
    expect(fakePages.overview.mounts).toBe(0)
  })

  it('gives a local-data page the unscoped actor', async () => {
    const { props } = setup(everyRole, { workspace: 'zelvo', page: 'usage' })
    expect(await screen.findByText('local data usage')).toBeInTheDocument()
    expect(fakePages.localData.last()).toEqual({
      actor: everyRole,
      workspace: 'zelvo',
      page: 'usage',
      guard: props.registerGuard,
    })
  })

  it('gives teams the workspace client and the scoped uid', async () => {
    const { props, api } = setup(everyRole, { workspace: 'group', page: 'teams' })
    await screen.findByText('teams')
    expect(fakePages.teams.last()).toEqual({
      api: api.forDesk.mock.results[0].value,
      workspace: 'group',
      self: 'staff-1',
      guard: props.registerGuard,
    })
    expect(api.forDesk.mock.calls).toEqual([['group']])
  })

  it('gives the overview the scoped actor and the desk callbacks', async () => {
    const { props } = setup(everyRole, { workspace: 'group', page: 'overview' })
    await screen.findByText('overview')
    const given = fakePages.overview.last()
    expect(given.actor).toEqual({
      uid: 'staff-1',
      scopes: everyRole.scopes,
      manager: true,
      editorial: 'publisher',
      inbox: 'administrator',
    })
    expect(given.go).toBe(props.go)
    expect(given.change).toBe(props.change)
  })

  it.each<[string, Actor, 'group' | 'zelvo', boolean, boolean]>([
    ['the group destination for group staff', everyRole, 'group', true, true],
    ['the zelvo destination', everyRole, 'group', false, false],
    ['product staff never get the group destination', everyRole, 'zelvo', true, false],
  ])('publishing with %s', async (_name, actor, workspace, includeGroup, expected) => {
    const view: DeskLocation['publishing'] = { type: 'editor', value: 'slug' }
    const { props } = setup(
      actor,
      { workspace, page: 'publishing', intent: 'drafts', publishing: view },
      { includeGroup },
    )
    await screen.findByText('publishing')
    expect(fakePages.publishing.last()).toMatchObject({
      role: workspace === 'group' ? 'publisher' : 'editor',
      workspace,
      intent: 'drafts',
      view,
      navigate: props.openPublishing,
      replace: props.replacePublishing,
      guard: props.registerGuard,
      includeGroup: expected,
    })
  })

  it('gives support the inbox role, intent and selected inquiry', async () => {
    const { props } = setup(everyRole, { workspace: 'zelvo', page: 'support', intent: 'open', inquiry: 'demo-2' })
    await screen.findByText(/support open demo-2/)
    expect(fakePages.support.last()).toMatchObject({
      workspace: 'zelvo',
      role: 'support',
      intent: 'open',
      selected: 'demo-2',
      navigate: props.openInquiry,
      guard: props.registerGuard,
    })
  })
})

describe('PageRouter keys', () => {
  it.each<[string, DeskLocation, DeskLocation, 'support' | 'publishing' | 'localData' | 'teams', number]>([
    [
      'support stays mounted when only the inquiry changes',
      { workspace: 'group', page: 'support', intent: 'open' },
      { workspace: 'group', page: 'support', intent: 'open', inquiry: 'demo-1' },
      'support',
      1,
    ],
    [
      'support starts afresh for another intent',
      { workspace: 'group', page: 'support', intent: 'open' },
      { workspace: 'group', page: 'support' },
      'support',
      2,
    ],
    [
      'support starts afresh in another workspace',
      { workspace: 'group', page: 'support' },
      { workspace: 'zelvo', page: 'support' },
      'support',
      2,
    ],
    [
      'publishing stays mounted when only the view changes',
      { workspace: 'group', page: 'publishing' },
      { workspace: 'group', page: 'publishing', publishing: { type: 'editor', value: '' } },
      'publishing',
      1,
    ],
    [
      'a local-data page starts afresh for another page',
      { workspace: 'group', page: 'usage' },
      { workspace: 'group', page: 'costs' },
      'localData',
      2,
    ],
    [
      'teams starts afresh in another workspace',
      { workspace: 'group', page: 'teams' },
      { workspace: 'pendrel', page: 'teams' },
      'teams',
      2,
    ],
  ])('%s', async (_name, first, second, page, mounts) => {
    const actor: Actor = { uid: 'x', manager: true, editorial: 'editor', inbox: 'support' }
    const { rerender } = setup(actor, first)
    await screen.findByTestId('page')
    rerender({ location: second })
    await screen.findByTestId('page')
    expect(fakePages[page].mounts).toBe(mounts)
  })

  it('makes one workspace client per workspace and session client', async () => {
    const { rerender, api } = setup(everyRole, { workspace: 'group', page: 'support' })
    await screen.findByTestId('page')
    rerender({ location: { workspace: 'group', page: 'support', inquiry: 'demo-1' } })
    rerender({ location: { workspace: 'zelvo', page: 'support' } })
    rerender({ location: { workspace: 'group', page: 'support' } })
    await screen.findByTestId('page')
    expect(api.forDesk.mock.calls).toEqual([['group'], ['zelvo']])
    expect(fakePages.support.props[0].api).toBe(fakePages.support.last().api)
  })
})
