// The forecast page's body: one metric's recent months projected forward, against the budget.
import { useState, type ReactNode } from 'react'
import { TrendingUp } from 'lucide-react'
import { DataGrid, type GridColumn } from '../../frame/kit'
import {
  firstOverBudget,
  forecastRows,
  horizons,
  methodNote,
  projectionMethods,
  projectSeries,
  type ForecastRow,
  type ProjectionMethod,
} from './forecast'
import { formatMonth, formatValue, percentChange } from './formats'
import { consecutiveSeries } from './metrics'
import { changeColumn, Figure, MetricPicker, Picker } from './pieces'
import { TrendChart } from './TrendChart'
import type { LocalData, Metric } from './vocabulary'

export interface ForecastViewProps {
  data: LocalData
  empty: ReactNode
}

const noRows: readonly ForecastRow[] = []

export function forecastColumns(metric: Metric, withBudget: boolean): GridColumn<ForecastRow>[] {
  const columns: GridColumn<ForecastRow>[] = [
    { key: 'month', label: 'Month', render: (row) => formatMonth(row.month) },
    { key: 'value', label: 'Projected', numeric: true, render: (row) => formatValue(metric, row.value) },
    changeColumn<ForecastRow>(),
  ]
  if (withBudget) {
    columns.push({
      key: 'balance',
      label: 'Budget left',
      numeric: true,
      render: (row) => (
        <span className="ops-balance" data-warning={row.balance < 0 ? 'true' : undefined}>
          {formatValue('cost', row.balance)}
        </span>
      ),
    })
  }
  return columns
}

/** The rate as typed, read as a number; an empty or blank text is no number. */
function readRate(text: string): number {
  return text.trim() === '' ? Number.NaN : Number(text)
}

export function ForecastView({ data, empty }: ForecastViewProps) {
  const [metric, setMetric] = useState<Metric>('cost')
  const [horizon, setHorizon] = useState<number>(6)
  const [method, setMethod] = useState<ProjectionMethod>('trend')
  const [rateText, setRateText] = useState('5')

  // The budget applies to the spend only; a budget can outlive the last month removed.
  const budget = metric === 'cost' ? data.budget : undefined

  if (data.months.length === 0) {
    return (
      <>
        <DataGrid rows={noRows} columns={forecastColumns(metric, budget !== undefined)} title="Forecast" />
        {empty}
      </>
    )
  }

  const series = consecutiveSeries(data.months, metric)
  const projection = projectSeries(series, metric, { horizon, method, rate: readRate(rateText) })
  const hasProjection = projection.length > 0
  const recordedLast = series[series.length - 1]
  const projectedLast = projection[projection.length - 1]
  const over = firstOverBudget(projection, budget)
  const figureCount = budget !== undefined ? 4 : 3

  return (
    <>
      <div className="ops-row">
        <div className="ops-settings">
          <MetricPicker value={metric} change={setMetric} withSpend />
          <Picker
            label="Projection method"
            value={method}
            change={setMethod}
            options={projectionMethods.map((option) => ({ value: option.id, label: option.label }))}
          />
          {method === 'custom' ? (
            <span className="ops-rate">
              <input
                type="number"
                aria-label="Growth per month in percent"
                min="-100"
                max="100"
                step="any"
                value={rateText}
                onChange={(event) => setRateText(event.target.value)}
              />
              %
            </span>
          ) : null}
        </div>
        <div className="ops-tabs ops-period" role="group" aria-label="Forecast period">
          {horizons.map((months) => (
            <button
              key={months}
              type="button"
              aria-label={`${months} months`}
              aria-pressed={horizon === months}
              onClick={() => setHorizon(months)}
            >
              {months}m
            </button>
          ))}
        </div>
      </div>
      <dl className="ops-numbers" data-count={figureCount} aria-live="polite">
        <Figure
          label={`Recorded · ${formatMonth(recordedLast.month)}`}
          value={formatValue(metric, recordedLast.value)}
        />
        <Figure
          label={projectedLast ? `Projected · ${formatMonth(projectedLast.month)}` : 'Projected'}
          value={projectedLast ? formatValue(metric, projectedLast.value) : '—'}
        />
        <Figure
          label="Period change"
          value={projectedLast ? percentChange(projectedLast.value, recordedLast.value) : '—'}
        />
        {budget !== undefined ? (
          <Figure
            label="First month over budget"
            value={over ? formatMonth(over.month) : hasProjection ? 'None' : '—'}
            warning={over !== undefined}
          />
        ) : null}
      </dl>
      <TrendChart recorded={series} projected={projection} metric={metric} budget={budget} />
      <div className="ops-row">
        <h2>
          <TrendingUp size={15} aria-hidden="true" />
          Monthly projection
        </h2>
        {budget !== undefined ? <span className="ops-note">{formatValue('cost', budget)} budget / month</span> : null}
      </div>
      <p className="ops-method" role="status">
        {methodNote(method, rateText, hasProjection, series.length)}
      </p>
      <DataGrid
        rows={forecastRows(projection, recordedLast.value, budget)}
        columns={forecastColumns(metric, budget !== undefined)}
        title="Forecast"
      />
    </>
  )
}
