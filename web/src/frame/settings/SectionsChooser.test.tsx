import { act, fireEvent, render, screen, within } from '@testing-library/react'
import { describe, expect, it, vi } from 'vitest'
import type { SectionsChoice } from '../desk/settingsArea'
import { ApiError, type StaffApi } from '../service'
import { SectionsChooser } from './SectionsChooser'

interface Pending {
  path: string
  options: unknown
  resolve: (value: unknown) => void
  reject: (reason: unknown) => void
}

// A client whose answers the test gives one by one; `forDesk` records the workspace it was asked for.
function heldApi() {
  const pending: Pending[] = []
  const desks: string[] = []
  const api: StaffApi = {
    json: <T,>(path: string, options?: unknown) =>
      new Promise<T>((resolve, reject) =>
        pending.push({ path, options, resolve: resolve as (v: unknown) => void, reject }),
      ),
    forDesk: (workspace: string) => {
      desks.push(workspace)
      return api
    },
  }
  const settle = async (how: (request: Pending) => void) => {
    const request = pending.shift()
    if (!request) throw new Error('no request in flight')
    await act(async () => how(request))
    return request
  }
  return {
    api,
    pending,
    desks,
    answer: (value: unknown) => settle((r) => r.resolve(value)),
    fail: (e: unknown) => settle((r) => r.reject(e)),
  }
}

function show(hidden: string[] = [], workspace: SectionsChoice['workspace'] = 'group') {
  const service = heldApi()
  const guard = vi.fn()
  const saved = vi.fn()
  const choice: SectionsChoice = { workspace, hidden, guard, allowLeave: () => true, saved }
  const view = render(<SectionsChooser api={service.api} choice={choice} />)
  const rerenderHidden = (next: string[]) =>
    view.rerender(<SectionsChooser api={service.api} choice={{ ...choice, hidden: next }} />)
  return { ...view, ...service, guard, saved, rerenderHidden }
}

// By label: far quicker than role queries over forty switches.
const toggle = (name: string) => screen.getByLabelText(name, { selector: 'input' })
const button = (name: string) => screen.getByRole('button', { name })
// Unavailable buttons keep the focus: they refuse activation instead of being disabled.
const unavailable = (name: string) => expect(button(name)).toHaveAttribute('aria-disabled', 'true')
const available = (name: string) => expect(button(name)).not.toHaveAttribute('aria-disabled')

