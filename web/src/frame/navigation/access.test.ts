import { describe, expect, it } from 'vitest'
import { previewActor } from '../service'
import {
  allSections,
  canOpen,
  isReady,
  isWorkspaceAvailable,
  landingPage,
  scopedActor,
  shownWorkspaces,
  type Actor,
  type Scope,
} from './index'

const actor = (scopes?: Actor['scopes'], top: Partial<Actor> = {}): Actor => ({
  uid: 'u1',
  ...top,
  ...(scopes ? { scopes } : {}),
})
const roles = (a: Actor, workspace: string) => {
  const s = scopedActor(a, workspace)
  return { manager: s.manager, editorial: s.editorial, inbox: s.inbox, product: s.product }
}

const plannedIds = allSections
  .map((section) => section.id)
  .filter((id) => !['overview', 'publishing', 'support', 'teams'].includes(id))

describe('scopedActor', () => {
  const scopes = {
    group: { manager: true, inbox: 'administrator' },
    zelvo: { editorial: 'publisher', product: 'zelvo' },
    pendrel: { inbox: 'support' },
  } satisfies Actor['scopes']
  const full = actor(scopes, { owner: true, product: 'qel', editorial: 'editor', inbox: 'privacy', manager: true })

  it('returns an actor without scopes unchanged', () => {
    const plain = actor(undefined, { editorial: 'editor' })
    expect(scopedActor(plain, 'zelvo')).toBe(plain)
    expect(scopedActor({ ...plain, scopes: null } as unknown as Actor, 'group')).toMatchObject({ editorial: 'editor' })
  })

  it.each([
    ['group', { manager: true, editorial: undefined, inbox: 'administrator', product: 'qel' }],
    ['varrow', { manager: true, editorial: undefined, inbox: 'administrator', product: 'qel' }],
    ['one', { manager: true, editorial: undefined, inbox: 'administrator', product: 'qel' }],
    ['nowhere', { manager: true, editorial: undefined, inbox: 'administrator', product: 'qel' }],
    ['zelvo', { manager: undefined, editorial: 'publisher', inbox: undefined, product: 'zelvo' }],
    ['pendrel', { manager: undefined, editorial: undefined, inbox: 'support', product: 'qel' }],
  ])('lays the scope for %s over the actor, dropping top-level roles', (workspace, expected) => {
    expect(roles(full, workspace)).toEqual(expected)
  })

  it('keeps uid, owner and scopes and leaves out hidden sections', () => {
    const s = scopedActor({ ...full, hiddenSections: { group: ['orders'] } }, 'zelvo')
    expect(s).toMatchObject({ uid: 'u1', owner: true, scopes })
    expect(s).not.toHaveProperty('hiddenSections')
  })

  it.each([
    ['pendrel', { group: { manager: true } }],
    ['zelvo', { group: { manager: true } }],
    ['group', { zelvo: { manager: true } }],
  ])('gives no roles in %s when its scope is absent', (workspace, partial) => {
    expect(roles(actor(partial as Actor['scopes'], { manager: true, inbox: 'support' }), workspace)).toEqual({
      manager: undefined,
      editorial: undefined,
      inbox: undefined,
      product: undefined,
    })
  })

  it('gives the same rights when scoped twice', () => {
    for (const workspace of ['group', 'zelvo', 'pendrel', 'varrow']) {
      const once = scopedActor(full, workspace)
      expect(scopedActor(once, workspace)).toEqual(once)
    }
  })

  it('takes only role fields from a scope, never the identity', () => {
    const forged = { uid: 'someone-else', owner: true, editorial: 'editor' } as Scope
    const s = scopedActor(actor({ group: forged }), 'group')
    expect(s.uid).toBe('u1')
    expect(s.owner).toBeUndefined()
    expect(s.editorial).toBe('editor')
  })
})

