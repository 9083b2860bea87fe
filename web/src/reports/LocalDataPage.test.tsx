import { act, fireEvent, screen, within } from '@testing-library/react'
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from 'vitest'
import { keepFocus } from '../frame/kit'
import {
  chooseFile,
  freshActor,
  lastMonth,
  loadFile,
  monthObject,
  monthsAgo,
  mountLocalData,
  openDataPanel,
  panel,
  settle,
  workspaceFile,
  shownText,
  seedDeviceCopy,
} from '../../test/localdata/mountLocalData'
import { storageKey } from './localdata/store'

const staffRow = { name: 'Thandi Mokoena', team: 'Support', role: 'Lead', assigned: 3, status: 'Active' }
const confirm = () => vi.mocked(window.confirm)
const heading = () => screen.getByRole('heading', { level: 1 })
const pageError = () => document.querySelector('.ops-error')?.textContent ?? null

afterEach(() => {
  vi.restoreAllMocks()
})

describe('the page frame', () => {
  it.each([
    ['staff', 'Staff', 'No staff loaded', 'Local data'],
    ['queues', 'Queues', 'No queues loaded', 'Local data'],
    ['approvals', 'Approvals', 'No approvals loaded', 'Local data'],
    ['activity', 'Activity log', 'No activity loaded', 'Local data'],
    ['usage', 'Usage', 'No monthly figures yet', 'Add month'],
    ['costs', 'Cost control', 'No monthly figures yet', 'Add month'],
    ['forecast', 'Forecast', 'No monthly figures yet', 'Add month'],
  ])('%s reads "%s" and starts empty with "%s"', (page, title, emptyTitle, firstButton) => {
    mountLocalData(page)
    expect(heading()).toHaveTextContent(title)
    expect(screen.getByRole('region', { name: title })).toHaveClass('publishing-workspace', 'ops')
    const empty = document.querySelector('.ops-empty') as HTMLElement
    expect(within(empty).getByText(emptyTitle).tagName).toBe('STRONG')
    expect(
      within(empty)
        .getAllByRole('button')
        .map((button) => button.textContent),
    ).toEqual([firstButton, 'Preview example'])
    const monthly = ['usage', 'costs', 'forecast'].includes(page)
    expect(screen.queryByRole('button', { name: 'Add month', expanded: false }) !== null).toBe(monthly)
  })

  it('fills the guard slot while it lives and empties it when it goes', () => {
    const mounted = mountLocalData('staff')
    expect(mounted.slot.filled()).toBe(true)
    mounted.unmount()
    expect(mounted.slot.filled()).toBe(false)
  })

  it('opens and closes the Local data panel from its button, Escape and the close button, and gives the focus back', () => {
    mountLocalData('usage')
    const button = screen.getByRole('button', { name: 'Local data', expanded: false })
    button.focus()
    fireEvent.click(button)
    expect(button).toHaveAttribute('aria-expanded', 'true')
    expect(screen.getByRole('complementary', { name: 'Local data' })).toHaveFocus()
    fireEvent.click(button)
    expect(screen.queryByRole('complementary')).toBeNull()
    expect(button).toHaveFocus()
    fireEvent.click(button)
    fireEvent.keyDown(window, { key: 'Escape' })
    expect(screen.queryByRole('complementary')).toBeNull()
    fireEvent.click(button)
    fireEvent.click(within(panel()).getByRole('button', { name: 'Close panel' }))
    expect(screen.queryByRole('complementary')).toBeNull()
  })

  it('toggles the month form from "Add month" and switches an edited month to a new one', () => {
    localStorage.setItem(storageKey('group', 'preview'), JSON.stringify({ months: [monthObject(lastMonth)] }))
    mountLocalData('costs')
    const add = screen.getByRole('button', { name: 'Add month', expanded: false })
    fireEvent.click(add)
    expect(screen.getByRole('complementary', { name: 'Add month' })).toBeInTheDocument()
    expect(add).toHaveAttribute('aria-expanded', 'true')
    fireEvent.click(add)
    expect(screen.queryByRole('complementary')).toBeNull()
    fireEvent.click(screen.getByRole('button', { name: 'Edit month' }))
    expect(screen.getByRole('complementary', { name: 'Edit month' })).toBeInTheDocument()
    fireEvent.click(add)
    expect(screen.getByRole('complementary', { name: 'Add month' })).toBeInTheDocument()
  })

  it('shows a reading failure of the device copy at the page top, across pages', () => {
    localStorage.setItem(storageKey('group', 'preview'), '{broken')
    const mounted = mountLocalData('usage')
    expect(screen.getByRole('alert')).toHaveTextContent('Could not read saved totals. Session data still works.')
    mounted.show('staff')
    expect(pageError()).toBe('Could not read saved totals. Session data still works.')
    openDataPanel()
    expect(within(panel()).getByRole('checkbox', { name: 'Save monthly figures on this device' })).not.toBeChecked()
  })
})

