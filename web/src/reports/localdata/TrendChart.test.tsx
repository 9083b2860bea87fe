import { fireEvent, render, screen } from '@testing-library/react'
import { describe, expect, it } from 'vitest'
import { formatMonth } from './formats'
import type { SeriesPoint } from './metrics'
import { addMonths } from './months'
import { TrendChart } from './TrendChart'

const nb = '\u00a0'

function points(values: number[], start = '2024-01'): SeriesPoint[] {
  return values.map((value, index) => ({ month: addMonths(start, index), value }))
}

const chart = () => document.querySelector('.ops-chart') as HTMLElement
const ticks = () => Array.from(document.querySelectorAll('.ops-tick'), (tick) => tick.textContent)
const monthTicks = () => Array.from(document.querySelectorAll('.ops-month-tick'))
const dots = () =>
  Array.from(document.querySelectorAll('.ops-dot'), (dot) => [
    dot.getAttribute('cx'),
    dot.getAttribute('cy'),
    dot.getAttribute('data-future'),
  ])
const range = () => screen.getByRole('slider', { name: 'Inspect chart by month' }) as HTMLInputElement
const readout = () => document.querySelector('.ops-readout')?.textContent
const keys = () => Array.from(document.querySelectorAll('.ops-key'), (key) => key.textContent)