describe('isReady', () => {
  it.each([
    ['group', 'settings', true],
    ['pendrel', 'settings', true],
    ['group', 'overview', true],
    ['zelvo', 'overview', false],
    ['pendrel', 'overview', false],
    ['varrow', 'publishing', true],
    ['zelvo', 'support', true],
    ['pendrel', 'teams', true],
    ['group', 'orders', false],
    ['group', 'usage', false],
  ])('%s / %s: %s', (workspace, page, expected) => {
    expect(isReady(workspace, page)).toBe(expected)
  })
})

describe('canOpen', () => {
  const manager = actor({ group: { manager: true }, zelvo: { manager: true }, pendrel: { manager: true } })
  const editor = actor({
    group: { editorial: 'editor' },
    zelvo: { editorial: 'editor' },
    pendrel: { editorial: 'editor' },
  })
  const agent = actor({ group: { inbox: 'support' }, zelvo: { inbox: 'support' }, pendrel: { inbox: 'support' } })
  const privacy = actor({ group: { inbox: 'privacy' }, zelvo: { inbox: 'privacy' }, pendrel: { inbox: 'privacy' } })
  const nobody = actor({ group: {}, zelvo: {}, pendrel: {} })

  it.each([
    // actor, workspace, page, expected
    ['manager', manager, 'group', 'teams', true],
    ['manager', manager, 'group', 'overview', false],
    ['manager', manager, 'zelvo', 'overview', true],
    ['manager', manager, 'group', 'orders', true],
    ['manager', manager, 'group', 'usage', true],
    ['manager', manager, 'group', 'publishing', false],
    ['manager', manager, 'group', 'support', false],
    ['editor', editor, 'group', 'publishing', true],
    ['editor', editor, 'group', 'overview', true],
    ['editor', editor, 'pendrel', 'orders', true],
    ['editor', editor, 'group', 'teams', false],
    ['editor', editor, 'group', 'support', false],
    ['agent', agent, 'group', 'support', true],
    ['agent', agent, 'pendrel', 'support', true],
    ['agent', agent, 'zelvo', 'forecast', true],
    ['agent', agent, 'group', 'publishing', false],
    ['privacy', privacy, 'zelvo', 'support', true],
    ['privacy', privacy, 'pendrel', 'support', false],
    ['privacy', privacy, 'pendrel', 'orders', true],
    ['nobody', nobody, 'group', 'today', false],
    ['nobody', nobody, 'group', 'overview', false],
    ['nobody', nobody, 'group', 'settings', true],
  ])('%s in %s may open %s: %s', (_name, who, workspace, page, expected) => {
    expect(canOpen(who, workspace, page)).toBe(expected)
  })

  it.each(['varrow', 'tessin', 'one', 'nowhere'])('opens only settings in %s', (workspace) => {
    const boss = actor(undefined, { manager: true, editorial: 'publisher', inbox: 'administrator' })
    for (const section of allSections) expect(canOpen(boss, workspace, section.id)).toBe(false)
    expect(canOpen(boss, workspace, 'settings')).toBe(true)
  })

  it('opens nothing that is neither a section nor settings', () => {
    const boss = actor(undefined, { manager: true, editorial: 'publisher', inbox: 'administrator' })
    for (const page of ['', 'nowhere', 'Settings', 'toString']) expect(canOpen(boss, 'group', page)).toBe(false)
  })

  it('gives a scoped actor the same rights as the actor', () => {
    const mixed = actor({ group: { manager: true }, zelvo: { editorial: 'publisher' }, pendrel: { inbox: 'privacy' } })
    for (const workspace of ['group', 'zelvo', 'pendrel']) {
      const scoped = scopedActor(mixed, workspace)
      for (const page of [...allSections.map((s) => s.id), 'settings']) {
        expect(canOpen(scoped, workspace, page)).toBe(canOpen(mixed, workspace, page))
      }
    }
  })
})