describe('SectionsChooser', () => {
  it('offers every hideable section of both layers, but not Today or Overview', () => {
    show()
    expect(toggle('Orders')).toBeChecked()
    expect(toggle('Connection log')).toBeChecked()
    expect(screen.queryByRole('switch', { name: 'Today' })).toBeNull()
    expect(screen.queryByRole('switch', { name: 'Overview' })).toBeNull()
    expect(screen.getAllByRole('switch')).toHaveLength(41)
    expect(toggle('Teams')).toHaveAttribute('id', 'section-teams')
    expect(toggle('Teams')).toHaveAttribute('role', 'switch')
  })

  it('dims the sections that are not ready in the workspace', () => {
    show()
    const label = (id: string) => document.querySelector(`label[for="section-${id}"]`)
    expect(label('orders')).toHaveAttribute('data-planned', 'true')
    expect(label('support')).not.toHaveAttribute('data-planned')
  })

  it('names the workspace in its bar', () => {
    show([], 'pendrel')
    expect(
      screen.getByText('Choose what appears in your sidebar for Pendrel Works. Grey sections are not available yet.'),
    ).toBeInTheDocument()
  })

  it('offers Save only while the draft differs from the saved list', () => {
    const { pending } = show(['orders'])
    unavailable('Save')
    fireEvent.click(button('Save'))
    expect(pending).toHaveLength(0)
    fireEvent.click(toggle('Menu'))
    available('Save')
    fireEvent.click(toggle('Menu'))
    unavailable('Save')
    fireEvent.click(toggle('Orders'))
    expect(toggle('Orders')).toBeChecked()
    available('Save')
  })

  it('offers Show all only while the draft hides something, and empties it', () => {
    show()
    unavailable('Show all')
    fireEvent.click(toggle('Orders'))
    fireEvent.click(toggle('Website'))
    available('Show all')
    button('Show all').focus()
    fireEvent.click(button('Show all'))
    expect(toggle('Orders')).toBeChecked()
    expect(toggle('Website')).toBeChecked()
    unavailable('Show all')
    expect(button('Show all')).toHaveFocus()
  })

  it('saves the draft through the edited workspace, without a signal, and hands the stored list to the desk', async () => {
    const { pending, desks, answer, saved, rerenderHidden } = show(['orders'], 'zelvo')
    fireEvent.click(toggle('Website'))
    fireEvent.click(toggle('Orders'))
    fireEvent.click(toggle('Menu'))
    fireEvent.click(button('Save'))

    expect(desks).toEqual(['zelvo'])
    expect(pending.map((request) => [request.path, request.options])).toEqual([
      ['/staff/sections', { body: { hidden: ['website', 'menu'] } }],
    ])
    unavailable('Saving…')
    expect(toggle('Menu')).toBeDisabled()
    unavailable('Show all')
    // While busy, neither sends anything more nor touches the draft.
    fireEvent.click(button('Saving…'))
    fireEvent.click(button('Show all'))
    expect(pending).toHaveLength(1)

    await answer({ hidden: ['website', 'menu'] })
    expect(saved).toHaveBeenCalledExactlyOnceWith(['website', 'menu'])
    expect(screen.getByRole('status')).toHaveTextContent('Sections saved.')
    rerenderHidden(['website', 'menu'])
    unavailable('Save')
    expect(toggle('Menu')).toBeEnabled()
    expect(toggle('Menu')).not.toBeChecked()
  })

  it.each([
    ['a refusal', () => new ApiError(403), 'This Qel Account does not have permission for this operation.'],
    [
      'a lost connection',
      () => new TypeError('Failed to fetch'),
      'The connection did not complete. Check the service and try again.',
    ],
  ])('keeps the draft after %s and shows why', async (_, failure, text) => {
    const { fail, saved } = show()
    fireEvent.click(toggle('Orders'))
    fireEvent.click(button('Save'))
    await fail(failure())
    expect(screen.getByRole('alert')).toHaveTextContent(text)
    expect(saved).not.toHaveBeenCalled()
    expect(toggle('Orders')).not.toBeChecked()
    available('Save')
  })

  it.each([
    ['no list', {}],
    ['a text', { hidden: 'orders' }],
    ['unknown ids', { hidden: ['orders', '<img src=x>'] }],
  ])('treats an answer with %s as a failure and keeps the draft', async (_, body) => {
    const { answer, saved } = show()
    fireEvent.click(toggle('Orders'))
    fireEvent.click(button('Save'))
    await answer(body)
    expect(saved).not.toHaveBeenCalled()
    expect(screen.getByRole('alert')).toHaveTextContent(
      'The connection did not complete. Check the service and try again.',
    )
    expect(toggle('Orders')).not.toBeChecked()
    available('Save')
  })

  it('clears the feedback on the next edit', async () => {
    const { answer } = show()
    fireEvent.click(toggle('Orders'))
    fireEvent.click(button('Save'))
    await answer({ hidden: ['orders'] })
    expect(screen.getByText('Sections saved.')).toBeInTheDocument()
    fireEvent.click(toggle('Menu'))
    expect(screen.queryByText('Sections saved.')).toBeNull()
  })

  it('guards its draft: free while clean, a question while dirty, and the slot emptied when it goes away', () => {
    const { guard, unmount } = show()
    const registered = guard.mock.calls[0][0] as () => boolean
    expect(registered()).toBe(true)
    expect(window.confirm).not.toHaveBeenCalled()

    fireEvent.click(toggle('Orders'))
    vi.mocked(window.confirm).mockReturnValueOnce(false)
    expect(registered()).toBe(false)
    expect(window.confirm).toHaveBeenCalledWith('Discard your section changes?')
    vi.mocked(window.confirm).mockReturnValueOnce(true)
    expect(registered()).toBe(true)

    unmount()
    expect(guard).toHaveBeenLastCalledWith()
  })

  it('groups the rows under their group names within each layer', () => {
    show()
    const sales = screen.getByRole('heading', { level: 2, name: 'Sales' }).closest('section') as HTMLElement
    expect(
      within(sales)
        .getAllByRole('switch')
        .map((input) => input.id),
    ).toEqual(['section-orders', 'section-payments', 'section-clients', 'section-pipeline', 'section-promotions'])
  })
})
