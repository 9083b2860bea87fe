import { describe, expect, it } from 'vitest'
import { formatAxisValue, formatCell, formatMonth, formatValue, percentChange, shortMonth } from './formats'
import { addMonths, monthKey } from './months'

// en-ZA groups with a no-break space and writes a decimal comma.
const nb = '\u00a0'

describe('formatValue', () => {
  it.each([
    ['cost', 4648, `R${nb}4${nb}648,00`],
    ['cost', 0.3, `R${nb}0,30`],
    ['cost', 1234567.891, `R${nb}1${nb}234${nb}567,89`],
    ['reads', 6531200, `6${nb}531${nb}200`],
    ['storageGB', 2365, `2${nb}365 GB`],
    ['transferGB', 12.5, '12,5 GB'],
    ['users', 560.705, '560,71'],
    ['requests', 0, '0'],
  ])('%s %s reads %s', (metric, value, text) => {
    expect(formatValue(metric, value)).toBe(text)
  })
})

describe('formatAxisValue', () => {
  it.each([
    ['cost', 8000, 'R8K'],
    ['cost', 6000, 'R6K'],
    ['cost', 0, 'R0'],
    ['reads', 1_600_000, '1.6M'],
    ['reads', 400, '400'],
    ['reads', 0.5, '0,5'],
    ['storageGB', 0.32, '0,32'],
    ['writes', 1250, '1.3K'],
  ])('%s %s reads %s', (metric, value, text) => {
    expect(formatAxisValue(metric, value)).toBe(text)
  })
})

describe('percentChange', () => {
  it.each([
    [112.5, 100, '+12.5%'],
    [97, 100, '-3.0%'],
    [100, 100, '0.0%'],
    [6040, 4648, '+29.9%'],
    // Halves go away from zero in both directions.
    [100.125, 100, '+0.1%'],
    [112.25, 100, '+12.3%'],
    [87.75, 100, '-12.3%'],
    [5, 0, '—'],
    [5, undefined, '—'],
    [0, 4, '-100.0%'],
  ])('%s against %s reads %s', (current, previous, text) => {
    expect(percentChange(current, previous)).toBe(text)
  })
})

describe('months and cells', () => {
  it('writes months in the short en-GB form, whatever the year', () => {
    expect(formatMonth('2025-03')).toBe('Mar 2025')
    expect(formatMonth('2000-01')).toBe('Jan 2000')
    expect(shortMonth('2025-03')).toBe('Mar')
  })

  it('steps through the calendar both ways', () => {
    expect(addMonths('2025-01', -1)).toBe('2024-12')
    expect(addMonths('2024-12', 1)).toBe('2025-01')
    expect(addMonths('2025-03', -14)).toBe('2024-01')
    expect(addMonths('2025-03', 12)).toBe('2026-03')
    expect(monthKey(new Date(2025, 0, 31, 23, 59))).toBe('2025-01')
  })

  it.each([
    ['2025-03-24T14:32:00Z', 'time', '24 Mar 2025, 14:32'],
    ['2025-03-24T09:06:00.500Z', 'time', '24 Mar 2025, 09:06'],
    ['2025-03-24', 'date', '24 Mar 2025'],
    ['2024-02-29', 'date', '29 Feb 2024'],
    [1234, undefined, '1,234'],
    ['<b>Team</b>', undefined, '<b>Team</b>'],
  ] as const)('cell %s (%s) reads %s', (value, type, text) => {
    expect(formatCell(value, type)).toBe(text)
  })
})
