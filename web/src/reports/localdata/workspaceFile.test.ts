import fc from 'fast-check'
import { describe, expect, it } from 'vitest'
import { addMonths, monthKey } from './months'
import {
  checkCell,
  checkMonth,
  checkMonthlyTotals,
  checkSection,
  isCalendarDate,
  isUtcTime,
  LocalDataError,
  readWorkspaceFile,
} from './workspaceFile'

// June 2025 on the device: May 2025 is the newest completed month.
const now = new Date(2025, 5, 15, 9)

function month(name: string, overrides: Record<string, unknown> = {}) {
  return {
    month: name,
    costs: { database: 10, compute: 20.5, storage: 3, delivery: 4, identity: 5, email: 6, other: 7 },
    reads: 100,
    writes: 20,
    requests: 300,
    storageGB: 1.25,
    transferGB: 2,
    users: 9,
    ...overrides,
  }
}

const staffRow = { name: 'Thandi M.', team: 'Support', role: 'Lead', assigned: 3, status: 'Active' }

function file(fields: Record<string, unknown>, workspace: unknown = 'group'): string {
  return JSON.stringify({ workspace, ...fields })
}

function failure(run: () => unknown): string {
  try {
    run()
  } catch (error) {
    expect(error).toBeInstanceOf(LocalDataError)
    return (error as Error).message
  }
  throw new Error('expected the check to fail')
}

const read = (text: string) => readWorkspaceFile(text, 'group', now)

