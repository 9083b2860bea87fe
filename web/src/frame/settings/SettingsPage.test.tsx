import { act, fireEvent, render, screen, within } from '@testing-library/react'
import { describe, expect, it, vi } from 'vitest'
import type { SettingsPageProps } from '../desk/settingsArea'
import type { Actor } from '../navigation'
import { ApiError, type StaffApi } from '../service'
import { SettingsPage } from './SettingsPage'

const previewLike: Actor = { uid: 'preview', inbox: 'support', scopes: { group: { inbox: 'support' }, zelvo: {} } }

function sessionApi() {
  const api = { json: () => Promise.resolve({ uid: 'preview' }), forDesk: () => api } as unknown as StaffApi
  return { api }
}

function show(
  overrides: Partial<SettingsPageProps> = {},
  actor: Actor = previewLike,
  client: { api: StaffApi } = sessionApi(),
) {
  const { api } = client
  const props: SettingsPageProps = {
    session: { actor, identity: { id: actor.uid, email: 'preview@example.com' }, api },
    theme: 'system',
    setTheme: vi.fn(),
    collapsed: false,
    toggle: vi.fn(),
    signOut: vi.fn(),
    back: vi.fn(),
    railHidden: false,
    includeGroup: false,
    setIncludeGroup: vi.fn(),
    choice: { workspace: 'group', hidden: [], guard: vi.fn(), allowLeave: vi.fn(() => true), saved: vi.fn() },
    ...overrides,
  }
  const view = render(<SettingsPage {...props} />)
  return { ...view, props }
}

const rail = () => screen.getByRole('navigation', { name: 'Settings sections' })
const railRow = (name: string) => within(rail()).getByRole('button', { name })
const heading = () => screen.getByRole('heading', { level: 1 })

describe('SettingsPage', () => {
  it.each([
    [undefined, 'Account'],
    ['sections', 'Sections'],
    ['appearance', 'Appearance'],
    ['no-such-item', 'Account'],
    ['publishing', 'Account'],
  ])('starting with %s shows %s', (start, label) => {
    show({ start })
    expect(heading()).toHaveTextContent(label)
    expect(railRow(label)).toHaveAttribute('aria-current', 'page')
  })

  it('lists the two groups, marks planned items and leaves out Publishing without a top-level editorial role', () => {
    show()
    const groups = within(rail()).getAllByRole('group')
    expect(groups.map((group) => group.getAttribute('aria-label'))).toEqual(['Qel Account', 'Qel One'])
    expect(
      within(groups[1])
        .getAllByRole('button')
        .map((row) => row.textContent),
    ).toEqual(['Sections', 'Appearance', 'Notifications', 'Connection'])
    expect(railRow('Profile')).toHaveAttribute('data-planned', 'true')
    expect(railRow('Profile')).toHaveAttribute('title', 'Not available yet')
    expect(railRow('Account')).not.toHaveAttribute('data-planned')
  })

  it('lists Publishing for an actor whose own role is editorial, even without it in the workspace scope', () => {
    show({ start: 'publishing' }, { uid: 'e', editorial: 'editor', scopes: { group: {} } })
    expect(heading()).toHaveTextContent('Publishing')
    expect(screen.getByRole('switch', { name: 'Include Qel Group' })).not.toBeChecked()
  })

  it('switches items only when the guard allows, and not at all for the active one', () => {
    const allowLeave = vi.fn(() => false)
    const { props } = show({ choice: { ...baseChoice(), allowLeave } })
    fireEvent.click(railRow('Account'))
    expect(allowLeave).not.toHaveBeenCalled()

    fireEvent.click(railRow('Appearance'))
    expect(allowLeave).toHaveBeenCalledTimes(1)
    expect(heading()).toHaveTextContent('Account')

    allowLeave.mockReturnValue(true)
    fireEvent.click(railRow('Appearance'))
    expect(heading()).toHaveTextContent('Appearance')
    expect(props.back).not.toHaveBeenCalled()
  })

  it('shows a planned item as its rows, each marked planned', () => {
    show({ start: 'security' })
    const group = screen.getByRole('heading', { level: 2, name: 'Not available yet' }).closest('section') as HTMLElement
    const rows = group.querySelectorAll('.console-setting-row')
    expect([...rows].map((row) => [row.textContent, row.getAttribute('data-planned')])).toEqual([
      ['Password', 'true'],
      ['Two-step sign-in', 'true'],
      ['Signed-in devices', 'true'],
    ])
  })

  it('goes back from the rail, and from the header only while the rail is hidden', () => {
    const { props, rerender } = show()
    expect(screen.getAllByRole('button', { name: 'Back to workspace' })).toHaveLength(1)
    fireEvent.click(screen.getByRole('button', { name: 'Back to workspace' }))
    expect(props.back).toHaveBeenCalledTimes(1)

    rerender(<SettingsPage {...props} railHidden />)
    expect(document.getElementById('console-sidebar')).toHaveAttribute('hidden')
    const header = screen.getByRole('main')
    fireEvent.click(within(header).getByRole('button', { name: 'Back to workspace' }))
    expect(props.back).toHaveBeenCalledTimes(2)
  })

  it('starts an item afresh when the user comes back to it', () => {
    show({ start: 'sections' })
    fireEvent.click(screen.getByLabelText('Orders', { selector: 'input' }))
    expect(screen.getByLabelText('Orders', { selector: 'input' })).not.toBeChecked()
    fireEvent.click(railRow('Account'))
    fireEvent.click(railRow('Sections'))
    expect(screen.getByLabelText('Orders', { selector: 'input' })).toBeChecked()
  })

  it('puts a focus that went with the page before on the heading of the shown item, and leaves one that stayed', () => {
    const { unmount } = show({ start: 'sections' })
    expect(screen.getByRole('heading', { level: 1, name: 'Sections' })).toHaveFocus()
    unmount()
    const outside = document.createElement('button')
    document.body.append(outside)
    outside.focus()
    show({ start: 'appearance' })
    expect(outside).toHaveFocus()
    outside.remove()
  })

  it('labels the main element by the item heading', () => {
    show({ start: 'appearance' })
    expect(screen.getByRole('main', { name: 'Appearance' })).toHaveAttribute('id', 'main-content')
  })
})

