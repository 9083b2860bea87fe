import { act, renderHook } from '@testing-library/react'
import { describe, expect, it, vi } from 'vitest'
import type { DeskLocation } from './location'
import { useViewHistory } from './useViewHistory'

function setup(guard: () => boolean = () => true) {
  const onWorkspaceChange = vi.fn()
  const allowLeave = vi.fn(guard)
  const hook = renderHook(() => useViewHistory('group', onWorkspaceChange, allowLeave, 'overview'))
  const visit = (target: DeskLocation) => {
    let result = false
    act(() => {
      result = hook.result.current.visit(target)
    })
    return result
  }
  const previous = () => act(() => hook.result.current.previous())
  const next = () => act(() => hook.result.current.next())
  return { hook, onWorkspaceChange, allowLeave, visit, previous, next, now: () => hook.result.current }
}

const support: DeskLocation = { workspace: 'group', page: 'support' }
const orders: DeskLocation = { workspace: 'group', page: 'orders' }
const zelvoSupport: DeskLocation = { workspace: 'zelvo', page: 'support' }

describe('useViewHistory', () => {
  it('starts with one entry and no step either way', () => {
    const { now, onWorkspaceChange } = setup()
    expect(now().current).toEqual({ workspace: 'group', page: 'overview' })
    expect(now().canPrevious).toBe(false)
    expect(now().canNext).toBe(false)
    expect(onWorkspaceChange).not.toHaveBeenCalled()
  })

  it('visiting the current location changes nothing and asks no guard', () => {
    const { visit, now, allowLeave } = setup()
    expect(visit({ workspace: 'group', page: 'overview' })).toBe(true)
    expect(allowLeave).not.toHaveBeenCalled()
    expect(now().canPrevious).toBe(false)
  })

  it('asks the guard once per visit and moves on consent', () => {
    const { visit, now, allowLeave } = setup()
    expect(visit(support)).toBe(true)
    expect(allowLeave).toHaveBeenCalledTimes(1)
    expect(now().current).toBe(support)
    expect(now().canPrevious).toBe(true)
  })

  it('a refused visit returns false and keeps the history', () => {
    const { visit, now, allowLeave, onWorkspaceChange } = setup(() => false)
    expect(visit(zelvoSupport)).toBe(false)
    expect(allowLeave).toHaveBeenCalledTimes(1)
    expect(now().current).toEqual({ workspace: 'group', page: 'overview' })
    expect(now().canPrevious).toBe(false)
    expect(onWorkspaceChange).not.toHaveBeenCalled()
  })

  it('a visit after two steps back drops the forward entries', () => {
    const { visit, previous, next, now } = setup()
    visit(support)
    visit(orders)
    previous()
    previous()
    expect(now().canNext).toBe(true)
    visit(zelvoSupport)
    expect(now().canNext).toBe(false)
    next()
    expect(now().current).toBe(zelvoSupport)
    previous()
    expect(now().current).toEqual({ workspace: 'group', page: 'overview' })
    expect(now().canPrevious).toBe(false)
  })

  it('several visits within one event each build on the last', () => {
    const { hook, now } = setup()
    act(() => {
      hook.result.current.visit(support)
      hook.result.current.visit(orders)
    })
    expect(now().current).toBe(orders)
    act(() => hook.result.current.previous())
    expect(now().current).toBe(support)
  })

  it('steps keep the entries so both directions stay possible', () => {
    const { visit, previous, next, now } = setup()
    visit(support)
    previous()
    expect(now().current).toEqual({ workspace: 'group', page: 'overview' })
    expect(now().canNext).toBe(true)
    next()
    expect(now().current).toBe(support)
    expect(now().canNext).toBe(false)
  })

  it("a replace takes the current entry's place without a guard or a move; the steps lead where they led", () => {
    const newArticle: DeskLocation = {
      workspace: 'group',
      page: 'publishing',
      publishing: { type: 'editor', value: '' },
    }
    const saved: DeskLocation = { ...newArticle, publishing: { type: 'editor', value: 'fresh-piece-1a2b' } }
    const { hook, visit, previous, next, now, allowLeave } = setup()
    visit(support)
    visit(newArticle)
    visit(orders)
    previous()
    allowLeave.mockClear()
    const position = now().position
    act(() => hook.result.current.replace(saved))
    expect(allowLeave).not.toHaveBeenCalled()
    expect(now().current).toBe(saved)
    expect(now().position).toBe(position)
    expect([now().canPrevious, now().canNext]).toEqual([true, true])
    next()
    expect(now().current).toBe(orders)
    previous()
    expect(now().current).toBe(saved)
    previous()
    expect(now().current).toBe(support)
  })

  it.each([
    ['previous', 'previous'],
    ['next', 'next'],
  ] as const)('%s without an entry does nothing and asks no guard', (_name, step) => {
    const { now, allowLeave, hook } = setup()
    act(() => hook.result.current[step]())
    expect(allowLeave).not.toHaveBeenCalled()
    expect(now().current).toEqual({ workspace: 'group', page: 'overview' })
  })

  describe('workspace preference', () => {
    it.each<[string, DeskLocation[], string[]]>([
      ['a visit within the workspace writes nothing', [support, orders], []],
      ['a visit into another workspace writes it', [zelvoSupport], ['zelvo']],
      ['coming back writes the first one again', [zelvoSupport, support], ['zelvo', 'group']],
      ['a same-location visit writes nothing', [{ workspace: 'group', page: 'overview' }], []],
    ])('%s', (_name, targets, written) => {
      const { visit, onWorkspaceChange } = setup()
      for (const target of targets) visit(target)
      expect(onWorkspaceChange.mock.calls.map(([id]) => id)).toEqual(written)
    })

    it('a history step into another workspace writes it', () => {
      const { visit, previous, next, onWorkspaceChange } = setup()
      visit(zelvoSupport)
      onWorkspaceChange.mockClear()
      previous()
      expect(onWorkspaceChange.mock.calls).toEqual([['group']])
      next()
      expect(onWorkspaceChange.mock.calls).toEqual([['group'], ['zelvo']])
    })

    it('a refused history step writes nothing and stays put', () => {
      let allow = true
      const { visit, previous, next, now, onWorkspaceChange, allowLeave } = setup(() => allow)
      visit(zelvoSupport)
      previous()
      onWorkspaceChange.mockClear()
      allowLeave.mockClear()
      allow = false
      next()
      expect(allowLeave).toHaveBeenCalledTimes(1)
      expect(now().current).toEqual({ workspace: 'group', page: 'overview' })
      expect(onWorkspaceChange).not.toHaveBeenCalled()
      allow = true
      visit(zelvoSupport)
      allow = false
      previous()
      expect(now().current).toBe(zelvoSupport)
    })
  })
})