describe('the example', () => {
  it('shows the example rows with the chip, hides the month controls and returns to the data', () => {
    const mounted = mountLocalData('staff')
    fireEvent.click(screen.getByRole('button', { name: 'Preview example' }))
    expect(screen.getByRole('button', { name: 'Exit example' })).toHaveTextContent('Example data')
    expect(screen.getByRole('table', { name: 'Staff' }).querySelectorAll('tbody tr')).toHaveLength(5)
    expect(document.querySelector('.ops-empty')).toBeNull()
    mounted.show('costs')
    expect(screen.queryByRole('button', { name: 'Add month' })).toBeNull()
    expect(screen.queryByRole('button', { name: 'Edit month' })).toBeNull()
    const data = openDataPanel()
    expect(within(data).getByText('12 months · 15 work records')).toBeInTheDocument()
    const names = within(data)
      .getAllByRole('button')
      .map((button) => button.getAttribute('aria-label') ?? button.textContent)
    expect(names).toEqual(['Close panel', 'Exit example'])
    expect(within(data).getByText('Example figures are fictional. Exit to return to your data.')).toBeInTheDocument()
    expect(within(data).queryByRole('checkbox')).toBeNull()
    fireEvent.click(within(data).getByRole('button', { name: 'Exit example' }))
    expect(screen.queryByRole('complementary')).toBeNull()
    expect(screen.getByText('No monthly figures yet', shownText)).toBeInTheDocument()
  })

  it.each([
    ['staff', 'Preview example'],
    ['usage', 'Preview example'],
    ['forecast', 'Preview example'],
  ])('on an empty %s page, hands the focus between "Preview example" and "Exit example"', (page, back) => {
    mountLocalData(page)
    const preview = screen.getByRole('button', { name: 'Preview example' })
    preview.focus()
    fireEvent.click(preview)
    expect(screen.getByRole('button', { name: 'Exit example' })).toHaveFocus()
    fireEvent.click(screen.getByRole('button', { name: 'Exit example' }))
    expect(screen.getByRole('button', { name: back })).toHaveFocus()
  })

  it('gives the focus to "Local data" when "Exit example" leaves a page with data, ', () => {
    localStorage.setItem(storageKey('group', 'preview'), JSON.stringify({ months: [monthObject(lastMonth)] }))
    mountLocalData('costs')
    const source = screen.getByRole('button', { name: 'Local data' })
    source.focus()
    fireEvent.click(source)
    fireEvent.click(within(panel()).getByRole('button', { name: 'Preview example' }))
    expect(source).toHaveFocus()
    const exit = screen.getByRole('button', { name: 'Exit example' })
    exit.focus()
    fireEvent.click(exit)
    expect(source).toHaveFocus()
  })

  it('leaves the focus where the user put it when the example turns on', () => {
    mountLocalData('staff')
    const source = screen.getByRole('button', { name: 'Local data', expanded: false })
    source.focus()
    fireEvent.click(screen.getByRole('button', { name: 'Preview example' }))
    expect(screen.getByRole('button', { name: 'Exit example' })).toBeInTheDocument()
    expect(source).toHaveFocus()
  })

  it('asks before a dirty month form goes, and stays without the example when declined', () => {
    mountLocalData('usage')
    fireEvent.click(
      within(document.querySelector('.ops-empty') as HTMLElement).getByRole('button', { name: 'Add month' }),
    )
    fireEvent.change(screen.getByRole('spinbutton', { name: 'Database reads' }), { target: { value: '5' } })
    confirm().mockReturnValueOnce(false)
    fireEvent.click(screen.getByRole('button', { name: 'Preview example' }))
    expect(confirm()).toHaveBeenCalledWith('Discard unsaved monthly figures?')
    expect(screen.getByRole('complementary', { name: 'Add month' })).toBeInTheDocument()
    expect(screen.getByRole('spinbutton', { name: 'Database reads' })).toHaveValue(5)
    expect(screen.queryByText('Example data')).toBeNull()
  })
})