function baseChoice(): SettingsPageProps['choice'] {
  return { workspace: 'group', hidden: [], guard: vi.fn(), allowLeave: () => true, saved: vi.fn() }
}

describe('AccountSettings', () => {
  it.each([
    [previewLike, 'Qel Group', ['No access', 'No Access', 'Support']],
    [
      { uid: 'p', scopes: { group: { manager: true, editorial: 'publisher', inbox: 'administrator' } } },
      'Qel Group',
      ['Allowed', 'Publisher', 'Administrator'],
    ],
  ] as [Actor, string, string[]][])('shows the scoped access of %j', (actor, name, values) => {
    show({}, actor)
    const group = screen.getByRole('heading', { level: 2, name: `Access in ${name}` }).closest('section') as HTMLElement
    expect([...group.querySelectorAll('.console-setting-value')].map((value) => value.textContent)).toEqual(values)
  })

  it('reads the access of the workspace being shown', () => {
    const actor: Actor = { uid: 'z', scopes: { group: {}, zelvo: { editorial: 'editor' } } }
    show({ choice: { ...baseChoice(), workspace: 'zelvo' } }, actor)
    const group = screen.getByRole('heading', { level: 2, name: 'Access in ZELVO' }).closest('section') as HTMLElement
    expect(within(group).getByText('Editor')).toBeInTheDocument()
  })

  it('shows the e-mail address and resets the preview through the guarded sign-out', () => {
    const { props } = show()
    expect(screen.getByText('preview@example.com')).toBeInTheDocument()
    fireEvent.click(screen.getByRole('button', { name: 'Reset preview' }))
    expect(props.signOut).toHaveBeenCalledTimes(1)
  })
})

