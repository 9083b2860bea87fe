// Figures computed from the months on show.
import { addMonths } from './months'
import {
  costCategories,
  costLabels,
  usageLabels,
  usageMetrics,
  type Metric,
  type MonthRecord,
  type UsageMetric,
} from './vocabulary'

/** A month's spend summed in whole cents, so that it carries no binary-fraction residue. */
export function monthSpend(month: MonthRecord): number {
  let cents = 0
  for (const category of costCategories) cents += Math.round(month.costs[category] * 100)
  return cents / 100
}

export function metricValue(month: MonthRecord, metric: Metric): number {
  return metric === 'cost' ? monthSpend(month) : month[metric]
}

export interface SeriesPoint {
  month: string
  value: number
}

/** The trailing run of calendar-consecutive months of an ascending list, oldest first. */
export function consecutiveSeries(months: readonly MonthRecord[], metric: Metric): SeriesPoint[] {
  if (months.length === 0) return []
  let start = months.length - 1
  while (start > 0 && addMonths(months[start].month, -1) === months[start - 1].month) start -= 1
  return months.slice(start).map((month) => ({ month: month.month, value: metricValue(month, metric) }))
}

/** value / prior - 1, or minus infinity when there is no prior value to divide by. */
export function relativeChange(value: number, prior: number): number {
  return prior === 0 ? Number.NEGATIVE_INFINITY : value / prior - 1
}

export interface CostRow {
  key: string
  label: string
  value: number
  prior: number
  delta: number
  share: number
}

export interface UsageRow {
  key: UsageMetric
  label: string
  value: number
  prior: number
  delta: number
}

export function costBreakdown(month: MonthRecord, previous: MonthRecord | undefined): CostRow[] {
  const spend = monthSpend(month)
  return costCategories.map((category) => {
    const value = month.costs[category]
    const prior = previous ? previous.costs[category] : 0
    return {
      key: category,
      label: costLabels[category],
      value,
      prior,
      delta: relativeChange(value, prior),
      share: spend === 0 ? 0 : (value * 100) / spend,
    }
  })
}

export function usageBreakdown(month: MonthRecord, previous: MonthRecord | undefined): UsageRow[] {
  return usageMetrics.map((metric) => {
    const value = month[metric]
    const prior = previous ? previous[metric] : 0
    return { key: metric, label: usageLabels[metric], value, prior, delta: relativeChange(value, prior) }
  })
}
