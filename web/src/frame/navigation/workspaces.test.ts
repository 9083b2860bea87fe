import { describe, expect, it } from 'vitest'
import { connectedWorkspaceIds, isConnected, productOf, workspaceName, workspaces } from './index'

describe('workspaces', () => {
  it('lists the six workspaces in order', () => {
    expect(workspaces.map((w) => [w.id, w.name, w.company, w.product, w.connected])).toEqual([
      ['group', 'Qel Group', 'qel', false, true],
      ['zelvo', 'ZELVO', 'qel', true, true],
      ['varrow', 'Varrow', 'qel', true, false],
      ['tessin', 'Tessin', 'qel', true, false],
      ['one', 'Qel One', 'qel', true, false],
      ['pendrel', 'Pendrel Works', 'pendrel', false, true],
    ])
    expect(connectedWorkspaceIds).toEqual(['group', 'zelvo', 'pendrel'])
  })

  it.each([
    ['group', true, 'qel', 'Qel Group'],
    ['zelvo', true, 'zelvo', 'ZELVO'],
    ['varrow', false, 'qel', 'Varrow'],
    ['one', false, 'qel', 'Qel One'],
    ['pendrel', true, 'pendrel', 'Pendrel Works'],
    ['nowhere', false, 'qel', ''],
    ['', false, 'qel', ''],
    ['toString', false, 'qel', ''],
  ])('%s: connected %s, product %s, name %j', (id, connected, product, name) => {
    expect(isConnected(id)).toBe(connected)
    expect(productOf(id)).toBe(product)
    expect(workspaceName(id)).toBe(name)
  })
})