describe('readWorkspaceFile', () => {
  it.each([
    ['text over 2,097,152 characters', ' '.repeat(2_097_153), 'Use a JSON file of 2 MB or less.'],
    ['text that is not JSON', '{"workspace": "group",', 'Choose a valid JSON file.'],
    ['an empty text', '', 'Choose a valid JSON file.'],
    ['null', 'null', 'Check the file format in your local data.'],
    ['an array', '[]', 'Check the file format in your local data.'],
    ['a string', '"group"', 'Check the file format in your local data.'],
    ['a number', '12', 'Check the file format in your local data.'],
    ['a boolean', 'true', 'Check the file format in your local data.'],
    ['no workspace key', JSON.stringify({ staff: [staffRow] }), 'Choose a file for this workspace (group).'],
    ['another workspace', file({ staff: [staffRow] }, 'zelvo'), 'Choose a file for this workspace (group).'],
    ['the workspace in other case', file({ staff: [staffRow] }, 'Group'), 'Choose a file for this workspace (group).'],
    ['months as an object', file({ months: { a: month('2025-01') } }), 'Supply up to 60 complete months.'],
    ['months as null', file({ months: null }), 'Supply up to 60 complete months.'],
    ['a month that is not an object', file({ months: [[]] }), 'Check the monthly totals in your local data.'],
    ['a month that is null', file({ months: [null] }), 'Check the monthly totals in your local data.'],
    [
      'a month without its month',
      file({ months: [month('2025-01', { month: undefined })] }),
      'Use a completed month in YYYY-MM format.',
    ],
    [
      'a month given as a number',
      file({ months: [month('2025-01', { month: 202501 })] }),
      'Use a completed month in YYYY-MM format.',
    ],
    ['the current month', file({ months: [month('2025-06')] }), 'Use a completed month in YYYY-MM format.'],
    ['a later month', file({ months: [month('2026-01')] }), 'Use a completed month in YYYY-MM format.'],
    ['month 13', file({ months: [month('2024-13')] }), 'Use a completed month in YYYY-MM format.'],
    ['month 00', file({ months: [month('2024-00')] }), 'Use a completed month in YYYY-MM format.'],
    ['1999-12', file({ months: [month('1999-12')] }), 'Use a completed month in YYYY-MM format.'],
    ['2100-01', file({ months: [month('2100-01')] }), 'Use a completed month in YYYY-MM format.'],
    ['a month with blanks', file({ months: [month(' 2025-01')] }), 'Use a completed month in YYYY-MM format.'],
    [
      'costs as an array',
      file({ months: [month('2025-01', { costs: [] })] }),
      'Check service costs in your local data.',
    ],
    ['costs as null', file({ months: [month('2025-01', { costs: null })] }), 'Check service costs in your local data.'],
    [
      'an unknown cost category beside all seven',
      file({ months: [month('2025-01', { costs: { ...month('2025-01').costs, hosting: 1 } })] }),
      'Check service names in your local data.',
    ],
    [
      'a missing cost category',
      file({ months: [month('2025-01', { costs: { ...month('2025-01').costs, email: undefined } })] }),
      'Check Email in your local data.',
    ],
    [
      'a cost of three decimals',
      file({ months: [month('2025-01', { costs: { ...month('2025-01').costs, delivery: 1.005 } })] }),
      'Check Delivery in your local data.',
    ],
    [
      'a negative cost',
      file({ months: [month('2025-01', { costs: { ...month('2025-01').costs, database: -1 } })] }),
      'Check Database in your local data.',
    ],
    [
      'a storage of 12.345 GB',
      file({ months: [month('2025-01', { storageGB: 12.345 })] }),
      'Check Stored data (GB) in your local data.',
    ],
    [
      'reads of 10.5',
      file({ months: [month('2025-01', { reads: 10.5 })] }),
      'Check Database reads in your local data.',
    ],
    [
      'reads written as a string',
      file({ months: [month('2025-01', { reads: '10' })] }),
      'Check Database reads in your local data.',
    ],
    [
      'users of 10^12 + 1',
      file({ months: [month('2025-01', { users: 1e12 + 1 })] }),
      'Check Active users in your local data.',
    ],
    [
      'transfer of 10^12 + 0.01',
      file({ months: [month('2025-01', { transferGB: 1e12 + 0.01 })] }),
      'Check Transfer (GB) in your local data.',
    ],
    [
      'a missing usage figure',
      file({ months: [month('2025-01', { writes: undefined })] }),
      'Check Database writes in your local data.',
    ],
    [
      'a month twice',
      file({ months: [month('2025-01'), month('2024-12'), month('2025-01')] }),
      'Each month can appear only once.',
    ],
    [
      'a month twice with a bad figure in the later one',
      file({ months: [month('2025-01'), month('2025-01', { requests: 1.5 })] }),
      'Check API requests in your local data.',
    ],
    [
      'a budget of -1',
      file({ months: [month('2025-01')], budget: -1 }),
      'Check the monthly budget in your local data.',
    ],
    [
      'a budget written as a string',
      file({ months: [month('2025-01')], budget: '5700' }),
      'Check the monthly budget in your local data.',
    ],
    [
      'a budget of null',
      file({ months: [month('2025-01')], budget: null }),
      'Check the monthly budget in your local data.',
    ],
    ['staff as an object', file({ staff: { 0: staffRow } }), 'Supply up to 5,000 rows per section.'],
    ['activity as null', file({ activity: null }), 'Supply up to 5,000 rows per section.'],
    [
      '5,001 queue rows',
      file({ queues: Array.from({ length: 5001 }, () => ({})) }),
      'Supply up to 5,000 rows per section.',
    ],
    [
      'a third staff row that is an array',
      file({ staff: [staffRow, staffRow, []] }),
      'Check staff row 3 in your local data.',
    ],
    ['a first queue row that is null', file({ queues: [null] }), 'Check queues row 1 in your local data.'],
    [
      'a staff status in lower case',
      file({ staff: [{ ...staffRow, status: 'active' }] }),
      'Check staff row 1 · Status in your local data.',
    ],
    [
      'a blank staff name',
      file({ staff: [{ ...staffRow, name: '   ' }] }),
      'Check staff row 1 · Staff member in your local data.',
    ],
    [
      'a name of 151 characters',
      file({ staff: [{ ...staffRow, name: `${'a'.repeat(149)}  ` }] }),
      'Check staff row 1 · Staff member in your local data.',
    ],
    [
      'a name given as a number',
      file({ staff: [{ ...staffRow, team: 7 }] }),
      'Check staff row 1 · Team in your local data.',
    ],
    [
      'a count written as a string',
      file({ staff: [{ ...staffRow, assigned: '3' }] }),
      'Check staff row 1 · Assigned in your local data.',
    ],
    [
      'a fractional count',
      file({ queues: [{ name: 'Q', route: 'R', owner: 'O', open: 1.5, waiting: 0, status: 'Active' }] }),
      'Check queues row 1 · Open in your local data.',
    ],
    [
      'an approval dated 2025-02-29',
      file({
        approvals: [
          { title: 'T', requester: 'A', reviewer: 'B', date: '2025-01-02', status: 'Pending' },
          { title: 'T', requester: 'A', reviewer: 'B', date: '2025-02-29', status: 'Pending' },
        ],
      }),
      'Check approvals row 2 · Submitted in your local data.',
    ],
    [
      'an activity at hour 24',
      file({ activity: [{ action: 'A', target: 'T', actor: 'S', area: 'X', at: '2025-03-24T24:00:00Z' }] }),
      'Check activity row 1 · When in your local data.',
    ],
    ['only the workspace', file({}), 'The file contains no rows.'],
    [
      'empty lists and a budget',
      file({ months: [], staff: [], queues: [], approvals: [], activity: [], budget: 5 }),
      'The file contains no rows.',
    ],
  ])('refuses %s', (_case, text, message) => {
    expect(failure(() => read(text))).toBe(message)
  })

  it('names the page workspace in the workspace message', () => {
    expect(failure(() => readWorkspaceFile(file({ staff: [staffRow] }, 'group'), 'zelvo', now))).toBe(
      'Choose a file for this workspace (zelvo).',
    )
  })

  it('checks in order: the first failing section ends the reading before later ones', () => {
    const text = file({ months: [month('2025-13')], staff: [{}], budget: -1 })
    expect(failure(() => read(text))).toBe('Use a completed month in YYYY-MM format.')
    expect(failure(() => read(file({ months: [month('2025-01')], staff: [{}], budget: -1 })))).toBe(
      'Check the monthly budget in your local data.',
    )
    expect(failure(() => read(file({ staff: [{ ...staffRow, status: 'Gone' }], queues: [null] })))).toBe(
      'Check staff row 1 · Status in your local data.',
    )
  })

  it('loads a file with one staff row as 0 months and 1 work record', () => {
    const data = read(file({ staff: [staffRow] }))
    expect(data).toEqual({ staff: [staffRow], queues: [], approvals: [], activity: [], months: [] })
    expect('budget' in data).toBe(false)
  })

  it('keeps only known keys, trims texts and sorts the months', () => {
    const text = file({
      extra: { nested: true },
      months: [month('2025-03', { note: 'x' }), month('2024-11'), month('2025-01')],
      budget: 0,
      staff: [{ ...staffRow, name: '  Thandi M. ', status: ' Active ', shoeSize: 9 }],
    })
    const data = read(text)
    expect(data.months.map((record) => record.month)).toEqual(['2024-11', '2025-01', '2025-03'])
    expect(Object.keys(data.months[0])).toEqual([
      'month',
      'costs',
      'reads',
      'writes',
      'requests',
      'storageGB',
      'transferGB',
      'users',
    ])
    expect(Object.keys(data.months[0].costs)).toEqual([
      'database',
      'compute',
      'storage',
      'delivery',
      'identity',
      'email',
      'other',
    ])
    expect(data.staff).toEqual([{ name: 'Thandi M.', team: 'Support', role: 'Lead', assigned: 3, status: 'Active' }])
    expect(Object.keys(data)).toEqual(['staff', 'queues', 'approvals', 'activity', 'months', 'budget'])
    // A budget of zero is a budget.
    expect(data.budget).toBe(0)
  })

  it('passes the limits themselves', () => {
    const months = Array.from({ length: 60 }, (_, index) => month(addMonths('2025-05', -index)))
    const name = 'n'.repeat(150)
    const data = read(
      file({
        months: months.map((record) => ({ ...record, users: 1e12, storageGB: 12.34 })),
        staff: Array.from({ length: 5000 }, () => ({ ...staffRow, name })),
        approvals: [{ title: 'T', requester: 'A', reviewer: 'B', date: '2024-02-29', status: 'Approved' }],
      }),
    )
    expect(data.months).toHaveLength(60)
    expect(data.months[0].month).toBe('2020-06')
    expect(data.months[59].month).toBe('2025-05')
    expect(data.staff).toHaveLength(5000)
    expect(data.staff[0].name).toBe(name)
    expect(failure(() => read(file({ months: [...months, month('2015-01')] })))).toBe(
      'Supply up to 60 complete months.',
    )
  })

  it('treats a file of 2,097,152 characters as readable', () => {
    const body = file({ staff: [staffRow] })
    const text = body + ' '.repeat(2_097_152 - body.length)
    expect(text.length).toBe(2_097_152)
    expect(read(text).staff).toHaveLength(1)
  })

  it('counts characters outside the basic plane as two', () => {
    const body = file({ staff: [{ ...staffRow, name: '😀'.repeat(75) }] })
    expect(read(body).staff[0].name).toHaveLength(150)
    expect(failure(() => read(file({ staff: [{ ...staffRow, name: `${'😀'.repeat(75)}a` }] })))).toBe(
      'Check staff row 1 · Staff member in your local data.',
    )
  })

  it('shows the file texts as given, markup included', () => {
    const data = read(file({ staff: [{ ...staffRow, name: '<img src=x onerror=alert(1)>' }] }))
    expect(data.staff[0].name).toBe('<img src=x onerror=alert(1)>')
  })

  it('reads no figure from an inherited key', () => {
    const text =
      '{"workspace":"group","months":[{"month":"2025-01","__proto__":{"reads":5},"costs":{"database":1,"compute":1,"storage":1,"delivery":1,"identity":1,"email":1,"other":1},"writes":1,"requests":1,"storageGB":1,"transferGB":1,"users":1}]}'
    expect(failure(() => read(text))).toBe('Check Database reads in your local data.')
  })
})

