// Small controls shared by the monthly pages, the forecast and the side panels.
import type { ReactNode } from 'react'
import { ChevronDown } from 'lucide-react'
import type { GridColumn } from '../../frame/kit'
import { percentChange } from './formats'
import { metricLabels, usageMetrics, type Metric } from './vocabulary'

export interface PickerProps<Value extends string> {
  label: string
  value: Value
  options: readonly { value: Value; label: string }[]
  change: (value: Value) => void
}

/** A select without the native arrow, with a chevron at its right. */
export function Picker<Value extends string>({ label, value, options, change }: PickerProps<Value>) {
  return (
    <label className="ops-picker">
      <select aria-label={label} value={value} onChange={(event) => change(event.target.value as Value)}>
        {options.map((option) => (
          <option key={option.value} value={option.value}>
            {option.label}
          </option>
        ))}
      </select>
      <ChevronDown size={13} aria-hidden="true" />
    </label>
  )
}

export interface MetricPickerProps {
  value: Metric
  change: (metric: Metric) => void
  /** Lists "Spend" before the six usage metrics. */
  withSpend?: boolean
}

export function MetricPicker({ value, change, withSpend = false }: MetricPickerProps) {
  const ids: readonly Metric[] = withSpend ? ['cost', ...usageMetrics] : usageMetrics
  return (
    <Picker
      label="Metric"
      value={value}
      change={change}
      options={ids.map((id) => ({ value: id, label: metricLabels[id] }))}
    />
  )
}

export interface FigureProps {
  label: ReactNode
  value: ReactNode
  warning?: boolean
}

/** One term above its value in a figures list. */
export function Figure({ label, value, warning = false }: FigureProps) {
  return (
    <div>
      <dt>{label}</dt>
      <dd data-warning={warning ? 'true' : undefined}>{value}</dd>
    </div>
  )
}

interface ChangeRow {
  value: number
  prior: number
  delta: number
}

/** The "Change" column: sorted by the relative change, shown as a percentage against the prior value. */
export function changeColumn<Row extends ChangeRow>(): GridColumn<Row> {
  return {
    key: 'delta',
    label: 'Change',
    numeric: true,
    render: (row) => <span className="ops-change">{percentChange(row.value, row.prior)}</span>,
  }
}

/**
 * A ref for a question that opens at the foot of a side panel: the panel scrolls within itself,
 * so without this the buttons could appear below its visible part.
 */
export function reveal(node: HTMLElement | null): void {
  node?.scrollIntoView?.({ block: 'nearest' })
}
