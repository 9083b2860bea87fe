import { describe, expect, it } from 'vitest'
import { allowedCategories, categoryLabels, statusLabels } from './index'

describe('inbox labels', () => {
  it('keeps the categories in their order', () => {
    expect(Object.entries(categoryLabels)).toEqual([
      ['zelvo_support', 'ZELVO support'],
      ['zelvo_contact', 'ZELVO contact'],
      ['zelvo_privacy', 'ZELVO privacy'],
      ['qel_contact', 'Qel contact'],
      ['pendrel_contact', 'Pendrel Works contact'],
    ])
    expect(statusLabels).toEqual({ open: 'Open', in_progress: 'In progress', resolved: 'Resolved' })
  })
})

describe('allowedCategories', () => {
  const general = {
    group: ['zelvo_support', 'zelvo_contact', 'qel_contact'],
    zelvo: ['zelvo_support', 'zelvo_contact'],
    pendrel: ['pendrel_contact'],
  }

  it.each([
    ['administrator', 'group', ['zelvo_support', 'zelvo_contact', 'zelvo_privacy', 'qel_contact']],
    ['administrator', 'zelvo', ['zelvo_support', 'zelvo_contact', 'zelvo_privacy']],
    ['administrator', 'pendrel', ['pendrel_contact']],
    ['privacy', 'group', ['zelvo_privacy']],
    ['privacy', 'zelvo', ['zelvo_privacy']],
    ['privacy', 'pendrel', []],
    ['support', 'group', general.group],
    ['support', 'zelvo', general.zelvo],
    ['support', 'pendrel', general.pendrel],
    ['auditor', 'group', general.group],
    ['auditor', 'pendrel', general.pendrel],
    [undefined, 'group', general.group],
    [undefined, 'zelvo', general.zelvo],
    ['Administrator', 'group', general.group],
  ])('%s in %s', (role, workspace, expected) => {
    expect(allowedCategories(role, workspace)).toEqual(expected)
  })

  it.each(['varrow', 'tessin', 'one', 'unknown', 'constructor', ''])('is empty in %s for every role', (workspace) => {
    for (const role of ['administrator', 'privacy', 'support', undefined]) {
      expect(allowedCategories(role, workspace)).toEqual([])
    }
  })
})
