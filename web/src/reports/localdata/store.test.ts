import { act, renderHook } from '@testing-library/react'
import { afterEach, describe, expect, it, vi } from 'vitest'
import type { Actor } from '../../frame/records'
import { addMonths, monthKey } from './months'
import { readFailure, storageKey, useLocalFigures, writeFailure } from './store'
import { emptyLocalData, type LocalData, type MonthRecord } from './vocabulary'

// The session store lives per actor object; each test signs in a fresh one.
const actor = (uid = 'preview'): Actor => ({ uid, inbox: 'support', scopes: { group: { inbox: 'support' } } })

const lastMonth = addMonths(monthKey(new Date()), -1)

function month(name: string, reads = 1): MonthRecord {
  return {
    month: name,
    costs: { database: 1.5, compute: 2, storage: 3, delivery: 4, identity: 5, email: 6, other: 7 },
    reads,
    writes: 2,
    requests: 3,
    storageGB: 4.25,
    transferGB: 5,
    users: 6,
  }
}

const fileData = (budget?: number): LocalData => ({
  ...emptyLocalData(),
  staff: [{ name: 'Thandi M.', team: 'Support', role: 'Lead', assigned: 3, status: 'Active' }],
  months: [month(addMonths(lastMonth, -1)), month(lastMonth)],
  ...(budget === undefined ? {} : { budget }),
})

function renderFigures(who: Actor = actor(), workspace = 'group') {
  return renderHook(() => useLocalFigures(who, workspace))
}

afterEach(() => {
  vi.restoreAllMocks()
})

function breakStorage(method: 'getItem' | 'setItem' | 'removeItem') {
  return vi.spyOn(Storage.prototype, method).mockImplementation(() => {
    throw new DOMException('blocked', 'SecurityError')
  })
}

describe('the device copy key', () => {
  it('names the workspace and the actor', () => {
    expect(storageKey('group', 'preview')).toBe('qel-console.totals.v1.group.preview')
    expect(storageKey('zelvo', 'a.b')).toBe('qel-console.totals.v1.zelvo.a.b')
  })
})

describe('reading the device copy', () => {
  it('starts empty with the switch off when nothing is stored', () => {
    const { result } = renderFigures()
    expect(result.current.data).toEqual(emptyLocalData())
    expect(result.current).toMatchObject({
      saved: false,
      example: false,
      error: undefined,
      viewKey: 0,
      workspace: 'group',
    })
  })

  it('takes the stored months and budget and leaves the work records empty', () => {
    localStorage.setItem(
      storageKey('group', 'preview'),
      JSON.stringify({ months: [month(lastMonth), month(addMonths(lastMonth, -3))], budget: 99.5 }),
    )
    const { result } = renderFigures()
    expect(result.current.saved).toBe(true)
    expect(result.current.data.months.map((record) => record.month)).toEqual([addMonths(lastMonth, -3), lastMonth])
    expect(result.current.data.budget).toBe(99.5)
    expect(result.current.data.staff).toEqual([])
  })

  it.each([
    ['text that is not JSON', '{"months":'],
    ['a month that fails its checks', JSON.stringify({ months: [{ ...month(lastMonth), reads: 1.5 }] })],
    ['the current month', JSON.stringify({ months: [month(monthKey(new Date()))] })],
    ['a list instead of an object', '[]'],
    ['months that are no list', JSON.stringify({ months: 'none' })],
    ['a negative budget', JSON.stringify({ months: [], budget: -5 })],
  ])('reports %s, starts empty with the switch off and keeps the entry', (_case, stored) => {
    const key = storageKey('group', 'preview')
    localStorage.setItem(key, stored)
    const { result } = renderFigures()
    expect(result.current).toMatchObject({ saved: false, error: readFailure })
    expect(result.current.data).toEqual(emptyLocalData())
    expect(localStorage.getItem(key)).toBe(stored)
  })

  it('reports storage that cannot be reached', () => {
    breakStorage('getItem')
    const { result } = renderFigures()
    expect(result.current).toMatchObject({ saved: false, error: readFailure })
  })

  it('reads the device once per actor and workspace, and every use shares the state', () => {
    const who = actor()
    const reads = vi.spyOn(Storage.prototype, 'getItem')
    const first = renderFigures(who)
    act(() => {
      first.result.current.replace(fileData())
    })
    first.unmount()
    const second = renderFigures(who)
    expect(second.result.current.data.staff).toHaveLength(1)
    expect(reads).toHaveBeenCalledTimes(1)
    // Another workspace and another actor read their own entries.
    renderFigures(who, 'zelvo')
    renderFigures(actor())
    expect(reads.mock.calls.map((call) => call[0])).toEqual([
      'qel-console.totals.v1.group.preview',
      'qel-console.totals.v1.zelvo.preview',
      'qel-console.totals.v1.group.preview',
    ])
  })

  it('keeps workspaces and uids apart', () => {
    localStorage.setItem(storageKey('group', 'other'), JSON.stringify({ months: [month(lastMonth)] }))
    const who = actor()
    const group = renderFigures(who, 'group')
    const zelvo = renderFigures(who, 'zelvo')
    act(() => {
      group.result.current.replace(fileData())
    })
    expect(zelvo.result.current.data).toEqual(emptyLocalData())
    expect(group.result.current.data.months).toHaveLength(2)
    expect(renderFigures(actor('other')).result.current.data.months).toHaveLength(1)
  })
})

