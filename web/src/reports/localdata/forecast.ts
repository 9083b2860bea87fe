// Projection of a metric's recent months, and the arithmetic of the trend chart.
import type { SeriesPoint } from './metrics'
import { relativeChange } from './metrics'
import { addMonths } from './months'
import { isDecimalMetric, type Metric } from './vocabulary'

export type ProjectionMethod = 'trend' | 'flat' | 'custom'

export const projectionMethods: readonly { id: ProjectionMethod; label: string }[] = [
  { id: 'trend', label: 'Recent trend' },
  { id: 'flat', label: 'Hold steady' },
  { id: 'custom', label: 'Monthly growth' },
]

export const horizons = [3, 6, 12] as const
export type Horizon = (typeof horizons)[number]

export interface ProjectionSettings {
  horizon: number
  method: ProjectionMethod
  /** Percent per month, used by `custom` only. */
  rate: number
}

export const trendWindow = 4

export function rateUsable(rate: number): boolean {
  return Number.isFinite(rate) && rate >= -100 && rate <= 100
}

/** The projected points, possibly none. */
export function projectSeries(
  series: readonly SeriesPoint[],
  metric: Metric,
  settings: ProjectionSettings,
): SeriesPoint[] {
  const window = series.slice(-trendWindow)
  const base = window[window.length - 1]
  if (!base) return []
  if (settings.method === 'trend' && window.length < 2) return []
  if (settings.method === 'custom' && !rateUsable(settings.rate)) return []
  const slope = settings.method === 'trend' ? (base.value - window[0].value) / (window.length - 1) : 0
  const precision = metric === 'cost' || isDecimalMetric(metric) ? 100 : 1
  const points: SeriesPoint[] = []
  for (let k = 1; k <= settings.horizon; k += 1) {
    const raw = settings.method === 'custom' ? base.value * (1 + settings.rate / 100) ** k : base.value + slope * k
    points.push({ month: addMonths(base.month, k), value: Math.max(Math.round(raw * precision) / precision, 0) })
  }
  return points
}

export interface ForecastRow {
  month: string
  value: number
  prior: number
  delta: number
  balance: number
}

export function forecastRows(
  projection: readonly SeriesPoint[],
  lastRecorded: number,
  budget: number | undefined,
): ForecastRow[] {
  return projection.map((point, index) => {
    const prior = index === 0 ? lastRecorded : projection[index - 1].value
    return {
      month: point.month,
      value: point.value,
      prior,
      delta: relativeChange(point.value, prior),
      balance: (budget ?? 0) - point.value,
    }
  })
}

/** The first projected point strictly above the budget. */
export function firstOverBudget(
  projection: readonly SeriesPoint[],
  budget: number | undefined,
): SeriesPoint | undefined {
  if (budget === undefined) return undefined
  return projection.find((point) => point.value > budget)
}

export function methodNote(
  method: ProjectionMethod,
  rateText: string,
  projected: boolean,
  seriesLength: number,
): string {
  if (method === 'flat') return 'Each month repeats the last recorded value.'
  if (method === 'custom') {
    return projected ? `${rateText}% growth compounded each month.` : 'Enter a rate from −100% to 100%.'
  }
  return projected
    ? `Average monthly change across the last ${Math.min(trendWindow, seriesLength)} consecutive months. Values stop at zero.`
    : 'Add two consecutive months for a trend, or choose Hold steady or Monthly growth.'
}

/** Drops the binary noise of a quotient (2.9999999999999996) before it is rounded up. */
function settle(value: number): number {
  return Number(value.toPrecision(12))
}

/** The top of the value axis: four equal steps of a one-digit multiple of a power of ten. */
export function axisMaximum(value: number): number {
  if (!(value > 0)) return 4
  if (value < 1) return Math.ceil(settle(value * 25)) / 25
  const exponent = Math.floor(Math.log10(settle(value / 4)))
  const quotient = Math.ceil(settle(value / 4 / 10 ** exponent))
  // A negative power of ten is divided by, so that 0.1 steps stay exact.
  const step = exponent < 0 ? quotient / 10 ** -exponent : quotient * 10 ** exponent
  return 4 * step
}

export const chartWidth = 900
export const chartHeight = 200

export interface ChartPoint extends SeriesPoint {
  projected: boolean
}

/** The recorded tail (12 points, or 6 ahead of a projection) followed by the projection. */
export function shownPoints(recorded: readonly SeriesPoint[], projected: readonly SeriesPoint[]): ChartPoint[] {
  const tail = recorded.slice(projected.length > 0 ? -6 : -12)
  return [
    ...tail.map((point) => ({ ...point, projected: false })),
    ...projected.map((point) => ({ ...point, projected: true })),
  ]
}

export function pointX(index: number, last: number): number {
  return last === 0 ? chartWidth / 2 : (index * chartWidth) / last
}

export function pointY(value: number, maximum: number): number {
  return chartHeight - (chartHeight * value) / maximum
}

export interface MonthTickFlags {
  end: boolean
  sparse: boolean
  major: boolean
}

/** Which month labels stay: wide charts keep major and end labels, narrow ones sparse and end labels. */
export function monthTickFlags(index: number, count: number): MonthTickFlags {
  const last = count - 1
  return {
    end: index === 0 || index === last,
    sparse: index % Math.ceil(count / 5) === 0 && index < last - 1,
    major: index % Math.ceil(count / 12) === 0 && (last - index > 1 || count <= 12),
  }
}