describe('checkAmount through the month checks', () => {
  it.each([
    ['storageGB', 12.34, true],
    ['storageGB', 12.345, false],
    ['storageGB', 0.1 + 0.2, false],
    ['transferGB', 0.29, true],
    ['reads', 1e12, true],
    ['reads', 1e12 + 1, false],
    ['reads', 0, true],
    ['reads', -0.0001, false],
    ['users', 7.0, true],
  ])('%s = %s passes: %s', (metric, value, passes) => {
    const run = () => checkMonth(month('2025-01', { [metric]: value }), now)
    if (passes) expect(run()[metric as 'reads']).toBe(value)
    else expect(run).toThrow(LocalDataError)
  })

  it('keeps a minus zero as a plain zero', () => {
    const record = checkMonth(
      JSON.parse(
        '{"month":"2025-01","costs":{"database":-0,"compute":0,"storage":0,"delivery":0,"identity":0,"email":0,"other":0},"reads":-0,"writes":0,"requests":0,"storageGB":0,"transferGB":0,"users":0}',
      ),
      now,
    )
    expect(Object.is(record.costs.database, 0)).toBe(true)
    expect(Object.is(record.reads, 0)).toBe(true)
  })

  it('refuses infinite and missing figures', () => {
    expect(() => checkMonth(month('2025-01', { reads: Number.POSITIVE_INFINITY }), now)).toThrow(
      'Check Database reads in your local data.',
    )
    expect(() => checkMonth(month('2025-01', { reads: Number.NaN }), now)).toThrow(
      'Check Database reads in your local data.',
    )
  })
})

