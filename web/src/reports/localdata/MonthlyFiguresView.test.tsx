import { fireEvent, screen, within } from '@testing-library/react'
import { afterEach, describe, expect, it, vi } from 'vitest'
import {
  figureValues as values,
  figures,
  gridRows,
  lastMonth,
  loadFile,
  monthObject,
  monthsAgo,
  mountLocalData,
  panel,
  seedDeviceCopy,
  workspaceFile,
  shownText,
} from '../../../test/localdata/mountLocalData'
import { formatMonth } from './formats'
import { storageKey } from './store'

const nb = '\u00a0'
const key = storageKey('group', 'preview')
const confirm = () => vi.mocked(window.confirm)

const reportingMonth = () => screen.getByRole('combobox', { name: 'Reporting month' }) as HTMLSelectElement
const field = (name: string) => screen.getByRole('spinbutton', { name }) as HTMLInputElement
const monthField = () => panel().querySelector('input[name="month"]') as HTMLInputElement
const chartPoints = () => document.querySelectorAll('.ops-month-tick').length

afterEach(() => {
  vi.restoreAllMocks()
})

describe('the cost control page', () => {
  it.each([
    [
      'a spend summed in cents equal to the budget',
      { database: 0.1, compute: 0.2 },
      0.3,
      `R${nb}0,30`,
      'Remaining',
      `R${nb}0,00`,
      false,
    ],
    ['a spend equal to the budget', { database: 5700 }, 5700, `R${nb}5${nb}700,00`, 'Remaining', `R${nb}0,00`, false],
    ['a spend one cent above it', { database: 5700.01 }, 5700, `R${nb}5${nb}700,00`, 'Over budget', `R${nb}0,01`, true],
    ['a spend under it', { database: 4648 }, 5700, `R${nb}5${nb}700,00`, 'Remaining', `R${nb}1${nb}052,00`, false],
    ['a zero budget', { database: 1 }, 0, `R${nb}0,00`, 'Over budget', `R${nb}1,00`, true],
  ])('with %s shows %s %s', (_case, costs, budget, budgetText, label, amount, warning) => {
    seedDeviceCopy([monthObject(lastMonth, { costs })], budget)
    mountLocalData('costs')
    expect(figures()[label]).toEqual({ value: amount, warning })
    expect(figures()['Monthly budget'].value).toBe(budgetText)
    expect(document.querySelector('.ops-key.ops-limit')).toHaveTextContent('Budget')
  })

  it('shows dashes without a budget and without a previous month', () => {
    seedDeviceCopy([monthObject(lastMonth, { costs: { database: 10 } })])
    mountLocalData('costs')
    expect(values()).toEqual({
      'Total spend': `R${nb}10,00`,
      'Monthly change': '—',
      'Monthly budget': '—',
      Remaining: '—',
    })
    expect(screen.getByRole('heading', { name: 'Monthly spend · ZAR' })).toBeInTheDocument()
    expect(document.querySelector('.ops-key.ops-limit')).toBeNull()
  })

  it('breaks the month down by service, largest first, against the month before', () => {
    seedDeviceCopy(
      [
        monthObject(monthsAgo(2), { costs: { database: 50, compute: 0, storage: 10 } }),
        monthObject(lastMonth, { costs: { database: 75, compute: 20, storage: 5 } }),
      ],
      200,
    )
    mountLocalData('costs')
    expect(values()['Monthly change']).toBe('+66.7%')
    expect(screen.getByRole('heading', { name: 'Spend by service' }).parentElement).toHaveTextContent(
      formatMonth(lastMonth),
    )
    const rows = gridRows('Service costs')
    expect(rows.slice(0, 3)).toEqual([
      ['Database', `R${nb}75,00`, `R${nb}50,00`, '+50.0%', '75.0%'],
      ['Compute', `R${nb}20,00`, `R${nb}0,00`, '—', '20.0%'],
      ['Storage', `R${nb}5,00`, `R${nb}10,00`, '-50.0%', '5.0%'],
    ])
    expect(rows).toHaveLength(7)
    const table = screen.getByRole('table', { name: 'Service costs' })
    // Largest change first: a category with no prior amount sorts below every real change.
    fireEvent.click(within(table).getByRole('button', { name: 'Change' }))
    expect(
      gridRows('Service costs')
        .map((row) => row[0])
        .slice(0, 2),
    ).toEqual(['Database', 'Storage'])
    expect(
      gridRows('Service costs')
        .map((row) => row[3])
        .slice(2),
    ).toEqual(['—', '—', '—', '—', '—'])
    // The share bar is drawn by attributes, never by inline styles.
    const fill = table.querySelector('.ops-share-fill') as SVGRectElement
    expect(fill.getAttribute('width')).toBe('75.00%')
    expect(table.querySelector('[style]')).toBeNull()
  })

  it('compares only with the calendar month just before the reporting month', () => {
    const [first, second, fourth] = [monthsAgo(4), monthsAgo(3), lastMonth]
    seedDeviceCopy([
      monthObject(first, { costs: { database: 100 } }),
      monthObject(second, { costs: { database: 150 } }),
      monthObject(fourth, { costs: { database: 90 } }),
    ])
    mountLocalData('costs')
    expect(Array.from(reportingMonth().options, (option) => option.value)).toEqual([fourth, second, first])
    expect(Array.from(reportingMonth().options, (option) => option.textContent)).toEqual(
      [fourth, second, first].map(formatMonth),
    )
    expect(values()['Monthly change']).toBe('—')
    expect(gridRows('Service costs').every((row) => row[2] === '—' && row[3] === '—')).toBe(true)
    expect(chartPoints()).toBe(1)
    fireEvent.change(reportingMonth(), { target: { value: second } })
    expect(values()['Monthly change']).toBe('+50.0%')
    expect(gridRows('Service costs')[0].slice(0, 3)).toEqual(['Database', `R${nb}150,00`, `R${nb}100,00`])
    expect(chartPoints()).toBe(2)
  })
})