describe('landingPage', () => {
  const plainEditor = actor(undefined, { editorial: 'editor' })
  const groupManager = actor({ group: { manager: true } })
  const pendrelPrivacy = actor({ pendrel: { inbox: 'privacy' } })
  const zelvoPublisher = actor({ zelvo: { editorial: 'publisher' } }, { hiddenSections: { zelvo: ['publishing'] } })
  const zelvoManager = actor({ zelvo: { manager: true, inbox: 'support' } })

  it.each([
    ['preview', previewActor, 'group', undefined, 'overview'],
    ['preview', previewActor, 'zelvo', undefined, 'settings'],
    ['preview', previewActor, 'pendrel', undefined, 'settings'],
    ['preview', previewActor, 'group', 'publishing', 'support'],
    ['preview', previewActor, 'group', 'orders', 'orders'],
    ['plain editor', plainEditor, 'group', undefined, 'overview'],
    ['plain editor', plainEditor, 'zelvo', undefined, 'publishing'],
    ['plain editor', plainEditor, 'pendrel', undefined, 'publishing'],
    ['group manager', groupManager, 'group', undefined, 'teams'],
    ['group manager', groupManager, 'group', 'orders', 'orders'],
    ['pendrel privacy', pendrelPrivacy, 'pendrel', undefined, 'settings'],
    ['zelvo publisher', zelvoPublisher, 'zelvo', undefined, 'publishing'],
    ['zelvo manager', zelvoManager, 'zelvo', 'overview', 'support'],
    ['zelvo manager', zelvoManager, 'zelvo', 'teams', 'teams'],
    ['zelvo manager', zelvoManager, 'varrow', 'teams', 'settings'],
    ['plain editor', plainEditor, 'group', 'settings', 'settings'],
  ])('%s in %s asking %s lands on %s', (_name, who, workspace, asked, expected) => {
    expect(landingPage(who, workspace, asked)).toBe(expected)
  })

  it('never lands on a not-ready overview even where it may be opened', () => {
    const editor = actor({ zelvo: { editorial: 'editor' } })
    expect(canOpen(editor, 'zelvo', 'overview')).toBe(true)
    expect(landingPage(editor, 'zelvo', 'overview')).toBe('publishing')
  })
})

describe('available and shown workspaces', () => {
  const ids = (list: { id: string }[]) => list.map((w) => w.id)

  it.each([
    ['preview', previewActor, ['group'], ['group', 'zelvo', 'varrow', 'tessin', 'one']],
    [
      'plain editor',
      actor(undefined, { editorial: 'editor' }),
      ['group', 'zelvo', 'pendrel'],
      ['group', 'zelvo', 'varrow', 'tessin', 'one', 'pendrel'],
    ],
    ['pendrel agent', actor({ pendrel: { inbox: 'support' } }), ['pendrel'], ['pendrel']],
    ['pendrel privacy', actor({ pendrel: { inbox: 'privacy' } }), [], []],
    ['zelvo manager', actor({ zelvo: { manager: true } }), ['zelvo'], ['group', 'zelvo', 'varrow', 'tessin', 'one']],
    ['no roles', actor({}), [], []],
  ])('%s', (_name, who, available, shown) => {
    const all = ['group', 'zelvo', 'varrow', 'tessin', 'one', 'pendrel', 'nowhere']
    expect(all.filter((id) => isWorkspaceAvailable(who, id))).toEqual(available)
    expect(ids(shownWorkspaces(who))).toEqual(shown)
  })
})

describe('the preview actor in the group workspace', () => {
  it('opens overview, support, planned and local-data sections and settings, not publishing or teams', () => {
    expect(canOpen(previewActor, 'group', 'overview')).toBe(true)
    expect(canOpen(previewActor, 'group', 'support')).toBe(true)
    expect(canOpen(previewActor, 'group', 'settings')).toBe(true)
    for (const id of plannedIds) expect(canOpen(previewActor, 'group', id)).toBe(true)
    expect(canOpen(previewActor, 'group', 'publishing')).toBe(false)
    expect(canOpen(previewActor, 'group', 'teams')).toBe(false)
  })

  it('has no role in zelvo or pendrel', () => {
    for (const workspace of ['zelvo', 'pendrel']) {
      for (const id of allSections.map((s) => s.id)) expect(canOpen(previewActor, workspace, id)).toBe(false)
    }
  })
})