describe('replace', () => {
  it('writes the compact months and budget only, in their fixed key order', () => {
    const { result } = renderFigures()
    let done = false
    act(() => {
      done = result.current.replace(fileData(5700), true)
    })
    expect(done).toBe(true)
    const stored = localStorage.getItem(storageKey('group', 'preview'))
    const record = `{"month":"%","costs":{"database":1.5,"compute":2,"storage":3,"delivery":4,"identity":5,"email":6,"other":7},"reads":1,"writes":2,"requests":3,"storageGB":4.25,"transferGB":5,"users":6}`
    expect(stored).toBe(
      `{"months":[${record.replace('%', addMonths(lastMonth, -1))},${record.replace('%', lastMonth)}],"budget":5700}`,
    )
    expect(result.current.saved).toBe(true)
  })

  it('stores an empty month list when the switch is turned on without months, and leaves out an absent budget', () => {
    const { result } = renderFigures()
    act(() => {
      result.current.replace(result.current.data, true)
    })
    expect(localStorage.getItem(storageKey('group', 'preview'))).toBe('{"months":[]}')
  })

  it('removes the entry when the switch goes off, and touches nothing when it was never on', () => {
    const key = storageKey('group', 'preview')
    const { result } = renderFigures()
    const removals = vi.spyOn(Storage.prototype, 'removeItem')
    const writes = vi.spyOn(Storage.prototype, 'setItem')
    act(() => {
      result.current.replace(fileData(), false)
    })
    expect(removals).not.toHaveBeenCalled()
    expect(writes).not.toHaveBeenCalled()
    act(() => {
      result.current.replace(result.current.data, true)
    })
    expect(localStorage.getItem(key)).not.toBeNull()
    act(() => {
      result.current.replace(result.current.data, false)
    })
    expect(localStorage.getItem(key)).toBeNull()
    expect(result.current.saved).toBe(false)
  })

  it('keeps the device setting when no flag is given', () => {
    const key = storageKey('group', 'preview')
    const { result } = renderFigures()
    act(() => {
      result.current.replace(result.current.data, true)
    })
    act(() => {
      result.current.replace(fileData(12))
    })
    expect(result.current.saved).toBe(true)
    expect(JSON.parse(localStorage.getItem(key) ?? '{}')).toMatchObject({ budget: 12 })
  })

  it.each(['setItem', 'removeItem'] as const)('keeps everything as it was when %s fails', (method) => {
    const { result } = renderFigures()
    act(() => {
      result.current.replace(fileData(), method === 'removeItem')
    })
    const before = result.current.data
    const saved = result.current.saved
    breakStorage(method)
    let done = true
    act(() => {
      done = result.current.replace(emptyLocalData(), method === 'setItem')
    })
    expect(done).toBe(false)
    expect(result.current.data).toBe(before)
    expect(result.current.saved).toBe(saved)
    expect(result.current.viewKey).toBe(1)
    expect(result.current.error).toBe(writeFailure)
  })

  it('refuses to store figures that fail the checks, and changes nothing', () => {
    const { result } = renderFigures()
    let done = true
    act(() => {
      done = result.current.replace({ ...emptyLocalData(), months: [month(lastMonth), month(lastMonth)] }, true)
    })
    expect(done).toBe(false)
    expect(result.current.error).toBe(writeFailure)
    expect(result.current.data).toEqual(emptyLocalData())
    expect(localStorage.getItem(storageKey('group', 'preview'))).toBeNull()
  })

  it('counts a revision for new work records only', () => {
    const { result } = renderFigures()
    const steps: Array<[string, (data: LocalData) => LocalData, boolean?]> = [
      ['a loaded file', () => fileData()],
      ['a saved month', (data) => ({ ...data, months: [...data.months.slice(1)] })],
      ['the switch', (data) => data, true],
      ['cleared data', () => emptyLocalData(), false],
      ['cleared again', () => emptyLocalData(), false],
    ]
    const revisions = steps.map(([, next, save]) => {
      act(() => {
        result.current.replace(next(result.current.data), save)
      })
      return result.current.viewKey
    })
    expect(revisions).toEqual([1, 1, 1, 2, 3])
  })

  it('clears a reading error on the next accepted change', () => {
    localStorage.setItem(storageKey('group', 'preview'), 'nonsense')
    const { result } = renderFigures()
    act(() => {
      result.current.toggleExample()
    })
    // The error stays while the example shows.
    expect(result.current.error).toBe(readFailure)
    act(() => {
      result.current.toggleExample()
    })
    act(() => {
      result.current.replace(fileData(), false)
    })
    expect(result.current.error).toBeUndefined()
    expect(localStorage.getItem(storageKey('group', 'preview'))).toBe('nonsense')
  })
})

describe('the example', () => {
  it('shows a fresh example in place of the data and leaves the data and the device untouched', () => {
    const key = storageKey('group', 'preview')
    const { result } = renderFigures()
    act(() => {
      result.current.replace(fileData(), true)
    })
    const stored = localStorage.getItem(key)
    act(() => {
      result.current.toggleExample()
    })
    expect(result.current).toMatchObject({ example: true, viewKey: 'example', saved: true })
    expect(result.current.data.months).toHaveLength(12)
    const first = result.current.data
    let done = true
    act(() => {
      done = result.current.replace(emptyLocalData(), false)
    })
    expect(done).toBe(false)
    expect(localStorage.getItem(key)).toBe(stored)
    act(() => {
      result.current.toggleExample()
    })
    expect(result.current).toMatchObject({ example: false, viewKey: 1 })
    expect(result.current.data.staff).toHaveLength(1)
    act(() => {
      result.current.toggleExample()
    })
    // Made anew each time it is turned on.
    expect(result.current.data).not.toBe(first)
    expect(result.current.data).toEqual(first)
  })
})