describe('AppearanceSettings', () => {
  it('shows and changes the theme and the sidebar preference', () => {
    const { props } = show({ start: 'appearance', theme: 'dark', collapsed: true })
    const select = screen.getByRole('combobox', { name: 'Theme' }) as HTMLSelectElement
    expect(select.value).toBe('dark')
    expect([...select.options].map((option) => [option.value, option.text])).toEqual([
      ['system', 'System'],
      ['light', 'Light'],
      ['dark', 'Dark'],
    ])
    fireEvent.change(select, { target: { value: 'light' } })
    expect(props.setTheme).toHaveBeenCalledWith('light')

    const sidebar = screen.getByRole('switch', { name: 'Show workspace sidebar' })
    expect(sidebar).not.toBeChecked()
    fireEvent.click(sidebar)
    expect(props.toggle).toHaveBeenCalledTimes(1)
  })
})

describe('PublishingSettings', () => {
  it('reports the new state of the group destination', () => {
    const { props } = show({ start: 'publishing', includeGroup: true }, { uid: 'e', editorial: 'publisher' })
    const include = screen.getByRole('switch', { name: 'Include Qel Group' })
    expect(include).toBeChecked()
    fireEvent.click(include)
    expect(props.setIncludeGroup).toHaveBeenCalledWith(false)
  })
})

describe('ConnectionSettings', () => {
  function held() {
    const answers: { resolve: (v: unknown) => void; reject: (e: unknown) => void; signal?: AbortSignal }[] = []
    const json = vi.fn(
      (_path: string, options?: { signal?: AbortSignal }) =>
        new Promise((resolve, reject) => answers.push({ resolve, reject, signal: options?.signal })),
    )
    const api = { json, forDesk: vi.fn(() => api) } as unknown as StaffApi
    return { api, json, answers }
  }

  function showConnection() {
    const service = held()
    return { ...show({ start: 'connection' }, previewLike, service), ...service }
  }

  const status = () => screen.getByText('Connection status').closest('.console-setting-row') as HTMLElement

  it('checks the session through the session client, then reads Verified', async () => {
    const { json, answers, api } = showConnection()
    expect(json).toHaveBeenCalledWith('/staff/session', { signal: expect.any(AbortSignal) })
    expect(api.forDesk).not.toHaveBeenCalled()
    expect(within(status()).getByRole('status')).toHaveTextContent('Checking…')
    const check = screen.getByRole('button', { name: 'Check connection' })
    // Busy, it keeps the focus and refuses a second check.
    expect(check).toHaveAttribute('aria-disabled', 'true')
    check.focus()
    fireEvent.click(check)
    expect(json).toHaveBeenCalledTimes(1)
    await act(async () => answers.at(-1)?.resolve({ uid: 'preview' }))
    expect(within(status()).getByRole('status')).toHaveTextContent('Verified')
    expect(check).not.toHaveAttribute('aria-disabled')
    expect(check).toHaveFocus()
  })

  it('shows a failed check as an alert, and checks again from empty', async () => {
    const { answers, json } = showConnection()
    await act(async () => answers.at(-1)?.reject(new ApiError(401)))
    // Both regions stand from the start; each keeps its role, the failure in the alert.
    const [polite, alert] = [within(status()).getByRole('status'), within(status()).getByRole('alert')]
    expect(alert).toHaveTextContent('Your session expired. Sign in again.')
    expect(polite).toBeEmptyDOMElement()
    const calls = json.mock.calls.length
    fireEvent.click(screen.getByRole('button', { name: 'Check connection' }))
    expect(json.mock.calls.length).toBe(calls + 1)
    expect(within(status()).getByRole('alert')).toBe(alert)
    expect(alert).toBeEmptyDOMElement()
    expect(within(status()).getByRole('status')).toBe(polite)
    expect(polite).toHaveTextContent('Checking…')
    await act(async () => answers.at(-1)?.resolve({ uid: 'preview' }))
    expect(within(status()).getByRole('status')).toHaveTextContent('Verified')
  })

  it('cancels the check when the item goes away', () => {
    const { answers } = showConnection()
    const { signal } = answers.at(-1)!
    fireEvent.click(railRow('Account'))
    expect(signal?.aborted).toBe(true)
  })
})
