// The line chart of the monthly pages and the forecast. Everything is drawn with SVG attributes
// and classes: the console's policy allows no inline styles.
import { useId, useRef, useState, type PointerEvent } from 'react'
import { axisMaximum, chartHeight, chartWidth, monthTickFlags, pointX, pointY, shownPoints } from './forecast'
import { formatAxisValue, formatMonth, formatValue, shortMonth } from './formats'
import type { SeriesPoint } from './metrics'
import type { Metric } from './vocabulary'

export interface TrendChartProps {
  recorded: readonly SeriesPoint[]
  projected?: readonly SeriesPoint[]
  metric: Metric
  budget?: number
}

const noPoints: readonly SeriesPoint[] = []

const percent = (value: number) => `${Number(value.toFixed(4))}%`
// The marks and labels are laid over the drawing in percent of its box.
const acrossBox = (x: number) => percent((x * 100) / chartWidth)
const downBox = (y: number) => percent((y * 100) / chartHeight)
/** The axis steps: the drawing's top, its quarters and its bottom. */
const axisSteps = [0, 1, 2, 3, 4]

function polyline(points: readonly { x: number; y: number }[]): string {
  return points.map(({ x, y }) => `${x},${y}`).join(' ')
}

export function TrendChart({ recorded, projected = noPoints, metric, budget }: TrendChartProps) {
  const [choice, setChoice] = useState<number | undefined>(undefined)
  const plot = useRef<HTMLDivElement>(null)
  const gradient = `ops-gradient-${useId().replace(/[^A-Za-z0-9_-]/g, '')}`

  const points = shownPoints(recorded, projected)
  if (points.length === 0) return null

  const last = points.length - 1
  const lastRecorded = points.findLastIndex((point) => !point.projected)
  const maximum = axisMaximum(Math.max(budget ?? 0, ...points.map((point) => point.value)))
  const placed = points.map((point, index) => ({ ...point, x: pointX(index, last), y: pointY(point.value, maximum) }))

  const inspected = choice === undefined ? last : Math.min(choice, last)
  const target = points[inspected]
  const readout = `${formatMonth(target.month)} · ${formatValue(metric, target.value)}${target.projected ? ' projected' : ''}`

  const recordedLine = lastRecorded >= 0 ? placed.slice(0, lastRecorded + 1) : []
  const projectedLine = projected.length > 0 ? placed.slice(Math.max(lastRecorded, 0)) : []
  const dots = lastRecorded >= 0 && lastRecorded !== inspected ? [lastRecorded, inspected] : [inspected]

  const inspectAt = (event: PointerEvent<HTMLDivElement>) => {
    const box = plot.current?.getBoundingClientRect()
    if (!box || box.width <= 0) return
    setChoice(Math.max(Math.round(((event.clientX - box.left) / box.width) * last), 0))
  }

  return (
    <figure className="ops-chart">
      <figcaption>
        <span className="ops-key">Recorded</span>
        {projected.length > 0 ? <span className="ops-key ops-future">Projected</span> : null}
        {budget !== undefined ? <span className="ops-key ops-limit">Budget</span> : null}
        <span className="ops-readout">{readout}</span>
      </figcaption>
      <div className="ops-plot" ref={plot} onPointerMove={inspectAt} onPointerLeave={() => setChoice(undefined)}>
        <svg
          className="ops-drawing"
          viewBox={`0 0 ${chartWidth} ${chartHeight}`}
          preserveAspectRatio="none"
          aria-hidden="true"
          focusable="false"
        >
          <defs>
            <linearGradient id={gradient} x1="0" y1="0" x2="0" y2="1">
              <stop offset="0" className="ops-gradient-top" />
              <stop offset="1" className="ops-gradient-bottom" />
            </linearGradient>
          </defs>
          {axisSteps.map((step) => (
            <line
              key={step}
              className="ops-gridline"
              x1="0"
              x2={chartWidth}
              y1={(chartHeight * step) / 4}
              y2={(chartHeight * step) / 4}
              vectorEffect="non-scaling-stroke"
            />
          ))}
          {projected.length > 0 && lastRecorded >= 0 ? (
            <rect
              className="ops-future-zone"
              x={placed[lastRecorded].x}
              y="0"
              width={chartWidth - placed[lastRecorded].x}
              height={chartHeight}
            />
          ) : null}
          {recordedLine.length > 1 ? (
            <polygon
              className="ops-area"
              fill={`url(#${gradient})`}
              points={polyline([
                { x: 0, y: chartHeight },
                ...recordedLine,
                { x: recordedLine[recordedLine.length - 1].x, y: chartHeight },
              ])}
            />
          ) : null}
          {budget !== undefined ? (
            <line
              className="ops-budget-line"
              x1="0"
              x2={chartWidth}
              y1={pointY(budget, maximum)}
              y2={pointY(budget, maximum)}
              strokeDasharray="3 5"
              vectorEffect="non-scaling-stroke"
            />
          ) : null}
          {recordedLine.length > 0 ? (
            <polyline className="ops-line" points={polyline(recordedLine)} vectorEffect="non-scaling-stroke" />
          ) : null}
          {projectedLine.length > 0 ? (
            <polyline
              className="ops-line ops-projection"
              points={polyline(projectedLine)}
              strokeDasharray="5 5"
              vectorEffect="non-scaling-stroke"
            />
          ) : null}
        </svg>
        <svg className="ops-marks" aria-hidden="true" focusable="false">
          {choice !== undefined ? (
            <line
              className="ops-guide"
              x1={acrossBox(placed[inspected].x)}
              x2={acrossBox(placed[inspected].x)}
              y1="0"
              y2="100%"
            />
          ) : null}
          {dots.map((index) => (
            <circle
              key={index}
              className="ops-dot"
              data-future={points[index].projected ? 'true' : 'false'}
              cx={acrossBox(placed[index].x)}
              cy={downBox(placed[index].y)}
              r="3.5"
            />
          ))}
        </svg>
        <svg className="ops-labels" focusable="false">
          {axisSteps.map((step) => (
            <text
              key={step}
              className="ops-tick"
              x="0"
              dx="-12"
              y={`${step * 25}%`}
              textAnchor="end"
              dominantBaseline="central"
            >
              {formatAxisValue(metric, (maximum * (4 - step)) / 4)}
            </text>
          ))}
          {placed.map((point, index) => {
            const flags = monthTickFlags(index, points.length)
            return (
              <text
                key={point.month}
                className="ops-month-tick"
                x={acrossBox(point.x)}
                y="100%"
                dy="9"
                textAnchor="middle"
                dominantBaseline="hanging"
                data-end={String(flags.end)}
                data-sparse={String(flags.sparse)}
                data-major={String(flags.major)}
              >
                {shortMonth(point.month)}
              </text>
            )
          })}
        </svg>
        <input
          type="range"
          className="ops-range"
          min={0}
          max={last}
          step={1}
          value={inspected}
          aria-label="Inspect chart by month"
          aria-valuetext={readout}
          onChange={(event) => setChoice(Number(event.target.value))}
          onBlur={() => setChoice(undefined)}
        />
      </div>
    </figure>
  )
}