describe('opening a workspace file', () => {
  it('asks before loading, then shows the records and closes the panel', async () => {
    mountLocalData('staff')
    const data = openDataPanel()
    expect(within(data).getByText('0 months · 0 work records')).toBeInTheDocument()
    expect(
      within(data).getByText(
        'Open a workspace file from this device. Staff and work records stay in memory until sign-out.',
      ),
    ).toBeInTheDocument()
    const input = data.querySelector('input[type="file"]') as HTMLInputElement
    expect(input).toHaveAttribute('accept', '.json,application/json')
    expect(input.hidden).toBe(true)
    const click = vi.spyOn(input, 'click').mockImplementation(() => {})
    fireEvent.click(within(data).getByRole('button', { name: 'Open JSON file' }))
    expect(click).toHaveBeenCalledTimes(1)

    await chooseFile(
      workspaceFile({ months: [monthObject(lastMonth)], staff: [staffRow, { ...staffRow, name: 'Sipho N.' }] }),
    )
    expect(input.value).toBe('')
    expect(
      within(data).getByText('Replace this workspace’s session data with 1 months and 2 work records?'),
    ).toBeInTheDocument()
    // Nothing is loaded before the answer.
    expect(screen.getByText('No staff loaded', shownText)).toBeInTheDocument()
    fireEvent.click(within(data).getByRole('button', { name: 'Load file' }))
    expect(screen.queryByRole('complementary')).toBeNull()
    const rows = screen.getByRole('table', { name: 'Staff' }).querySelectorAll('tbody tr')
    expect(rows).toHaveLength(2)
    expect(rows[0]).toHaveTextContent('TMThandi Mokoena')
  })

  it.each([
    [
      'a file for another workspace',
      workspaceFile({ staff: [staffRow] }, 'zelvo'),
      'Choose a file for this workspace (group).',
    ],
    ['a file that is not JSON', '<html>', 'Choose a valid JSON file.'],
    ['a file with no rows', workspaceFile({}), 'The file contains no rows.'],
    [
      'a bad status',
      workspaceFile({ staff: [{ ...staffRow, status: 'Busy' }] }),
      'Check staff row 1 · Status in your local data.',
    ],
  ])('reports %s under the button and leaves the data as it was', async (_case, text, message) => {
    mountLocalData('staff')
    await loadFile(workspaceFile({ staff: [staffRow] }))
    openDataPanel()
    await chooseFile(text)
    expect(within(panel()).getByRole('alert')).toHaveTextContent(message)
    expect(screen.getByRole('table', { name: 'Staff' }).querySelectorAll('tbody tr')).toHaveLength(1)
  })

  it.each([
    ['a lone 0xE9 byte (Latin-1 é)', [0xe9]],
    ['an overlong form of "/"', [0xc0, 0xaf]],
    ['a surrogate half encoded in UTF-8', [0xed, 0xa0, 0x80]],
    ['a sequence cut short', [0xe2, 0x82]],
  ])('refuses a file with %s in a name, and keeps the data as it was', async (_case, bytes) => {
    mountLocalData('staff')
    await loadFile(workspaceFile({ staff: [staffRow] }))
    openDataPanel()
    const [before, after] = workspaceFile({ staff: [{ ...staffRow, name: 'René|' }] }).split('René|')
    const encoder = new TextEncoder()
    const file = new File([encoder.encode(before + 'Ren'), new Uint8Array(bytes), encoder.encode(after)], 'latin.json')
    await chooseFile(file)
    expect(within(panel()).getByRole('alert')).toHaveTextContent('Choose a valid JSON file.')
    expect(within(panel()).queryByRole('button', { name: 'Load file' })).toBeNull()
    const rows = screen.getByRole('table', { name: 'Staff' }).querySelectorAll('tbody tr')
    expect(rows).toHaveLength(1)
    expect(rows[0]).toHaveTextContent('Thandi Mokoena')
  })

  it('reads a UTF-8 file that starts with a byte order mark, names outside ASCII included', async () => {
    mountLocalData('staff')
    openDataPanel()
    const text = workspaceFile({ staff: [{ ...staffRow, name: 'René Müller 😀' }] })
    await chooseFile(new File([new Uint8Array([0xef, 0xbb, 0xbf]), new TextEncoder().encode(text)], 'bom.json'))
    expect(within(panel()).queryByRole('alert')).toBeNull()
    fireEvent.click(within(panel()).getByRole('button', { name: 'Load file' }))
    const rows = screen.getByRole('table', { name: 'Staff' }).querySelectorAll('tbody tr')
    expect(rows).toHaveLength(1)
    expect(rows[0]).toHaveTextContent('René Müller 😀')
  })

  it('refuses a file over 2,097,152 bytes before reading it, and reads one of exactly that size', async () => {
    mountLocalData('staff')
    openDataPanel()
    const large = new File(['x'], 'large.json')
    Object.defineProperty(large, 'size', { value: 2_097_153 })
    const read = vi.spyOn(large, 'arrayBuffer')
    await chooseFile(large)
    expect(read).not.toHaveBeenCalled()
    expect(within(panel()).getByRole('alert')).toHaveTextContent('Choose a JSON file of 2 MB or less.')

    const body = workspaceFile({ staff: [staffRow] })
    const exact = new File([body + ' '.repeat(2_097_152 - body.length)], 'exact.json')
    expect(exact.size).toBe(2_097_152)
    await chooseFile(exact)
    expect(within(panel()).queryByRole('alert')).toBeNull()
    expect(
      within(panel()).getByText('Replace this workspace’s session data with 0 months and 1 work records?'),
    ).toBeInTheDocument()
  })

  it('shows its own text when the file cannot be read at all', async () => {
    mountLocalData('staff')
    openDataPanel()
    const broken = new File(['{}'], 'broken.json')
    vi.spyOn(broken, 'arrayBuffer').mockRejectedValue(
      new DOMException('The requested file could not be read', 'NotReadableError'),
    )
    await chooseFile(broken)
    expect(within(panel()).getByRole('alert')).toHaveTextContent('Could not open the file.')
  })

  it('makes the button unavailable while reading and drops an answer that comes after the panel closed', async () => {
    mountLocalData('staff')
    openDataPanel()
    let finish: (bytes: ArrayBuffer) => void = () => {}
    const slow = new File(['{}'], 'slow.json')
    vi.spyOn(slow, 'arrayBuffer').mockReturnValue(new Promise((resolve) => (finish = resolve)))
    await chooseFile(slow)
    const button = within(panel()).getByRole('button', { name: 'Reading file…' })
    // Unavailable, yet focusable: a second press opens no chooser.
    expect(button).toHaveAttribute('aria-disabled', 'true')
    expect(button).toBeEnabled()
    const chooser = vi.spyOn(panel().querySelector<HTMLInputElement>('input[type="file"]')!, 'click')
    fireEvent.click(button)
    expect(chooser).not.toHaveBeenCalled()
    fireEvent.click(screen.getByRole('button', { name: 'Close panel' }))
    await act(async () => finish(new TextEncoder().encode(workspaceFile({ staff: [staffRow] })).buffer))
    openDataPanel()
    expect(within(panel()).getByRole('button', { name: 'Open JSON file' })).not.toHaveAttribute('aria-disabled')
    expect(within(panel()).queryByRole('button', { name: 'Load file' })).toBeNull()
    expect(screen.getByText('No staff loaded', shownText)).toBeInTheDocument()
  })

  it('keeps the previous data on Cancel and reads the same file again after a failure', async () => {
    mountLocalData('staff')
    await loadFile(workspaceFile({ staff: [staffRow] }))
    openDataPanel()
    await chooseFile(workspaceFile({ staff: [staffRow, staffRow, staffRow] }))
    fireEvent.click(within(panel()).getByRole('button', { name: 'Cancel' }))
    expect(within(panel()).queryByRole('button', { name: 'Load file' })).toBeNull()
    expect(screen.getByRole('table', { name: 'Staff' }).querySelectorAll('tbody tr')).toHaveLength(1)
    const same = new File([workspaceFile({ staff: [{ ...staffRow, status: 'busy' }] })], 'same.json')
    await chooseFile(same)
    await chooseFile(same)
    expect(within(panel()).getByRole('alert')).toHaveTextContent('Check staff row 1 · Status in your local data.')
  })

  it('drops a pending file when another reading fails', async () => {
    mountLocalData('staff')
    openDataPanel()
    await chooseFile(workspaceFile({ staff: [staffRow] }))
    await chooseFile('nope')
    expect(within(panel()).queryByRole('button', { name: 'Load file' })).toBeNull()
    expect(within(panel()).getByRole('alert')).toHaveTextContent('Choose a valid JSON file.')
  })

  it('mentions the saved totals while the device copy is on, and replaces them on "Load file"', async () => {
    const key = storageKey('group', 'preview')
    mountLocalData('usage')
    openDataPanel()
    fireEvent.click(within(panel()).getByRole('checkbox', { name: 'Save monthly figures on this device' }))
    expect(localStorage.getItem(key)).toBe('{"months":[]}')
    await chooseFile(workspaceFile({ months: [monthObject(lastMonth, { reads: 7 })], budget: 10, staff: [staffRow] }))
    expect(
      within(panel()).getByText(
        'Replace this workspace’s saved totals and session data with 1 months and 1 work records?',
      ),
    ).toBeInTheDocument()
    fireEvent.click(within(panel()).getByRole('button', { name: 'Load file' }))
    const stored = JSON.parse(localStorage.getItem(key) ?? '{}')
    expect(stored.budget).toBe(10)
    expect(stored.months[0].reads).toBe(7)
    expect(stored.staff).toBeUndefined()
  })

  it('keeps the question open and shows the store error when the device write fails', async () => {
    mountLocalData('staff')
    openDataPanel()
    fireEvent.click(within(panel()).getByRole('checkbox', { name: 'Save monthly figures on this device' }))
    await chooseFile(workspaceFile({ staff: [staffRow] }))
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError')
    })
    fireEvent.click(within(panel()).getByRole('button', { name: 'Load file' }))
    expect(pageError()).toBe('Device storage unavailable. Your previous data is unchanged.')
    expect(within(panel()).getByRole('button', { name: 'Load file' })).toBeInTheDocument()
    expect(screen.getByText('No staff loaded', shownText)).toBeInTheDocument()
  })

  it('shows the file texts as text, never as markup', async () => {
    mountLocalData('staff')
    await loadFile(workspaceFile({ staff: [{ ...staffRow, name: '<img src=x onerror="window.hacked=1">' }] }))
    expect(document.querySelector('tbody img')).toBeNull()
    expect(screen.getByRole('table', { name: 'Staff' })).toHaveTextContent('<img src=x onerror="window.hacked=1">')
  })
})

