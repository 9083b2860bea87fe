import { fireEvent, screen, within } from '@testing-library/react'
import { describe, expect, it } from 'vitest'
import {
  figureValues as values,
  figures,
  gridRows,
  lastMonth,
  monthObject,
  monthsAgo,
  mountLocalData,
  seedDeviceCopy,
  shownText,
} from '../../../test/localdata/mountLocalData'
import { formatMonth } from './formats'
import { addMonths } from './months'

const nb = '\u00a0'

const rows = () => gridRows('Forecast')
const headers = () =>
  within(screen.getByRole('table', { name: 'Forecast' }))
    .getAllByRole('columnheader')
    .map((cell) => cell.textContent)
// The method note is the forecast's own status line, beside the page's live line.
const note = () => screen.getByText(/./, { selector: '.ops-method[role="status"]' }).textContent
const method = (value: string) =>
  fireEvent.change(screen.getByRole('combobox', { name: 'Projection method' }), { target: { value } })
const rand = (text: string) => `R${nb}${text.replace(/ /g, nb)}`

function showExample() {
  mountLocalData('forecast')
  fireEvent.click(screen.getByRole('button', { name: 'Preview example' }))
}

function showMonths(months: object[], budget?: number) {
  seedDeviceCopy(months, budget)
  mountLocalData('forecast')
}

const next = (count: number) => formatMonth(addMonths(lastMonth, count))

