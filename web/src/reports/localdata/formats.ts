// The local reports' fixed formats: rand and figures in en-ZA, months and record dates in en-GB,
// chart axes in the compact form of en, whatever the user's own settings are.
import { monthDate } from './months'
import { isDecimalMetric, type ColumnType } from './vocabulary'

const rand = new Intl.NumberFormat('en-ZA', {
  style: 'currency',
  currency: 'ZAR',
  minimumFractionDigits: 2,
  maximumFractionDigits: 2,
})
const figure = new Intl.NumberFormat('en-ZA', { maximumFractionDigits: 2 })
const compact = new Intl.NumberFormat('en', { notation: 'compact', maximumFractionDigits: 1 })
const monthFormat = new Intl.DateTimeFormat('en-GB', { month: 'short', year: 'numeric' })
const dayFormat = new Intl.DateTimeFormat('en-GB', { day: 'numeric', month: 'short', year: 'numeric' })
const timeFormat = new Intl.DateTimeFormat('en-GB', {
  day: 'numeric',
  month: 'short',
  year: 'numeric',
  hour: '2-digit',
  minute: '2-digit',
})

/** Rand with two decimals for `cost`; other figures with at most two decimals, GB metrics marked. */
export function formatValue(metric: string, value: number): string {
  if (metric === 'cost') return rand.format(value)
  const text = figure.format(value)
  return isDecimalMetric(metric) ? `${text} GB` : text
}

/** A figure with at most two decimals in the en-ZA form. */
export function formatFigure(value: number): string {
  return figure.format(value)
}

export function formatMonth(month: string): string {
  return monthFormat.format(monthDate(month))
}

/** The short month name alone, as the chart's month labels show it. */
export function shortMonth(month: string): string {
  return formatMonth(month).split(' ')[0]
}

export function formatAxisValue(metric: string, value: number): string {
  const prefix = metric === 'cost' ? 'R' : ''
  return prefix + (value < 1 ? figure.format(value) : compact.format(value))
}

/** One decimal with halves away from zero, e.g. 12.25 gives 12.3 and -12.25 gives -12.3. */
export function oneDecimal(value: number): string {
  const magnitude = Math.round(Math.abs(value) * 10) / 10
  return magnitude.toFixed(1)
}

/** The change from previous to current in percent, or an em dash when there is nothing to compare. */
export function percentChange(current: number, previous: number | undefined): string {
  if (previous === undefined || previous === 0) return '—'
  const change = ((current - previous) / previous) * 100
  const sign = change > 0 ? '+' : change < 0 ? '-' : ''
  return `${sign}${oneDecimal(change)}%`
}

const defaultNumber = new Intl.NumberFormat()

function localNoon(day: string): Date {
  const [year, month, date] = day.split('-').map(Number)
  const noon = new Date(2000, 0, 1, 12)
  noon.setFullYear(year, month - 1, date)
  return noon
}

/** The text of a work-record cell. */
export function formatCell(value: string | number, type?: ColumnType): string {
  if (type === 'time' && typeof value === 'string') return timeFormat.format(new Date(value))
  if (type === 'date' && typeof value === 'string') return dayFormat.format(localNoon(value))
  if (typeof value === 'number') return defaultNumber.format(value)
  return value
}
