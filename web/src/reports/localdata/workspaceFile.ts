// The workspace file and every check on local figures. A file opened by the user is outside
// input: nothing of it is kept unless it passed, and only the known keys are copied.
import { monthKey } from './months'
import {
  costCategories,
  costLabels,
  sectionIds,
  usageLabels,
  usageMetrics,
  workSections,
  type Costs,
  type LocalData,
  type MonthRecord,
  type SectionId,
  type WorkColumn,
  type WorkRecord,
} from './vocabulary'

/** A check that failed; its message is shown to the user as it is. */
export class LocalDataError extends Error {
  constructor(message: string) {
    super(message)
    this.name = 'LocalDataError'
  }
}

export const maxFileBytes = 2_097_152
export const maxFileCharacters = 2_097_152
export const maxMonths = 60
export const maxRows = 5_000
export const maxText = 150
export const maxAmount = 1_000_000_000_000

export const fileMessages = {
  tooLong: 'Use a JSON file of 2 MB or less.',
  tooLarge: 'Choose a JSON file of 2 MB or less.',
  invalidJson: 'Choose a valid JSON file.',
  tooManyMonths: 'Supply up to 60 complete months.',
  badMonth: 'Use a completed month in YYYY-MM format.',
  duplicateMonth: 'Each month can appear only once.',
  tooManyRows: 'Supply up to 5,000 rows per section.',
  noRows: 'The file contains no rows.',
} as const

export function checkMessage(name: string): string {
  return `Check ${name} in your local data.`
}

export function workspaceMessage(workspace: string): string {
  return `Choose a file for this workspace (${workspace}).`
}

type Fields = Record<string, unknown>

function isRecord(value: unknown): value is Fields {
  return typeof value === 'object' && value !== null && !Array.isArray(value)
}

/** Own keys only: a key inherited from the object's prototype is never read as a figure. */
function own(record: Fields, key: string): unknown {
  return Object.hasOwn(record, key) ? record[key] : undefined
}

function present(record: Fields, key: string): boolean {
  return own(record, key) !== undefined
}

export type AmountKind = 'whole' | 'cents'

function isAmount(value: unknown, kind: AmountKind): value is number {
  if (typeof value !== 'number' || !Number.isFinite(value) || value < 0 || value > maxAmount) return false
  return kind === 'whole' ? Number.isInteger(value) : Math.round(value * 100) / 100 === value
}

/** A figure between 0 and 10^12: a whole number, or one that survives rounding to cents. */
export function checkAmount(value: unknown, kind: AmountKind, name: string): number {
  if (!isAmount(value, kind)) throw new LocalDataError(checkMessage(name))
  // -0 passes every rule but would be shown with a minus sign.
  return value === 0 ? 0 : value
}

const monthPattern = /^20\d\d-(0[1-9]|1[0-2])$/

/** A month text that is well formed and lies strictly before the current local month. */
export function isCompletedMonth(value: unknown, now: Date = new Date()): value is string {
  return typeof value === 'string' && monthPattern.test(value) && value < monthKey(now)
}

// The proleptic Gregorian calendar, as Date keeps it: a day exists exactly when reading it as
// midnight UTC and printing it back gives the same day. Read and counted by hand rather than
// with a pattern and a Date, since a file holds thousands of them.
function isRealDay(year: number, month: number, day: number): boolean {
  if (month < 1 || month > 12 || day < 1) return false
  const leap = (year % 4 === 0 && year % 100 !== 0) || year % 400 === 0
  const length = month === 2 ? (leap ? 29 : 28) : month === 4 || month === 6 || month === 9 || month === 11 ? 30 : 31
  return day <= length
}

/** The number written by `count` ASCII digits at `start`, or -1 when any is not a digit. */
function digitsAt(text: string, start: number, count: number): number {
  let value = 0
  for (let at = start; at < start + count; at += 1) {
    const digit = text.charCodeAt(at) - 48
    if (digit < 0 || digit > 9) return -1
    value = value * 10 + digit
  }
  return value
}

/** YYYY-MM-DD at the start of the text, a real day. */
function startsWithDay(text: string): boolean {
  if (text.charCodeAt(4) !== 45 || text.charCodeAt(7) !== 45) return false
  const year = digitsAt(text, 0, 4)
  const month = digitsAt(text, 5, 2)
  const day = digitsAt(text, 8, 2)
  return year >= 0 && isRealDay(year, month, day)
}

/** YYYY-MM-DD, a day of the calendar. */
export function isCalendarDate(text: string): boolean {
  return text.length === 10 && startsWithDay(text)
}

/** YYYY-MM-DDTHH:MM:SS, then optionally three digits of milliseconds, then Z: an instant that exists. */
export function isUtcTime(text: string): boolean {
  const withMilliseconds = text.length === 24
  if (!withMilliseconds && text.length !== 20) return false
  if (text.charCodeAt(10) !== 84 || text.charCodeAt(13) !== 58 || text.charCodeAt(16) !== 58) return false
  if (text.charCodeAt(text.length - 1) !== 90) return false
  if (withMilliseconds && (text.charCodeAt(19) !== 46 || digitsAt(text, 20, 3) < 0)) return false
  const hour = digitsAt(text, 11, 2)
  const minute = digitsAt(text, 14, 2)
  const second = digitsAt(text, 17, 2)
  return startsWithDay(text) && hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60
}

