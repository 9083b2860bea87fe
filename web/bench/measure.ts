// Figures of the browser benchmark: medians, percentiles and the printed table.

export function percentile(values: readonly number[], fraction: number): number {
  const sorted = [...values].sort((a, b) => a - b)
  if (sorted.length === 0) return Number.NaN
  const at = (sorted.length - 1) * fraction
  const low = Math.floor(at)
  const high = Math.ceil(at)
  return sorted[low] + (sorted[high] - sorted[low]) * (at - low)
}

export const median = (values: readonly number[]) => percentile(values, 0.5)

export interface Row {
  measure: string
  subject: number
  baseline: number
  baselineName: string
  goal: number
  /** Where the subject's time went, printed under the row. */
  parts?: string[]
}

const pad = (text: string, width: number) => text.padEnd(width)
const figure = (ms: number) => `${ms.toFixed(1)} ms`.padStart(10)

export function table(rows: readonly Row[]): string {
  const lines = [`${pad('', 44)} ${'console'.padStart(10)} ${'baseline'.padStart(10)} ${'ratio'.padStart(7)}  goal`]
  for (const row of rows) {
    const ratio = row.subject / row.baseline
    const verdict = `${ratio <= row.goal ? 'within' : 'above'} ${row.goal.toFixed(2)}`
    lines.push(
      `${pad(row.measure, 44)} ${figure(row.subject)} ${figure(row.baseline)} ${ratio.toFixed(2).padStart(7)}  ${verdict}`,
    )
    lines.push(`  baseline: ${row.baselineName}`)
    for (const part of row.parts ?? []) lines.push(`  of which ${part}`)
  }
  return lines.join('\n')
}