describe('the forecast page', () => {
  it('projects the example spend by its trend over six months, against the budget', () => {
    showExample()
    expect(values()).toEqual({
      [`Recorded · ${formatMonth(lastMonth)}`]: rand('4 648,00'),
      [`Projected · ${next(6)}`]: rand('6 040,00'),
      'Period change': '+29.9%',
      'First month over budget': next(5),
    })
    expect(figures()['First month over budget'].warning).toBe(true)
    expect(document.querySelector('.ops-numbers')).toHaveAttribute('aria-live', 'polite')
    expect(headers()).toEqual(['Month', 'Projected', 'Change', 'Budget left'])
    expect(rows()).toEqual([
      [next(1), rand('4 880,00'), '+5.0%', rand('820,00')],
      [next(2), rand('5 112,00'), '+4.8%', rand('588,00')],
      [next(3), rand('5 344,00'), '+4.5%', rand('356,00')],
      [next(4), rand('5 576,00'), '+4.3%', rand('124,00')],
      [next(5), rand('5 808,00'), '+4.2%', `-${rand('108,00')}`],
      [next(6), rand('6 040,00'), '+4.0%', `-${rand('340,00')}`],
    ])
    const balances = Array.from(document.querySelectorAll('.ops-balance'), (cell) => cell.getAttribute('data-warning'))
    expect(balances).toEqual([null, null, null, null, 'true', 'true'])
    expect(note()).toBe('Average monthly change across the last 4 consecutive months. Values stop at zero.')
    expect(screen.getByRole('heading', { name: 'Monthly projection' }).parentElement?.textContent).toContain(
      `${rand('5 700,00')} budget / month`,
    )
    expect(screen.getByRole('button', { name: '6 months' })).toHaveAttribute('aria-pressed', 'true')
    expect(screen.getByRole('group', { name: 'Forecast period' })).toHaveTextContent('3m6m12m')
  })

  it('compounds the growth rate as typed and stops projecting outside −100 to 100', () => {
    showExample()
    expect(screen.queryByRole('spinbutton', { name: 'Growth per month in percent' })).toBeNull()
    method('custom')
    const rate = screen.getByRole('spinbutton', { name: 'Growth per month in percent' })
    expect(rate).toMatchObject({ value: '5', min: '-100', max: '100', step: 'any' })
    expect(note()).toBe('5% growth compounded each month.')
    expect(rows().map((row) => row[1])).toEqual(
      ['4 880,40', '5 124,42', '5 380,64', '5 649,67', '5 932,16', '6 228,76'].map(rand),
    )
    fireEvent.change(rate, { target: { value: '101' } })
    expect(note()).toBe('Enter a rate from −100% to 100%.')
    expect(values()).toMatchObject({ Projected: '—', 'Period change': '—', 'First month over budget': '—' })
    expect(rows()).toEqual([])
    expect(headers()).toEqual(['Month', 'Projected', 'Change', 'Budget left'])
    fireEvent.change(rate, { target: { value: '' } })
    expect(note()).toBe('Enter a rate from −100% to 100%.')
    fireEvent.change(rate, { target: { value: '-100' } })
    expect(rows().map((row) => row[1])).toEqual(Array(6).fill(rand('0,00')))
    expect(values()['First month over budget']).toBe('None')
    expect(figures()['First month over budget'].warning).toBe(false)
  })

  it('holds steady and changes the period', () => {
    showExample()
    method('flat')
    expect(note()).toBe('Each month repeats the last recorded value.')
    fireEvent.click(screen.getByRole('button', { name: '3 months' }))
    expect(screen.getByRole('button', { name: '3 months' })).toHaveAttribute('aria-pressed', 'true')
    expect(screen.getByRole('button', { name: '6 months' })).toHaveAttribute('aria-pressed', 'false')
    expect(rows()).toEqual([1, 2, 3].map((count) => [next(count), rand('4 648,00'), '0.0%', rand('1 052,00')]))
    expect(values()['First month over budget']).toBe('None')
    fireEvent.click(screen.getByRole('button', { name: '12 months' }))
    expect(rows()).toHaveLength(12)
    expect(document.querySelectorAll('.ops-month-tick')).toHaveLength(18)
  })

  it('drops the budget for a usage metric', () => {
    showExample()
    const picker = screen.getByRole('combobox', { name: 'Metric' }) as HTMLSelectElement
    expect(Array.from(picker.options, (option) => option.textContent)[0]).toBe('Spend')
    expect(picker.options).toHaveLength(7)
    fireEvent.change(picker, { target: { value: 'storageGB' } })
    expect(Object.keys(values())).toEqual([
      `Recorded · ${formatMonth(lastMonth)}`,
      `Projected · ${next(6)}`,
      'Period change',
    ])
    expect(document.querySelector('.ops-numbers')).toHaveAttribute('data-count', '3')
    expect(headers()).toEqual(['Month', 'Projected', 'Change'])
    expect(document.querySelector('.ops-budget-line')).toBeNull()
    expect(screen.getByRole('heading', { name: 'Monthly projection' }).parentElement).not.toHaveTextContent(
      'budget / month',
    )
    // 2,365 GB growing by 135 GB a month.
    expect(rows()[0][1]).toBe(`2${nb}500 GB`)
  })

  it('needs two consecutive months for a trend: a gap cuts the series', () => {
    showMonths(
      [monthObject(monthsAgo(4), { costs: { database: 300 } }), monthObject(lastMonth, { costs: { database: 200 } })],
      1000,
    )
    expect(values()).toMatchObject({ Projected: '—', 'Period change': '—', 'First month over budget': '—' })
    expect(note()).toBe('Add two consecutive months for a trend, or choose Hold steady or Monthly growth.')
    expect(rows()).toEqual([])
    method('flat')
    expect(rows()[0][1]).toBe(rand('200,00'))
  })

  it('stops a falling trend at zero', () => {
    showMonths([
      monthObject(monthsAgo(3), { costs: { database: 300 } }),
      monthObject(monthsAgo(2), { costs: { database: 200 } }),
      monthObject(lastMonth, { costs: { database: 100 } }),
    ])
    expect(rows().map((row) => row[1])).toEqual(Array(6).fill(rand('0,00')))
    expect(rows()[0][2]).toBe('-100.0%')
    expect(rows()[1][2]).toBe('—')
    expect(note()).toBe('Average monthly change across the last 3 consecutive months. Values stop at zero.')
  })

  it('shows only the grid header and the empty state without months', () => {
    mountLocalData('forecast')
    expect(headers()).toEqual(['Month', 'Projected', 'Change'])
    expect(rows()).toEqual([])
    expect(screen.getByText('No monthly figures yet', shownText)).toBeInTheDocument()
    expect(document.querySelector('.ops-chart')).toBeNull()
  })

  it('keeps the budget column of the spend grid when every month is gone but the budget stays', () => {
    // Removing the last month keeps the budget, so the device copy can hold a budget and no months.
    showMonths([], 300)
    expect(headers()).toEqual(['Month', 'Projected', 'Change', 'Budget left'])
    expect(rows()).toEqual([])
    expect(screen.getByText('No monthly figures yet', shownText)).toBeInTheDocument()
  })

  it('starts again from the defaults when the example is turned off', () => {
    showExample()
    method('flat')
    fireEvent.click(screen.getByRole('button', { name: '12 months' }))
    fireEvent.click(screen.getByRole('button', { name: 'Exit example' }))
    fireEvent.click(screen.getByRole('button', { name: 'Preview example' }))
    expect((screen.getByRole('combobox', { name: 'Projection method' }) as HTMLSelectElement).value).toBe('trend')
    expect(screen.getByRole('button', { name: '6 months' })).toHaveAttribute('aria-pressed', 'true')
  })
})