const refused = Symbol('refused')

function cellValue(value: unknown, column: WorkColumn): string | number | typeof refused {
  if (column.type === 'count') return isAmount(value, 'whole') ? (value === 0 ? 0 : value) : refused
  if (typeof value !== 'string' || value.length > maxText) return refused
  const text = value.trim()
  if (text === '') return refused
  if (column.allowed && !column.allowed.includes(text)) return refused
  if (column.type === 'date' && !isCalendarDate(text)) return refused
  if (column.type === 'time' && !isUtcTime(text)) return refused
  return text
}

/** One cell of a work record: the whole number of a count column, else the trimmed text. */
export function checkCell(value: unknown, column: WorkColumn, name: string): string | number {
  const cell = cellValue(value, column)
  if (cell === refused) throw new LocalDataError(checkMessage(name))
  return cell
}

/** The rows of one section, each with exactly the section's columns. */
export function checkSection(section: SectionId, value: unknown): WorkRecord[] {
  if (value === undefined) return []
  if (!Array.isArray(value) || value.length > maxRows) throw new LocalDataError(fileMessages.tooManyRows)
  const { columns } = workSections[section]
  // A row's name is made only for its message: a file holds up to 20,000 rows.
  const name = (index: number) => `${section} row ${index + 1}`
  return value.map((row: unknown, index) => {
    if (!isRecord(row)) throw new LocalDataError(checkMessage(name(index)))
    const record: Record<string, string | number> = {}
    for (const column of columns) {
      const cell = cellValue(own(row, column.key), column)
      if (cell === refused) throw new LocalDataError(checkMessage(`${name(index)} · ${column.label}`))
      record[column.key] = cell
    }
    return record
  })
}

/** One month object; the record holds the costs in category order and the metrics in metric order. */
export function checkMonth(value: unknown, now: Date = new Date()): MonthRecord {
  if (!isRecord(value)) throw new LocalDataError(checkMessage('the monthly totals'))
  const month = own(value, 'month')
  if (!isCompletedMonth(month, now)) throw new LocalDataError(fileMessages.badMonth)
  const costs = own(value, 'costs')
  if (!isRecord(costs)) throw new LocalDataError(checkMessage('service costs'))
  if (Object.keys(costs).some((key) => !(costCategories as readonly string[]).includes(key))) {
    throw new LocalDataError(checkMessage('service names'))
  }
  const checkedCosts = {} as Costs
  for (const category of costCategories) {
    checkedCosts[category] = checkAmount(own(costs, category), 'cents', costLabels[category])
  }
  const record = { month, costs: checkedCosts } as MonthRecord
  for (const metric of usageMetrics) {
    const kind: AmountKind = metric.endsWith('GB') ? 'cents' : 'whole'
    record[metric] = checkAmount(own(value, metric), kind, usageLabels[metric])
  }
  return record
}

export interface MonthlyTotals {
  months: MonthRecord[]
  budget?: number
}

/** Months and budget, checked and sorted; used on files, on the device copy and on every month saved. */
export function checkMonthlyTotals(value: unknown, now: Date = new Date()): MonthlyTotals {
  if (!isRecord(value)) throw new LocalDataError(checkMessage('monthly totals'))
  const list = own(value, 'months')
  if (list !== undefined && (!Array.isArray(list) || list.length > maxMonths)) {
    throw new LocalDataError(fileMessages.tooManyMonths)
  }
  const months = ((list ?? []) as unknown[]).map((month) => checkMonth(month, now))
  months.sort((a, b) => (a.month < b.month ? -1 : a.month > b.month ? 1 : 0))
  for (let index = 1; index < months.length; index += 1) {
    if (months[index].month === months[index - 1].month) throw new LocalDataError(fileMessages.duplicateMonth)
  }
  if (!present(value, 'budget')) return { months }
  return { months, budget: checkAmount(own(value, 'budget'), 'cents', 'the monthly budget') }
}

/** The whole file: the checks in order, the first failure ends the reading with its message. */
export function readWorkspaceFile(text: string, workspace: string, now: Date = new Date()): LocalData {
  if (text.length > maxFileCharacters) throw new LocalDataError(fileMessages.tooLong)
  let parsed: unknown
  try {
    parsed = JSON.parse(text)
  } catch {
    throw new LocalDataError(fileMessages.invalidJson)
  }
  if (!isRecord(parsed)) throw new LocalDataError(checkMessage('the file format'))
  if (own(parsed, 'workspace') !== workspace) throw new LocalDataError(workspaceMessage(workspace))
  const totals = checkMonthlyTotals(parsed, now)
  const sections = {} as Record<SectionId, WorkRecord[]>
  for (const section of sectionIds) sections[section] = checkSection(section, own(parsed, section))
  if (totals.months.length === 0 && sectionIds.every((section) => sections[section].length === 0)) {
    throw new LocalDataError(fileMessages.noRows)
  }
  const data: LocalData = {
    staff: sections.staff,
    queues: sections.queues,
    approvals: sections.approvals,
    activity: sections.activity,
    months: totals.months,
  }
  return totals.budget === undefined ? data : { ...data, budget: totals.budget }
}