describe('the rest of the Local data panel', () => {
  it('fills the JSON example on its first opening and keeps it', async () => {
    mountLocalData('staff')
    const data = openDataPanel()
    const summary = data.querySelector('summary') as HTMLElement
    const area = within(data).getByRole('textbox', { name: 'Example JSON' }) as HTMLTextAreaElement
    expect(area.value).toBe('')
    expect(summary).toHaveTextContent('JSON example+')
    // The details element reports its toggle a task later.
    fireEvent.click(summary)
    await settle()
    expect(summary).toHaveTextContent('JSON example−')
    expect(JSON.parse(area.value).workspace).toBe('group')
    expect(area).toHaveAttribute('readonly')
    expect(area).toHaveAttribute('rows', '9')
    const first = area.value
    fireEvent.click(summary)
    await settle()
    expect(summary).toHaveTextContent('JSON example+')
    fireEvent.click(summary)
    await settle()
    expect(area.value).toBe(first)
    expect(
      within(data).getByText('Copy the format and replace the examples. Omit unused sections. Amounts are in ZAR.'),
    ).toBeInTheDocument()
  })

  it('switches the device copy on and off', () => {
    const key = storageKey('group', 'preview')
    mountLocalData('staff')
    openDataPanel()
    const box = () => within(panel()).getByRole('checkbox', { name: 'Save monthly figures on this device' })
    expect(
      within(panel()).getByText(
        'Only totals and budget are saved for this account and workspace. Turn off to remove the saved copy.',
      ),
    ).toBeInTheDocument()
    fireEvent.click(box())
    expect(box()).toBeChecked()
    expect(localStorage.getItem(key)).toBe('{"months":[]}')
    fireEvent.click(box())
    expect(box()).not.toBeChecked()
    expect(localStorage.getItem(key)).toBeNull()
  })

  it('leaves the switch off and reports it when the device cannot be written', () => {
    mountLocalData('staff')
    openDataPanel()
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('blocked', 'SecurityError')
    })
    fireEvent.click(within(panel()).getByRole('checkbox', { name: 'Save monthly figures on this device' }))
    expect(within(panel()).getByRole('checkbox', { name: 'Save monthly figures on this device' })).not.toBeChecked()
    expect(pageError()).toBe('Device storage unavailable. Your previous data is unchanged.')
  })

  it('clears the data and the saved copy after its question', async () => {
    const key = storageKey('group', 'preview')
    mountLocalData('staff')
    openDataPanel()
    expect(within(panel()).queryByRole('button', { name: 'Clear local data' })).toBeNull()
    fireEvent.click(within(panel()).getByRole('checkbox', { name: 'Save monthly figures on this device' }))
    await loadFile(workspaceFile({ months: [monthObject(lastMonth)], staff: [staffRow] }))
    openDataPanel()
    await chooseFile(workspaceFile({ staff: [staffRow, staffRow] }))
    fireEvent.click(within(panel()).getByRole('button', { name: 'Clear local data' }))
    // The pending file goes with the question.
    expect(within(panel()).queryByRole('button', { name: 'Load file' })).toBeNull()
    expect(within(panel()).getByText('Remove this workspace’s local data, including saved totals?')).toBeInTheDocument()
    fireEvent.click(within(panel()).getByRole('button', { name: 'Cancel' }))
    expect(within(panel()).queryByText('Remove this workspace’s local data, including saved totals?')).toBeNull()
    fireEvent.click(within(panel()).getByRole('button', { name: 'Clear local data' }))
    fireEvent.click(within(panel()).getByRole('button', { name: 'Remove data' }))
    expect(screen.queryByRole('complementary')).toBeNull()
    expect(screen.getByText('No staff loaded', shownText)).toBeInTheDocument()
    expect(localStorage.getItem(key)).toBeNull()
    openDataPanel()
    expect(within(panel()).getByRole('checkbox', { name: 'Save monthly figures on this device' })).not.toBeChecked()
    expect(within(panel()).getByText('0 months · 0 work records')).toBeInTheDocument()
  })

  it('closes an open removal question when a new reading starts', async () => {
    mountLocalData('staff')
    await loadFile(workspaceFile({ staff: [staffRow] }))
    openDataPanel()
    fireEvent.click(within(panel()).getByRole('button', { name: 'Clear local data' }))
    await chooseFile('x')
    expect(within(panel()).queryByRole('button', { name: 'Remove data' })).toBeNull()
  })
})