describe('checkMonthlyTotals', () => {
  it('refuses a value that is not an object', () => {
    for (const value of [null, [], 'x', 3]) {
      expect(failure(() => checkMonthlyTotals(value, now))).toBe('Check monthly totals in your local data.')
    }
  })

  it('gives no budget when none is given and no months when they are absent', () => {
    expect(checkMonthlyTotals({}, now)).toEqual({ months: [] })
    expect(checkMonthlyTotals({ months: [], budget: undefined }, now)).toEqual({ months: [] })
    expect(checkMonthlyTotals({ months: [month('2025-02'), month('2025-01')], budget: 12.5 }, now)).toEqual({
      months: [checkMonth(month('2025-01'), now), checkMonth(month('2025-02'), now)],
      budget: 12.5,
    })
  })

  it('uses the real clock by default: the previous month passes and the current one does not', () => {
    const current = monthKey(new Date())
    expect(checkMonthlyTotals({ months: [month(addMonths(current, -1))] }).months).toHaveLength(1)
    expect(() => checkMonthlyTotals({ months: [month(current)] })).toThrow('Use a completed month in YYYY-MM format.')
  })
})

describe('cells', () => {
  const date = { key: 'date', label: 'Submitted', type: 'date' as const }
  const time = { key: 'at', label: 'When', type: 'time' as const }

  it.each([
    ['2024-02-29', true],
    ['2025-02-29', false],
    ['2000-02-29', true],
    ['0000-02-29', true],
    ['1900-02-29', false],
    ['2100-02-29', false],
    ['2025-12-31', true],
    ['2025-13-01', false],
    ['2025-04-31', false],
    ['2025-00-10', false],
    ['2025-01-00', false],
    ['2025-1-10', false],
    ['25-01-10', false],
  ])('date %s passes: %s', (text, passes) => {
    expect(isCalendarDate(text)).toBe(passes)
  })

  it.each([
    ['2025-03-24T14:32:00Z', true],
    ['2025-03-24T14:32:00.123Z', true],
    ['2025-03-24T14:32:00.12Z', false],
    ['2025-03-24T14:32:00+02:00', false],
    ['2025-03-24T14:32:00', false],
    ['2025-03-24T24:00:00Z', false],
    ['2025-03-24T12:60:00Z', false],
    ['2025-03-24T12:00:60Z', false],
    ['2025-02-29T12:00:00Z', false],
  ])('time %s passes: %s', (text, passes) => {
    expect(isUtcTime(text)).toBe(passes)
  })

  // The rule as written: read as an instant and printed back. The checks count instead, and must agree.
  const dateByRoundTrip = (text: string) => {
    if (!/^\d{4}-\d\d-\d\d$/.test(text)) return false
    const instant = new Date(`${text}T00:00:00Z`)
    return !Number.isNaN(instant.getTime()) && instant.toISOString().slice(0, 10) === text
  }
  const timeByRoundTrip = (text: string) => {
    if (!/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d{3})?Z$/.test(text)) return false
    const instant = new Date(text)
    return !Number.isNaN(instant.getTime()) && instant.toISOString().startsWith(text.slice(0, 19))
  }
  const digits = (length: number, max: number) =>
    fc
      .oneof(fc.integer({ min: 0, max }), fc.integer({ min: 0, max: 10 ** length - 1 }))
      .map((n) => String(n).padStart(length, '0'))
  const day = fc.tuple(
    fc.oneof(digits(4, 9999), fc.constantFrom('0000', '1900', '2000', '2024', '2100', '2400')),
    digits(2, 13),
    digits(2, 32),
  )

  it('counts calendar days exactly as the round trip through an instant decides', () => {
    fc.assert(
      fc.property(day, ([year, monthText, dayText]) => {
        const text = `${year}-${monthText}-${dayText}`
        expect(isCalendarDate(text)).toBe(dateByRoundTrip(text))
      }),
      { numRuns: 5000 },
    )
  })

  it('counts times of day exactly as the round trip through an instant decides', () => {
    fc.assert(
      fc.property(
        day,
        digits(2, 25),
        digits(2, 61),
        digits(2, 61),
        fc.constantFrom('', '.000', '.999', '.5'),
        ([year, monthText, dayText], hour, minute, second, fraction) => {
          const text = `${year}-${monthText}-${dayText}T${hour}:${minute}:${second}${fraction}Z`
          expect(isUtcTime(text)).toBe(timeByRoundTrip(text))
        },
      ),
      { numRuns: 5000 },
    )
  })

  it('trims dates and times before checking them and keeps the trimmed text', () => {
    expect(checkCell(' 2024-02-29 ', date, 'x')).toBe('2024-02-29')
    expect(checkCell(' 2025-03-24T14:32:00Z', time, 'x')).toBe('2025-03-24T14:32:00Z')
    expect(() => checkCell('2025-02-29', date, 'approvals row 1 · Submitted')).toThrow(
      'Check approvals row 1 · Submitted in your local data.',
    )
  })

  it('gives each section its own columns and nothing else', () => {
    const rows = checkSection('activity', [
      { action: 'Paused', target: 'Queue', actor: 'S', area: 'Queues', at: '2025-03-24T11:50:00Z', name: 'dropped' },
    ])
    expect(rows).toEqual([
      { action: 'Paused', target: 'Queue', actor: 'S', area: 'Queues', at: '2025-03-24T11:50:00Z' },
    ])
    expect(checkSection('queues', undefined)).toEqual([])
  })
})
