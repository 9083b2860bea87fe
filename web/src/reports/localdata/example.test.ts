import { describe, expect, it } from 'vitest'
import { exampleData } from './example'
import { exampleJson } from './LocalDataPanel'
import { monthSpend } from './metrics'
import { checkSection, readWorkspaceFile } from './workspaceFile'
import { sectionIds } from './vocabulary'

// Day 10 of April 2025: the example's last month is March and its day is the 24th of March.
const april = new Date(2025, 3, 10, 8)

const table = [
  // i, reads, writes, requests, storageGB, transferGB, users, database, compute, storage, delivery, identity, spend
  [0, 3_014_400, 78_720, 613_440, 880, 912, 5_376, 468, 730, 430, 270, 149, 2_311],
  [1, 3_265_600, 85_280, 664_560, 1_015, 988, 5_824, 507, 790, 471, 293, 161, 2_486],
  [2, 3_077_200, 80_360, 626_220, 1_150, 931, 5_488, 478, 745, 512, 276, 152, 2_427],
  [3, 3_956_400, 103_320, 805_140, 1_285, 1_197, 7_056, 614, 958, 553, 355, 195, 2_939],
  [4, 4_333_200, 113_160, 881_820, 1_420, 1_311, 7_728, 673, 1_049, 594, 388, 214, 3_182],
  [5, 4_898_400, 127_920, 996_840, 1_555, 1_482, 8_736, 761, 1_186, 635, 439, 242, 3_527],
  [6, 4_647_200, 121_360, 945_720, 1_690, 1_406, 8_288, 722, 1_125, 676, 417, 229, 3_433],
  [7, 5_212_400, 136_120, 1_060_740, 1_825, 1_577, 9_296, 809, 1_262, 717, 467, 257, 3_776],
  [8, 5_463_600, 142_680, 1_111_860, 1_960, 1_653, 9_744, 848, 1_322, 758, 490, 270, 3_952],
  [9, 6_154_400, 160_720, 1_252_440, 2_095, 1_862, 10_976, 956, 1_490, 799, 552, 304, 4_365],
  [10, 5_777_600, 150_880, 1_175_760, 2_230, 1_748, 10_304, 897, 1_398, 840, 518, 285, 4_202],
  [11, 6_531_200, 170_560, 1_329_120, 2_365, 1_976, 11_648, 1_014, 1_581, 881, 586, 322, 4_648],
] as const

describe('exampleData', () => {
  const example = exampleData(april)

  it.each(table)(
    'month %s has the table figures',
    (
      i,
      reads,
      writes,
      requests,
      storageGB,
      transferGB,
      users,
      database,
      compute,
      storage,
      delivery,
      identity,
      spend,
    ) => {
      const record = example.months[i]
      expect(record).toEqual({
        month: `${i < 9 ? 2024 : 2025}-${String(((i + 3) % 12) + 1).padStart(2, '0')}`,
        reads,
        writes,
        requests,
        storageGB,
        transferGB,
        users,
        costs: { database, compute, storage, delivery, identity, email: 169, other: 95 },
      })
      expect(monthSpend(record)).toBe(spend)
      expect(spend).toBeLessThan(example.budget ?? 0)
    },
  )

  it('runs over the twelve completed months before the current one, with the budget and fifteen records', () => {
    expect(example.months[0].month).toBe('2024-04')
    expect(example.months[11].month).toBe('2025-03')
    expect(example.budget).toBe(5700)
    expect(sectionIds.map((section) => example[section].length)).toEqual([5, 3, 3, 4])
    expect(Object.keys(example)).toEqual(['months', 'budget', 'staff', 'queues', 'approvals', 'activity'])
  })

  it('dates the approvals and the activity on the 24th of the last example month', () => {
    expect(example.approvals.map((row) => row.date)).toEqual(['2025-03-24', '2025-03-24', '2025-03-24'])
    expect(example.activity.map((row) => row.at)).toEqual([
      '2025-03-24T14:32:00Z',
      '2025-03-24T12:08:00Z',
      '2025-03-24T11:50:00Z',
      '2025-03-24T09:06:00Z',
    ])
  })

  it('passes its own checks, names of the form "First I."', () => {
    for (const section of sectionIds) expect(checkSection(section, example[section])).toEqual(example[section])
    for (const row of example.staff) expect(row.name).toMatch(/^\p{Lu}\p{Ll}+ \p{Lu}\.$/u)
  })

  it('turns over at the year end', () => {
    const january = exampleData(new Date(2026, 0, 2))
    expect(january.months[11].month).toBe('2025-12')
    expect(january.months[0].month).toBe('2025-01')
    expect(january.approvals[0].date).toBe('2025-12-24')
  })
})

describe('the JSON example', () => {
  it('is a two-space indented file of the workspace that reads back', () => {
    const text = exampleJson('group')
    const parsed = JSON.parse(text)
    expect(Object.keys(parsed)).toEqual(['workspace', 'staff', 'queues', 'approvals', 'activity', 'months', 'budget'])
    expect(parsed.workspace).toBe('group')
    expect(Object.keys(parsed.staff[0])).toEqual(['name', 'role', 'team', 'assigned', 'status'])
    expect(Object.keys(parsed.months[0])).toEqual([
      'month',
      'reads',
      'writes',
      'requests',
      'storageGB',
      'transferGB',
      'users',
      'costs',
    ])
    expect(parsed.months).toHaveLength(2)
    expect(parsed.months[0].month < parsed.months[1].month).toBe(true)
    expect(parsed.budget).toBe(5700)
    expect(text.split('\n')[1]).toBe('  "workspace": "group",')
    const read = readWorkspaceFile(text, 'group')
    expect([
      read.staff.length,
      read.queues.length,
      read.approvals.length,
      read.activity.length,
      read.months.length,
    ]).toEqual([1, 1, 1, 1, 2])
  })
})
