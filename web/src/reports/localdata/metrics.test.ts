import { describe, expect, it } from 'vitest'
import { consecutiveSeries, costBreakdown, metricValue, monthSpend, usageBreakdown } from './metrics'
import type { MonthRecord } from './vocabulary'

function month(name: string, costs: Partial<MonthRecord['costs']> = {}, usage: Partial<MonthRecord> = {}): MonthRecord {
  return {
    month: name,
    costs: { database: 0, compute: 0, storage: 0, delivery: 0, identity: 0, email: 0, other: 0, ...costs },
    reads: 0,
    writes: 0,
    requests: 0,
    storageGB: 0,
    transferGB: 0,
    users: 0,
    ...usage,
  }
}

describe('monthSpend', () => {
  it('sums in whole cents, so 0.10 and 0.20 make exactly 0.30', () => {
    expect(monthSpend(month('2025-01', { database: 0.1, compute: 0.2 }))).toBe(0.3)
    expect(monthSpend(month('2025-01', { database: 0.1, compute: 0.2, storage: 0.7 }))).toBe(1)
  })

  it('gives a usage metric its own figure and cost the spend', () => {
    const record = month('2025-01', { database: 975, email: 169 }, { users: 12, storageGB: 3.5 })
    expect(metricValue(record, 'cost')).toBe(1144)
    expect(metricValue(record, 'users')).toBe(12)
    expect(metricValue(record, 'storageGB')).toBe(3.5)
  })
})

describe('consecutiveSeries', () => {
  const reads = (names: string[]) => names.map((name, index) => month(name, {}, { reads: index + 1 }))

  it.each([
    [[], []],
    [['2025-03'], ['2025-03']],
    [
      ['2025-01', '2025-02', '2025-04', '2025-05'],
      ['2025-04', '2025-05'],
    ],
    [
      ['2024-11', '2024-12', '2025-01'],
      ['2024-11', '2024-12', '2025-01'],
    ],
    [['2024-01', '2025-01'], ['2025-01']],
  ])('%j gives the run %j', (names, run) => {
    expect(consecutiveSeries(reads(names), 'reads').map((point) => point.month)).toEqual(run)
  })

  it('carries the metric values, oldest first', () => {
    expect(consecutiveSeries(reads(['2025-01', '2025-02']), 'reads')).toEqual([
      { month: '2025-01', value: 1 },
      { month: '2025-02', value: 2 },
    ])
  })
})

describe('breakdowns', () => {
  it('gives each cost category its prior amount, change and share', () => {
    const previous = month('2025-01', { database: 50, compute: 0, storage: 25 })
    const current = month('2025-02', { database: 75, compute: 25, storage: 0 })
    const rows = costBreakdown(current, previous)
    expect(rows.map((row) => row.label)).toEqual([
      'Database',
      'Compute',
      'Storage',
      'Delivery',
      'Identity',
      'Email',
      'Other',
    ])
    expect(rows[0]).toEqual({ key: 'database', label: 'Database', value: 75, prior: 50, delta: 0.5, share: 75 })
    expect(rows[1].delta).toBe(Number.NEGATIVE_INFINITY)
    expect(rows[2]).toMatchObject({ value: 0, prior: 25, delta: -1, share: 0 })
  })

  it('compares with zero when there is no previous month, and shares nothing of a zero spend', () => {
    const rows = costBreakdown(month('2025-02'), undefined)
    expect(rows.every((row) => row.prior === 0 && row.share === 0 && row.delta === Number.NEGATIVE_INFINITY)).toBe(true)
  })

  it('lists the six usage metrics in order', () => {
    const rows = usageBreakdown(
      month('2025-02', {}, { reads: 30, users: 4 }),
      month('2025-01', {}, { reads: 20, users: 4 }),
    )
    expect(rows.map((row) => row.key)).toEqual(['reads', 'writes', 'requests', 'storageGB', 'transferGB', 'users'])
    expect(rows[0]).toEqual({ key: 'reads', label: 'Database reads', value: 30, prior: 20, delta: 0.5 })
    expect(rows[5].delta).toBe(0)
  })
})
