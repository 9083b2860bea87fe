import { describe, expect, it } from 'vitest'
import { exampleData } from './example'
import {
  axisMaximum,
  firstOverBudget,
  forecastRows,
  methodNote,
  monthTickFlags,
  projectSeries,
  type ProjectionSettings,
} from './forecast'
import { consecutiveSeries, type SeriesPoint } from './metrics'

const series = (values: number[], start = 2025) =>
  values.map((value, index): SeriesPoint => ({ month: `${start}-${String(index + 1).padStart(2, '0')}`, value }))

const settings = (overrides: Partial<ProjectionSettings> = {}): ProjectionSettings => ({
  horizon: 6,
  method: 'trend',
  rate: 5,
  ...overrides,
})

const values = (points: SeriesPoint[]) => points.map((point) => point.value)

describe('projectSeries', () => {
  const example = consecutiveSeries(exampleData(new Date(2025, 5, 10)).months, 'cost')

  it('projects the example spend by its recent trend', () => {
    const projection = projectSeries(example, 'cost', settings())
    expect(values(projection)).toEqual([4880, 5112, 5344, 5576, 5808, 6040])
    expect(projection.map((point) => point.month)).toEqual([
      '2025-06',
      '2025-07',
      '2025-08',
      '2025-09',
      '2025-10',
      '2025-11',
    ])
    expect(firstOverBudget(projection, 5700)?.month).toBe('2025-10')
  })

  it('compounds a monthly growth rate and rounds spend to cents', () => {
    expect(values(projectSeries(example, 'cost', settings({ method: 'custom', rate: 5 })))).toEqual([
      4880.4, 5124.42, 5380.64, 5649.67, 5932.16, 6228.76,
    ])
  })

  it.each([
    ['one month with a trend', [100], settings(), []],
    ['one month held steady', [100], settings({ method: 'flat', horizon: 3 }), [100, 100, 100]],
    ['no months', [], settings({ method: 'flat' }), []],
    ['a falling trend', [300, 200, 100], settings({ horizon: 3 }), [0, 0, 0]],
    ['growth of -100', [50], settings({ method: 'custom', rate: -100, horizon: 3 }), [0, 0, 0]],
    ['growth of 100', [50], settings({ method: 'custom', rate: 100, horizon: 3 }), [100, 200, 400]],
    ['growth of 101', [50], settings({ method: 'custom', rate: 101 }), []],
    ['growth below -100', [50], settings({ method: 'custom', rate: -100.5 }), []],
    ['growth that is no number', [50], settings({ method: 'custom', rate: Number.NaN }), []],
    ['a trend over the last four points only', [1000, 10, 20, 30, 40], settings({ horizon: 2 }), [50, 60]],
    ['twelve months ahead', [10, 20], settings({ horizon: 12 }), [30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140]],
  ])('%s', (_case, recorded, chosen, projected) => {
    expect(values(projectSeries(series(recorded), 'cost', chosen))).toEqual(projected)
  })

  it('rounds counts to whole units and GB figures to cents', () => {
    const points = series([10, 11.5])
    expect(values(projectSeries(points, 'users', settings({ horizon: 1, method: 'custom', rate: 3.3 })))).toEqual([12])
    expect(values(projectSeries(points, 'storageGB', settings({ horizon: 1, method: 'custom', rate: 3.3 })))).toEqual([
      11.88,
    ])
    // Halves go up.
    expect(
      values(projectSeries(series([1, 2]), 'reads', settings({ horizon: 1, method: 'custom', rate: 25 }))),
    ).toEqual([3])
  })

  it('continues the months across the year end', () => {
    const points = [
      { month: '2024-11', value: 1 },
      { month: '2024-12', value: 2 },
    ]
    expect(projectSeries(points, 'cost', settings({ horizon: 3 })).map((point) => point.month)).toEqual([
      '2025-01',
      '2025-02',
      '2025-03',
    ])
  })
})

describe('forecast rows and notes', () => {
  it('compares each projected month with the one before and the budget', () => {
    const rows = forecastRows(series([110, 0, 50]), 100, 60)
    expect(rows).toEqual([
      { month: '2025-01', value: 110, prior: 100, delta: 110 / 100 - 1, balance: -50 },
      { month: '2025-02', value: 0, prior: 110, delta: -1, balance: 60 },
      { month: '2025-03', value: 50, prior: 0, delta: Number.NEGATIVE_INFINITY, balance: 10 },
    ])
    expect(forecastRows(series([10]), 5, undefined)[0].balance).toBe(-10)
  })

  it('finds no month over a budget that is only reached', () => {
    expect(firstOverBudget(series([50, 60]), 60)).toBeUndefined()
    expect(firstOverBudget(series([50, 60.01]), 60)?.month).toBe('2025-02')
    expect(firstOverBudget(series([500]), undefined)).toBeUndefined()
  })

  it.each([
    ['flat', '5', true, 1, 'Each month repeats the last recorded value.'],
    ['custom', '5', true, 1, '5% growth compounded each month.'],
    ['custom', '2.50', true, 1, '2.50% growth compounded each month.'],
    ['custom', '', false, 1, 'Enter a rate from −100% to 100%.'],
    ['trend', '5', true, 3, 'Average monthly change across the last 3 consecutive months. Values stop at zero.'],
    ['trend', '5', true, 12, 'Average monthly change across the last 4 consecutive months. Values stop at zero.'],
    ['trend', '5', false, 1, 'Add two consecutive months for a trend, or choose Hold steady or Monthly growth.'],
  ] as const)('%s with rate %j, projected %s, %s points: %s', (method, rate, projected, length, note) => {
    expect(methodNote(method, rate, projected, length)).toBe(note)
  })
})

describe('axisMaximum', () => {
  it.each([
    [0, 4],
    [Number.NaN, 4],
    [4648, 8000],
    [5700, 8000],
    [2311, 2400],
    [6_531_200, 8_000_000],
    [100, 120],
    [0.3, 0.32],
    [0.28, 0.28],
    [0.04, 0.04],
    [4, 4],
    [1.2, 1.2],
    [1, 1.2],
    [39, 40],
    [41, 80],
    [30, 32],
    [10, 12],
  ])('%s gives %s', (value, maximum) => {
    expect(axisMaximum(value)).toBe(maximum)
  })
})

describe('monthTickFlags', () => {
  const kept = (count: number, rule: (flags: ReturnType<typeof monthTickFlags>) => boolean) =>
    Array.from({ length: count }, (_, index) => index).filter((index) => rule(monthTickFlags(index, count)))
  const wide = (flags: ReturnType<typeof monthTickFlags>) => flags.major || flags.end
  const narrow = (flags: ReturnType<typeof monthTickFlags>) => flags.sparse || flags.end

  it.each([
    [12, [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11], [0, 3, 6, 9, 11]],
    [18, [0, 2, 4, 6, 8, 10, 12, 14, 17], [0, 4, 8, 12, 17]],
    [1, [0], [0]],
    [3, [0, 1, 2], [0, 2]],
  ])('with %s points the wide chart labels %j and the narrow one %j', (count, wideLabels, narrowLabels) => {
    expect(kept(count, wide)).toEqual(wideLabels)
    expect(kept(count, narrow)).toEqual(narrowLabels)
  })
})