describe('the usage page', () => {
  it('starts with database reads and shows the matching figures per metric', () => {
    seedDeviceCopy(
      [
        monthObject(monthsAgo(2), { reads: 1000, users: 10, requests: 50 }),
        monthObject(lastMonth, { reads: 1500, users: 0, requests: 70, storageGB: 12.5 }),
      ],
      5000,
    )
    mountLocalData('usage')
    const picker = screen.getByRole('combobox', { name: 'Metric' }) as HTMLSelectElement
    expect(picker.value).toBe('reads')
    expect(Array.from(picker.options, (option) => option.textContent)).toEqual([
      'Database reads',
      'Database writes',
      'API requests',
      'Stored data (GB)',
      'Transfer (GB)',
      'Active users',
    ])
    expect(values()).toEqual({
      'Database reads': `1${nb}500`,
      'Monthly change': '+50.0%',
      'Active users': '0',
      'Reads per user': '—',
    })
    fireEvent.change(picker, { target: { value: 'users' } })
    expect(values()).toEqual({
      'Active users': '0',
      'Monthly change': '-100.0%',
      'API requests': '70',
      'Reads per user': '—',
    })
    fireEvent.change(reportingMonth(), { target: { value: monthsAgo(2) } })
    expect(values()['Reads per user']).toBe('100')
    expect(values()['Monthly change']).toBe('—')
    expect(screen.getByRole('heading', { name: 'Usage breakdown' })).toBeInTheDocument()
    expect(gridRows('Usage').map((row) => row[0])).toEqual([
      'Database reads',
      'Database writes',
      'API requests',
      'Stored data (GB)',
      'Transfer (GB)',
      'Active users',
    ])
    // No budget on the usage page.
    expect(document.querySelector('.ops-key.ops-limit')).toBeNull()
  })

  it('writes GB figures with two decimals and the unit, and reads per user with two decimals', () => {
    seedDeviceCopy([monthObject(lastMonth, { reads: 1000, users: 3, storageGB: 2365.5 })])
    mountLocalData('usage')
    expect(values()['Reads per user']).toBe('333,33')
    expect(gridRows('Usage')[3].slice(0, 3)).toEqual(['Stored data (GB)', `2${nb}365,5 GB`, '—'])
  })
})