describe('TrendChart', () => {
  it('draws nothing without points', () => {
    const { container } = render(<TrendChart recorded={[]} metric="cost" />)
    expect(container).toBeEmptyDOMElement()
  })

  it('draws twelve recorded months with the budget line and rand axis labels', () => {
    const spends = [2311, 2486, 2427, 2939, 3182, 3527, 3433, 3776, 3952, 4365, 4202, 4648]
    render(<TrendChart recorded={points(spends)} metric="cost" budget={5700} />)
    expect(ticks()).toEqual(['R8K', 'R6K', 'R4K', 'R2K', 'R0'])
    expect(keys()).toEqual(['Recorded', 'Budget'])
    expect(readout()).toBe(`${formatMonth('2024-12')} · R${nb}4${nb}648,00`)
    const budget = chart().querySelector('.ops-budget-line') as SVGLineElement
    expect(budget.getAttribute('y1')).toBe(String(200 - (200 * 5700) / 8000))
    expect(budget.getAttribute('stroke-dasharray')).toBe('3 5')
    expect(chart().querySelector('.ops-area')?.getAttribute('points')).toMatch(/^0,200 0,/)
    expect(chart().querySelectorAll('.ops-gridline')).toHaveLength(5)
    expect(monthTicks().map((tick) => tick.textContent)).toEqual([
      'Jan',
      'Feb',
      'Mar',
      'Apr',
      'May',
      'Jun',
      'Jul',
      'Aug',
      'Sept',
      'Oct',
      'Nov',
      'Dec',
    ])
    // Narrow charts keep 0, 3, 6, 9 and the last label; wide ones keep them all.
    const narrow = monthTicks()
      .map((tick, index) =>
        tick.getAttribute('data-sparse') === 'true' || tick.getAttribute('data-end') === 'true' ? index : -1,
      )
      .filter((index) => index >= 0)
    expect(narrow).toEqual([0, 3, 6, 9, 11])
    expect(monthTicks().every((tick) => tick.getAttribute('data-major') === 'true')).toBe(true)
    // One dot: the last recorded point is the last shown one.
    expect(dots()).toEqual([['100%', `${(200 - (200 * 4648) / 8000) / 2}%`, 'false']])
    expect(chart().querySelector('.ops-guide')).toBeNull()
    expect(chart().querySelector('.ops-drawing')).toHaveAttribute('aria-hidden', 'true')
    expect(chart().querySelector('[style]')).toBeNull()
  })

  it('shows the last twelve recorded months only', () => {
    render(<TrendChart recorded={points(Array.from({ length: 15 }, (_, index) => index + 1))} metric="reads" />)
    expect(monthTicks()).toHaveLength(12)
    expect(monthTicks()[0].textContent).toBe('Apr')
    expect(range().max).toBe('11')
  })

  it('puts six recorded months before the projection and marks what is projected', () => {
    const recorded = points([1, 2, 3, 4, 5, 6, 7, 8, 9, 10])
    const projected = points([11, 12, 13], '2024-11')
    render(<TrendChart recorded={recorded} projected={projected} metric="users" />)
    expect(monthTicks().map((tick) => tick.textContent)).toEqual([
      'May',
      'Jun',
      'Jul',
      'Aug',
      'Sept',
      'Oct',
      'Nov',
      'Dec',
      'Jan',
    ])
    expect(keys()).toEqual(['Recorded', 'Projected'])
    expect(readout()).toBe(`${formatMonth('2025-01')} · 13 projected`)
    // The last recorded point (index 5 of 8) and the last shown one.
    expect(dots()).toEqual([
      ['62.5%', `${(200 - (200 * 10) / 16) / 2}%`, 'false'],
      ['100%', `${(200 - (200 * 13) / 16) / 2}%`, 'true'],
    ])
    const zone = chart().querySelector('.ops-future-zone') as SVGRectElement
    expect([zone.getAttribute('x'), zone.getAttribute('width')]).toEqual(['562.5', '337.5'])
    const line = chart().querySelector('.ops-projection') as SVGPolylineElement
    expect(line.getAttribute('points')?.split(' ')).toHaveLength(4)
    expect(line.getAttribute('stroke-dasharray')).toBe('5 5')
  })

  it('inspects a month by keyboard and ends the inspection on blur', () => {
    render(<TrendChart recorded={points([10, 20, 30])} metric="storageGB" />)
    expect(range()).toMatchObject({ min: '0', max: '2', value: '2' })
    expect(range()).toHaveAttribute('aria-valuetext', `${formatMonth('2024-03')} · 30 GB`)
    fireEvent.change(range(), { target: { value: '0' } })
    expect(readout()).toBe(`${formatMonth('2024-01')} · 10 GB`)
    expect(range()).toHaveAttribute('aria-valuetext', readout())
    expect(chart().querySelector('.ops-guide')?.getAttribute('x1')).toBe('0%')
    expect(dots().map((dot) => dot[0])).toEqual(['100%', '0%'])
    fireEvent.blur(range())
    expect(readout()).toBe(`${formatMonth('2024-03')} · 30 GB`)
    expect(chart().querySelector('.ops-guide')).toBeNull()
  })

  it('keeps an inspected index within fewer points', () => {
    const { rerender } = render(
      <TrendChart recorded={points([1, 2])} projected={points([3, 4, 5], '2024-03')} metric="reads" />,
    )
    fireEvent.change(range(), { target: { value: '4' } })
    rerender(<TrendChart recorded={points([1, 2])} projected={points([3], '2024-03')} metric="reads" />)
    expect(readout()).toBe(`${formatMonth('2024-03')} · 3 projected`)
    expect(range().value).toBe('2')
  })

  it('inspects the month under the pointer until it leaves the plot', () => {
    render(<TrendChart recorded={points([1, 2, 3, 4, 5])} metric="reads" />)
    const plot = chart().querySelector('.ops-plot') as HTMLElement
    plot.getBoundingClientRect = () => ({
      left: 100,
      width: 400,
      top: 0,
      height: 200,
      right: 500,
      bottom: 200,
      x: 100,
      y: 0,
      toJSON: () => ({}),
    })
    fireEvent.pointerMove(range(), { clientX: 100 + 160 })
    expect(readout()).toBe(`${formatMonth('2024-03')} · 3`)
    fireEvent.pointerMove(range(), { clientX: 40 })
    expect(readout()).toBe(`${formatMonth('2024-01')} · 1`)
    fireEvent.pointerLeave(plot)
    expect(readout()).toBe(`${formatMonth('2024-05')} · 5`)
  })

  it('draws a single point in the middle with no area, and all zeros on an axis of 4', () => {
    render(<TrendChart recorded={points([0])} metric="requests" />)
    expect(dots()).toEqual([['50%', '100%', 'false']])
    expect(chart().querySelector('.ops-area')).toBeNull()
    expect(ticks()).toEqual(['4', '3', '2', '1', '0'])
    expect(monthTicks()[0].getAttribute('x')).toBe('50%')
  })

  it('labels 18 points 0, 2, …, 14 and 17 when wide and 0, 4, 8, 12 and 17 when narrow', () => {
    const recorded = points([1, 2, 3, 4, 5, 6])
    const projected = points([7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18], '2024-07')
    render(<TrendChart recorded={recorded} projected={projected} metric="reads" />)
    const kept = (flag: string) =>
      monthTicks()
        .map((tick, index) =>
          tick.getAttribute(flag) === 'true' || tick.getAttribute('data-end') === 'true' ? index : -1,
        )
        .filter((index) => index >= 0)
    expect(kept('data-major')).toEqual([0, 2, 4, 6, 8, 10, 12, 14, 17])
    expect(kept('data-sparse')).toEqual([0, 4, 8, 12, 17])
  })

  it('keeps the budget line inside the axis when it is above every value', () => {
    render(<TrendChart recorded={points([10, 20])} metric="cost" budget={100} />)
    expect(ticks()[0]).toBe('R120')
    expect(chart().querySelector('.ops-budget-line')?.getAttribute('y1')).toBe(String(200 - (200 * 100) / 120))
  })
})