describe('the session store behind the pages', () => {
  it('keeps data, switch and example across page changes and apart per workspace', async () => {
    const mounted = mountLocalData('staff')
    await loadFile(workspaceFile({ staff: [staffRow], months: [monthObject(lastMonth), monthObject(monthsAgo(2))] }))
    mounted.show('usage')
    expect(screen.getByRole('combobox', { name: 'Reporting month' })).toBeInTheDocument()
    mounted.show('staff', 'zelvo')
    expect(screen.getByText('No staff loaded', shownText)).toBeInTheDocument()
    mounted.show('staff', 'group')
    expect(screen.getByRole('table', { name: 'Staff' }).querySelectorAll('tbody tr')).toHaveLength(1)
    // A later session of the same uid starts without the work records.
    mountLocalData('staff', { actor: freshActor() })
    await settle()
    expect(screen.getAllByText('No staff loaded', shownText)).toHaveLength(1)
  })
})

describe('the keyboard focus and the live line', () => {
  // The console keeps the focus of controls the page takes away; the page names their successors.
  let stopKeeping = () => {}
  beforeAll(() => {
    stopKeeping = keepFocus()
  })
  afterAll(() => stopKeeping())

  /** Presses the button as the keyboard does: it holds the focus, then it is activated. */
  const press = async (button: HTMLElement) => {
    button.focus()
    fireEvent.click(button)
    // The keeper acts in the microtask after the page changed.
    await act(async () => {})
  }
  const inPanel = (name: string) => within(panel()).getByRole('button', { name })
  const topAddMonth = () => document.querySelector<HTMLElement>('.publishing-top [aria-label="Add month"]')
  const emptyButton = (name: string) =>
    within(document.querySelector('.ops-empty') as HTMLElement).getByRole('button', { name })
  const description = (element: Element) =>
    document.getElementById(element.getAttribute('aria-describedby') ?? '')?.textContent

  it('hands the file question the focus and gives it back to "Open JSON file" on Cancel', async () => {
    mountLocalData('staff')
    openDataPanel()
    inPanel('Open JSON file').focus()
    await chooseFile(workspaceFile({ staff: [staffRow], months: [monthObject(lastMonth)] }))
    expect(inPanel('Load file')).toHaveFocus()
    expect(description(inPanel('Load file'))).toBe(
      'Replace this workspace’s session data with 1 months and 1 work records?',
    )
    await press(inPanel('Cancel'))
    expect(inPanel('Open JSON file')).toHaveFocus()
  })

  it('leaves the focus on the page top\'s "Local data" when a file loaded from the empty state', async () => {
    mountLocalData('staff')
    await press(emptyButton('Local data'))
    await chooseFile(workspaceFile({ staff: [staffRow] }))
    await press(inPanel('Load file'))
    expect(screen.queryByRole('complementary')).toBeNull()
    expect(screen.getByRole('button', { name: 'Local data', expanded: false })).toHaveFocus()
  })

  it('hands the clearing question the focus, and gives it back to "Clear local data" on Cancel', async () => {
    mountLocalData('staff')
    await loadFile(workspaceFile({ staff: [staffRow] }))
    openDataPanel()
    await press(inPanel('Clear local data'))
    expect(inPanel('Remove data')).toHaveFocus()
    expect(description(inPanel('Remove data'))).toBe('Remove this workspace’s local data, including saved totals?')
    await press(inPanel('Cancel'))
    expect(inPanel('Clear local data')).toHaveFocus()
  })

  it('gives the focus of the removed month\'s question back to "Remove", and "Edit month" to the empty state', async () => {
    seedDeviceCopy([monthObject(lastMonth)])
    mountLocalData('usage')
    await press(screen.getByRole('button', { name: 'Edit month' }))
    await press(inPanel('Remove'))
    expect(inPanel('Confirm removal')).toHaveFocus()
    await press(inPanel('Cancel'))
    expect(inPanel('Remove')).toHaveFocus()
    await press(inPanel('Remove'))
    await press(inPanel('Confirm removal'))
    expect(screen.queryByRole('complementary')).toBeNull()
    expect(emptyButton('Add month')).toHaveFocus()
  })

  it('gives the focus to the page top\'s "Add month" once the first month is saved from the empty state', async () => {
    mountLocalData('costs')
    await press(emptyButton('Add month'))
    fireEvent.click(inPanel('Fill unused fields with zero'))
    await press(inPanel('Save month'))
    expect(screen.queryByRole('complementary')).toBeNull()
    expect(document.querySelector('.ops-empty')).toBeNull()
    expect(topAddMonth()).toHaveFocus()
  })

  it('gives the focus to the emptied search box on "Clear filters"', async () => {
    mountLocalData('staff')
    await loadFile(workspaceFile({ staff: [staffRow] }))
    fireEvent.change(screen.getByRole('searchbox', { name: 'Search staff' }), { target: { value: 'nobody' } })
    await press(screen.getByRole('button', { name: 'Clear filters' }))
    expect(screen.getByRole('searchbox', { name: 'Search staff' })).toHaveFocus()
  })

  it('says the empty state and the count through one line that stays while the body is made anew', async () => {
    mountLocalData('staff')
    const line = document.querySelector('.ops-said') as HTMLElement
    expect(line).toHaveAttribute('role', 'status')
    expect(line).toHaveTextContent(/^No staff loaded$/)
    fireEvent.click(emptyButton('Preview example'))
    expect(document.querySelector('.ops-said')).toBe(line)
    expect(line).toHaveTextContent(/^5 records$/)
    fireEvent.click(screen.getByRole('button', { name: 'Exit example' }))
    expect(line).toHaveTextContent(/^No staff loaded$/)
    await loadFile(workspaceFile({ staff: [staffRow] }))
    expect(document.querySelector('.ops-said')).toBe(line)
    expect(line).toHaveTextContent(/^1 record$/)
    openDataPanel()
    fireEvent.click(inPanel('Clear local data'))
    fireEvent.click(inPanel('Remove data'))
    expect(line).toHaveTextContent(/^No staff loaded$/)
  })

  it('says "No monthly figures yet" once the only month goes, and nothing while months show', async () => {
    seedDeviceCopy([monthObject(lastMonth)])
    mountLocalData('usage')
    const line = document.querySelector('.ops-said') as HTMLElement
    expect(line).toHaveTextContent(/^$/)
    fireEvent.click(screen.getByRole('button', { name: 'Edit month' }))
    fireEvent.click(inPanel('Remove'))
    fireEvent.click(inPanel('Confirm removal'))
    expect(document.querySelector('.ops-said')).toBe(line)
    expect(line).toHaveTextContent(/^No monthly figures yet$/)
  })
})