describe('the month form', () => {
  it('offers the month before the current one with every field, and saves a new month', () => {
    mountLocalData('usage')
    fireEvent.click(screen.getByRole('button', { name: 'Add month', expanded: false }))
    const form = screen.getByRole('complementary', { name: 'Add month' })
    expect(monthField()).toMatchObject({
      value: lastMonth,
      required: true,
      min: '2000-01',
      max: lastMonth,
      readOnly: false,
    })
    expect(Array.from(form.querySelectorAll('legend'), (legend) => legend.textContent)).toEqual([
      'Usage',
      'Spend · ZAR',
    ])
    expect(Array.from(form.querySelectorAll('fieldset input'), (input) => (input as HTMLInputElement).name)).toEqual([
      'reads',
      'writes',
      'requests',
      'storageGB',
      'transferGB',
      'users',
      'database',
      'compute',
      'storage',
      'delivery',
      'identity',
      'email',
      'other',
    ])
    expect([field('Database reads').step, field('Stored data (GB)').step, field('Email').step]).toEqual([
      '1',
      '0.01',
      '0.01',
    ])
    expect(field('Database reads')).toMatchObject({
      required: true,
      min: '0',
      max: '1000000000000',
      placeholder: '0',
      value: '',
    })
    expect(field('Monthly budget · ZAR')).toMatchObject({ required: false, placeholder: 'Optional', step: '0.01' })
    expect(
      within(form).getByText('One budget applies to all months. Session only. Use Local data to save on this device.'),
    ).toBeInTheDocument()

    // Required fields stop the save.
    fireEvent.click(within(form).getByRole('button', { name: 'Save month' }))
    expect(screen.getByRole('complementary', { name: 'Add month' })).toBeInTheDocument()

    fireEvent.change(field('Database reads'), { target: { value: '1200' } })
    fireEvent.change(field('Database'), { target: { value: '10.5' } })
    fireEvent.change(field('Monthly budget · ZAR'), { target: { value: '20' } })
    fireEvent.click(within(form).getByRole('button', { name: 'Fill unused fields with zero' }))
    expect(field('Database writes').value).toBe('0')
    expect(field('Database reads').value).toBe('1200')
    fireEvent.click(within(form).getByRole('button', { name: 'Save month' }))
    expect(screen.queryByRole('complementary')).toBeNull()
    expect(values()['Database reads']).toBe(`1${nb}200`)
    // Session only: nothing on the device.
    expect(localStorage.getItem(key)).toBeNull()
  })

  it('writes the device copy when it is on and says so', () => {
    seedDeviceCopy([])
    mountLocalData('costs')
    fireEvent.click(screen.getByRole('button', { name: 'Add month', expanded: false }))
    expect(within(panel()).getByText('One budget applies to all months. Saved on this device.')).toBeInTheDocument()
    fireEvent.click(within(panel()).getByRole('button', { name: 'Fill unused fields with zero' }))
    fireEvent.change(field('Compute'), { target: { value: '12.25' } })
    fireEvent.click(within(panel()).getByRole('button', { name: 'Save month' }))
    const stored = JSON.parse(localStorage.getItem(key) ?? '{}')
    expect(stored.months).toHaveLength(1)
    expect(stored.months[0]).toMatchObject({ month: lastMonth, costs: { compute: 12.25 } })
    expect('budget' in stored).toBe(false)
  })

  it.each([
    ['a month that is already recorded', () => [monthObject(lastMonth)], 'Each month can appear only once.'],
    [
      'a 61st month',
      () => Array.from({ length: 60 }, (_, index) => monthObject(monthsAgo(index + 2))),
      'Supply up to 60 complete months.',
    ],
  ])('refuses %s in its error line and changes nothing', (_case, months, message) => {
    seedDeviceCopy(months())
    mountLocalData('usage')
    fireEvent.click(screen.getByRole('button', { name: 'Add month', expanded: false }))
    if (monthField().value === '') fireEvent.change(monthField(), { target: { value: lastMonth } })
    fireEvent.click(within(panel()).getByRole('button', { name: 'Fill unused fields with zero' }))
    fireEvent.click(within(panel()).getByRole('button', { name: 'Save month' }))
    expect(within(panel()).getByRole('alert')).toHaveTextContent(message)
    expect(JSON.parse(localStorage.getItem(key) ?? '{}').months).toHaveLength(months().length)
  })

  it('leaves the month empty when the month before is already recorded', () => {
    seedDeviceCopy([monthObject(lastMonth)])
    mountLocalData('usage')
    fireEvent.click(screen.getByRole('button', { name: 'Add month', expanded: false }))
    expect(monthField().value).toBe('')
  })

  it('edits a month in place, keeps the chosen metric and month, and empties the budget for all months', () => {
    seedDeviceCopy([monthObject(monthsAgo(2), { writes: 5 }), monthObject(lastMonth, { writes: 8 })], 300)
    mountLocalData('usage')
    fireEvent.change(screen.getByRole('combobox', { name: 'Metric' }), { target: { value: 'writes' } })
    fireEvent.change(reportingMonth(), { target: { value: monthsAgo(2) } })
    fireEvent.click(screen.getByRole('button', { name: 'Edit month' }))
    expect(screen.getByRole('complementary', { name: 'Edit month' })).toBeInTheDocument()
    expect(monthField()).toMatchObject({ value: monthsAgo(2), readOnly: true })
    expect(field('Database writes').value).toBe('5')
    expect(field('Monthly budget · ZAR').value).toBe('300')
    fireEvent.change(field('Database writes'), { target: { value: '6' } })
    fireEvent.change(field('Monthly budget · ZAR'), { target: { value: '' } })
    fireEvent.click(within(panel()).getByRole('button', { name: 'Save month' }))
    expect(screen.queryByRole('complementary')).toBeNull()
    expect((screen.getByRole('combobox', { name: 'Metric' }) as HTMLSelectElement).value).toBe('writes')
    expect(reportingMonth().value).toBe(monthsAgo(2))
    expect(values()['Database writes']).toBe('6')
    const stored = JSON.parse(localStorage.getItem(key) ?? '{}')
    expect(stored.months.map((month: { writes: number }) => month.writes)).toEqual([6, 8])
    expect('budget' in stored).toBe(false)
  })

  it('removes the reporting month after confirmation and falls back to the newest', () => {
    seedDeviceCopy([monthObject(monthsAgo(2), { reads: 1 }), monthObject(lastMonth, { reads: 2 })])
    mountLocalData('usage')
    fireEvent.change(reportingMonth(), { target: { value: monthsAgo(2) } })
    fireEvent.click(screen.getByRole('button', { name: 'Edit month' }))
    fireEvent.click(within(panel()).getByRole('button', { name: 'Remove' }))
    fireEvent.click(within(panel()).getByRole('button', { name: 'Cancel' }))
    expect(within(panel()).queryByRole('button', { name: 'Confirm removal' })).toBeNull()
    fireEvent.click(within(panel()).getByRole('button', { name: 'Remove' }))
    const confirmRemoval = within(panel()).getByRole('button', { name: 'Confirm removal' })
    expect(confirmRemoval).toHaveAttribute('data-warning', 'true')
    fireEvent.click(confirmRemoval)
    expect(screen.queryByRole('complementary')).toBeNull()
    expect(reportingMonth().value).toBe(lastMonth)
    expect(reportingMonth().options).toHaveLength(1)
    expect(confirm()).not.toHaveBeenCalled()
  })

  it('guards unsaved input against leaving, switching panels and Escape', () => {
    const mounted = mountLocalData('forecast')
    fireEvent.click(screen.getByRole('button', { name: 'Add month', expanded: false }))
    expect(mounted.slot.allowLeave()).toBe(true)
    fireEvent.change(field('Database reads'), { target: { value: '5' } })
    confirm().mockReturnValue(false)
    expect(mounted.slot.allowLeave()).toBe(false)
    expect(confirm()).toHaveBeenLastCalledWith('Discard unsaved monthly figures?')
    fireEvent.click(screen.getByRole('button', { name: 'Local data', expanded: false }))
    fireEvent.keyDown(window, { key: 'Escape' })
    expect(screen.getByRole('complementary', { name: 'Add month' })).toBeInTheDocument()
    expect(field('Database reads').value).toBe('5')
    confirm().mockReturnValue(true)
    fireEvent.click(screen.getByRole('button', { name: 'Local data', expanded: false }))
    expect(screen.getByRole('complementary', { name: 'Local data' })).toBeInTheDocument()
    // The new panel holds nothing unsaved.
    confirm().mockClear()
    expect(mounted.slot.allowLeave()).toBe(true)
    expect(confirm()).not.toHaveBeenCalled()
  })

  it('keeps the form open and shows the store error when the device write fails', () => {
    seedDeviceCopy([])
    mountLocalData('usage')
    fireEvent.click(screen.getByRole('button', { name: 'Add month', expanded: false }))
    fireEvent.click(within(panel()).getByRole('button', { name: 'Fill unused fields with zero' }))
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError')
    })
    fireEvent.click(within(panel()).getByRole('button', { name: 'Save month' }))
    expect(screen.getByRole('complementary', { name: 'Add month' })).toBeInTheDocument()
    expect(document.querySelector('.ops-error')).toHaveTextContent(
      'Device storage unavailable. Your previous data is unchanged.',
    )
    expect(screen.getByText('No monthly figures yet', shownText)).toBeInTheDocument()
  })

  it('keeps the work records of a loaded file when a month is saved', async () => {
    const mounted = mountLocalData('usage')
    await loadFile(workspaceFile({ staff: [{ name: 'A B', team: 'T', role: 'R', assigned: 1, status: 'Away' }] }))
    fireEvent.click(screen.getByRole('button', { name: 'Add month', expanded: false }))
    fireEvent.click(within(panel()).getByRole('button', { name: 'Fill unused fields with zero' }))
    fireEvent.click(within(panel()).getByRole('button', { name: 'Save month' }))
    mounted.show('staff')
    expect(screen.getByRole('table', { name: 'Staff' }).querySelectorAll('tbody tr')).toHaveLength(1)
  })
})
