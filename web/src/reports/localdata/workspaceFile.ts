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

/** A figure between 0 and 10^12: a whole number, or one that survives rounding to cents. */
export function checkAmount(value: unknown, kind: AmountKind, name: string): number {
  if (typeof value !== 'number' || !Number.isFinite(value) || value < 0 || value > maxAmount) {
    throw new LocalDataError(checkMessage(name))
  }
  if (kind === 'whole' ? !Number.isInteger(value) : Math.round(value * 100) / 100 !== value) {
    throw new LocalDataError(checkMessage(name))
  }
  // -0 passes every rule but would be shown with a minus sign.
  return value === 0 ? 0 : value
}

const monthPattern = /^20\d\d-(0[1-9]|1[0-2])$/

/** A month text that is well formed and lies strictly before the current local month. */
export function isCompletedMonth(value: unknown, now: Date = new Date()): value is string {
  return typeof value === 'string' && monthPattern.test(value) && value < monthKey(now)
}

const datePattern = /^\d{4}-\d\d-\d\d$/
const timePattern = /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d{3})?Z$/

export function isCalendarDate(text: string): boolean {
  if (!datePattern.test(text)) return false
  const instant = new Date(`${text}T00:00:00Z`)
  return !Number.isNaN(instant.getTime()) && instant.toISOString().slice(0, 10) === text
}

export function isUtcTime(text: string): boolean {
  if (!timePattern.test(text)) return false
  const instant = new Date(text)
  return !Number.isNaN(instant.getTime()) && instant.toISOString().startsWith(text.slice(0, 19))
}

/** One cell of a work record: the whole number of a count column, else the trimmed text. */
export function checkCell(value: unknown, column: WorkColumn, name: string): string | number {
  if (column.type === 'count') return checkAmount(value, 'whole', name)
  if (typeof value !== 'string' || value.length > maxText) throw new LocalDataError(checkMessage(name))
  const text = value.trim()
  if (text === '') throw new LocalDataError(checkMessage(name))
  if (column.allowed && !column.allowed.includes(text)) throw new LocalDataError(checkMessage(name))
  if (column.type === 'date' && !isCalendarDate(text)) throw new LocalDataError(checkMessage(name))
  if (column.type === 'time' && !isUtcTime(text)) throw new LocalDataError(checkMessage(name))
  return text
}

/** The rows of one section, each with exactly the section's columns. */
export function checkSection(section: SectionId, value: unknown): WorkRecord[] {
  if (value === undefined) return []
  if (!Array.isArray(value) || value.length > maxRows) throw new LocalDataError(fileMessages.tooManyRows)
  const { columns } = workSections[section]
  return value.map((row: unknown, index) => {
    const name = `${section} row ${index + 1}`
    if (!isRecord(row)) throw new LocalDataError(checkMessage(name))
    const record: Record<string, string | number> = {}
    for (const column of columns) {
      record[column.key] = checkCell(own(row, column.key), column, `${name} · ${column.label}`)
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
