import { describe, expect, it, vi } from 'vitest'
import type { Actor } from '../navigation'
import { previewActor } from '../service'
import { paletteCommands } from './paletteCommands'

const editorEverywhere: Actor = { uid: 'e', editorial: 'editor' }
const groupManager: Actor = { uid: 'm', scopes: { group: { manager: true } } }
const fullStaff: Actor = {
  uid: 'f',
  scopes: {
    group: { manager: true, editorial: 'publisher', inbox: 'administrator' },
    zelvo: { editorial: 'editor' },
    pendrel: { inbox: 'support' },
  },
}
const nobody: Actor = { uid: 'n' }

const labels = (actor: Actor, workspace: string) =>
  paletteCommands(
    actor,
    workspace,
    () => undefined,
    () => undefined,
  ).map((command) => command.label)

describe('paletteCommands', () => {
  it('gives the preview actor six commands in the group workspace, in order', () => {
    expect(labels(previewActor, 'group')).toEqual([
      'Open Overview',
      'Open Support',
      'Open Settings',
      'Choose sections',
      'Review unresolved inquiries',
      'Switch to Qel Group',
    ])
  })

  it.each<[string, Actor, string, string[]]>([
    [
      'an editor without scopes in zelvo',
      editorEverywhere,
      'zelvo',
      [
        'Open Publishing',
        'Open Settings',
        'Choose sections',
        'Create article',
        'Switch to Qel Group',
        'Switch to ZELVO',
        'Switch to Pendrel Works',
      ],
    ],
    [
      'a team manager of the group',
      groupManager,
      'group',
      ['Open Teams', 'Open Settings', 'Choose sections', 'Switch to Qel Group'],
    ],
    [
      'staff with every role in the group',
      fullStaff,
      'group',
      [
        'Open Overview',
        'Open Publishing',
        'Open Support',
        'Open Teams',
        'Open Settings',
        'Choose sections',
        'Create article',
        'Review unresolved inquiries',
        'Switch to Qel Group',
        'Switch to ZELVO',
        'Switch to Pendrel Works',
      ],
    ],
    [
      'the same staff in pendrel, where they only answer the inbox',
      fullStaff,
      'pendrel',
      [
        'Open Support',
        'Open Settings',
        'Choose sections',
        'Review unresolved inquiries',
        'Switch to Qel Group',
        'Switch to ZELVO',
        'Switch to Pendrel Works',
      ],
    ],
    ['an actor who may open nothing', nobody, 'group', ['Open Settings', 'Choose sections']],
  ])('%s', (_name, actor, workspace, expected) => {
    expect(labels(actor, workspace)).toEqual(expected)
  })

  it('keeps sections that the actor hid', () => {
    const hiding: Actor = { ...previewActor, hiddenSections: { group: ['support'] } }
    expect(labels(hiding, 'group')).toContain('Open Support')
  })

  it.each<[string, unknown[], 'go' | 'change']>([
    ['Open Overview', ['overview'], 'go'],
    ['Open Support', ['support'], 'go'],
    ['Open Settings', ['settings'], 'go'],
    ['Choose sections', ['settings', 'sections'], 'go'],
    ['Create article', ['publishing', 'new'], 'go'],
    ['Review unresolved inquiries', ['support', 'open'], 'go'],
    ['Switch to ZELVO', ['zelvo'], 'change'],
  ])('%s runs %j', (label, args, through) => {
    const go = vi.fn()
    const change = vi.fn()
    const command = paletteCommands(fullStaff, 'group', go, change).find((entry) => entry.label === label)
    command?.run()
    const [used, unused] = through === 'go' ? [go, change] : [change, go]
    expect(used.mock.calls).toEqual([args])
    expect(unused).not.toHaveBeenCalled()
  })
})
