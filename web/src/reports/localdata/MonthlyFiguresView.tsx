// The usage and cost pages' body: one reporting month against the month before it, the recent
// months' chart and the breakdown by metric or cost category.
import { useState, type ReactNode } from 'react'
import { Pencil } from 'lucide-react'
import { DataGrid, type GridColumn, IconButton, useFocusSuccessor } from '../../frame/kit'
import { formatFigure, formatMonth, formatValue, oneDecimal, percentChange } from './formats'
import { consecutiveSeries, costBreakdown, metricValue, usageBreakdown, type CostRow, type UsageRow } from './metrics'
import { changeColumn, Figure, MetricPicker, Picker } from './pieces'
import { TrendChart } from './TrendChart'
import { metricLabels, type LocalData, type Metric, type MonthRecord } from './vocabulary'

export interface MonthlyFiguresViewProps {
  page: 'usage' | 'costs'
  data: LocalData
  empty: ReactNode
  /** Opens the month form for a month; absent while the example shows. */
  edit?: (month: string) => void
  /** Where the focus goes when removing the last month takes "Edit month" away. */
  editSuccessor?: () => Element | null
}

export interface MonthSummaryProps {
  current: MonthRecord
  previous?: MonthRecord
  metric: Metric
  budget?: number
}

export function MonthSummary({ current, previous, metric, budget }: MonthSummaryProps) {
  const value = metricValue(current, metric)
  const priorValue = previous ? metricValue(previous, metric) : undefined
  if (metric === 'cost') {
    const over = budget !== undefined && value > budget
    return (
      <dl className="ops-numbers" data-count="4">
        <Figure label="Total spend" value={formatValue('cost', value)} />
        <Figure label="Monthly change" value={percentChange(value, priorValue)} />
        <Figure label="Monthly budget" value={budget === undefined ? '—' : formatValue('cost', budget)} />
        <Figure
          label={over ? 'Over budget' : 'Remaining'}
          // The difference of two cent amounts, taken in cents so that no residue shows.
          value={
            budget === undefined
              ? '—'
              : formatValue('cost', Math.abs(Math.round(budget * 100) - Math.round(value * 100)) / 100)
          }
          warning={over}
        />
      </dl>
    )
  }
  const third = metric === 'users' ? ('requests' as const) : ('users' as const)
  return (
    <dl className="ops-numbers" data-count="4">
      <Figure label={metricLabels[metric]} value={formatValue(metric, value)} />
      <Figure label="Monthly change" value={percentChange(value, priorValue)} />
      <Figure
        label={third === 'requests' ? 'API requests' : 'Active users'}
        value={formatValue(third, current[third])}
      />
      <Figure label="Reads per user" value={current.users === 0 ? '—' : formatFigure(current.reads / current.users)} />
    </dl>
  )
}

function costColumns(hasPrevious: boolean): GridColumn<CostRow>[] {
  return [
    { key: 'label', label: 'Service' },
    { key: 'value', label: 'Spend', numeric: true, render: (row) => formatValue('cost', row.value) },
    {
      key: 'prior',
      label: 'Prior month',
      numeric: true,
      render: (row) => (hasPrevious ? formatValue('cost', row.prior) : '—'),
    },
    changeColumn<CostRow>(),
    {
      key: 'share',
      label: 'Share',
      numeric: true,
      render: (row) => (
        <span className="ops-share">
          <svg className="ops-share-bar" aria-hidden="true" focusable="false">
            <rect className="ops-share-track" width="100%" height="4" rx="2" />
            <rect
              className="ops-share-fill"
              width={`${Math.min(Math.max(row.share, 0), 100).toFixed(2)}%`}
              height="4"
              rx="2"
            />
          </svg>
          <span>{oneDecimal(row.share)}%</span>
        </span>
      ),
    },
  ]
}

function usageColumns(hasPrevious: boolean): GridColumn<UsageRow>[] {
  return [
    { key: 'label', label: 'Metric' },
    { key: 'value', label: 'Total', numeric: true, render: (row) => formatValue(row.key, row.value) },
    {
      key: 'prior',
      label: 'Prior month',
      numeric: true,
      render: (row) => (hasPrevious ? formatValue(row.key, row.prior) : '—'),
    },
    changeColumn<UsageRow>(),
  ]
}

export function MonthlyFiguresView({ page, data, empty, edit, editSuccessor }: MonthlyFiguresViewProps) {
  const [chosenMetric, setMetric] = useState<Metric>('reads')
  const [chosenMonth, setMonth] = useState('')
  const metric: Metric = page === 'costs' ? 'cost' : chosenMetric
  const { months } = data
  const settings = useFocusSuccessor(() => editSuccessor?.())

  if (months.length === 0) {
    return page === 'costs' ? (
      <DataGrid rows={[] as CostRow[]} columns={costColumns(false)} title="Service costs" empty={empty} />
    ) : (
      <DataGrid rows={[] as UsageRow[]} columns={usageColumns(false)} title="Usage" empty={empty} />
    )
  }

  // A chosen month that has since been removed falls back to the newest.
  const index = months.findIndex((month) => month.month === chosenMonth)
  const reportIndex = index >= 0 ? index : months.length - 1
  const current = months[reportIndex]
  const series = consecutiveSeries(months.slice(0, reportIndex + 1), metric)
  // Only the calendar month just before is compared: a gap means no comparison.
  const previous = series.length >= 2 ? months[reportIndex - 1] : undefined
  const budget = page === 'costs' ? data.budget : undefined

  return (
    <>
      <div className="ops-row">
        {page === 'costs' ? <h2>Monthly spend · ZAR</h2> : <MetricPicker value={chosenMetric} change={setMetric} />}
        <div className="ops-settings" ref={settings}>
          <Picker
            label="Reporting month"
            value={current.month}
            change={setMonth}
            options={[...months].reverse().map((month) => ({ value: month.month, label: formatMonth(month.month) }))}
          />
          {edit ? <IconButton label="Edit month" Icon={Pencil} size={15} onClick={() => edit(current.month)} /> : null}
        </div>
      </div>
      <MonthSummary current={current} previous={previous} metric={metric} budget={budget} />
      <TrendChart recorded={series} metric={metric} budget={budget} />
      <div className="ops-row">
        <h2>{page === 'costs' ? 'Spend by service' : 'Usage breakdown'}</h2>
        <span className="ops-note">{formatMonth(current.month)}</span>
      </div>
      {page === 'costs' ? (
        <DataGrid
          rows={costBreakdown(current, previous)}
          columns={costColumns(previous !== undefined)}
          title="Service costs"
          sortBy="value"
          descending
          empty={empty}
        />
      ) : (
        <DataGrid
          rows={usageBreakdown(current, previous)}
          columns={usageColumns(previous !== undefined)}
          title="Usage"
          empty={empty}
        />
      )}
    </>
  )
}
