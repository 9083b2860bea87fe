// The settings area inside the real desk: its guard against every way out, and
// its save reaching the sidebar.
import { act, fireEvent, render, screen, within } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { installFakeBridge, type FakeBridge } from '../../../test/desk/fakeBridge'
import { fakeModules, fakePages } from '../../../test/desk/fakePages'
import type { Appearance } from '../chrome'
import { ConsoleDesk } from '../desk/ConsoleDesk'
import { PreviewService, previewActor, previewIdentity } from '../service'

vi.mock('../desk/pageModules', () => fakeModules)

const question = 'Discard your section changes?'
let bridge: FakeBridge

function appearance(): Appearance {
  return { theme: 'system', setTheme: vi.fn(), collapsed: false, toggle: vi.fn() }
}

async function openChooser() {
  const api = new PreviewService()
  const json = vi.spyOn(api, 'json')
  render(
    <ConsoleDesk
      session={{ actor: previewActor, identity: previewIdentity, api }}
      appearance={appearance()}
      signOut={vi.fn()}
    />,
  )
  const user = userEvent.setup()
  await screen.findByText('overview')
  await user.click(screen.getByRole('button', { name: 'Choose sections' }))
  expect(screen.getByRole('heading', { level: 1 })).toHaveTextContent('Sections')
  // Let the window bar's listeners settle.
  await act(async () => new Promise((resolve) => setTimeout(resolve, 0)))
  return { user, json }
}

const sectionSwitch = (name: string) => screen.getByLabelText(name, { selector: 'input' })

async function dirtyChooser() {
  const opened = await openChooser()
  fireEvent.click(sectionSwitch('Website'))
  expect(sectionSwitch('Website')).not.toBeChecked()
  vi.mocked(window.confirm).mockClear()
  return opened
}

function declineThenAccept() {
  vi.mocked(window.confirm).mockReturnValueOnce(false)
}

const heading = () => screen.getByRole('heading', { level: 1 }).textContent

beforeEach(() => {
  fakePages.reset()
  bridge = installFakeBridge()
})
afterEach(() => bridge.remove())

describe('settings inside the desk', () => {
  it('asks before a rail switch; declining keeps the item and the draft', async () => {
    const { user } = await dirtyChooser()
    const rail = screen.getByRole('navigation', { name: 'Settings sections' })
    declineThenAccept()
    await user.click(within(rail).getByRole('button', { name: 'Appearance' }))
    expect(window.confirm).toHaveBeenCalledWith(question)
    expect(heading()).toBe('Sections')
    expect(sectionSwitch('Website')).not.toBeChecked()

    await user.click(within(rail).getByRole('button', { name: 'Appearance' }))
    expect(heading()).toBe('Appearance')
  })

  it.each([
    [
      '"Back to workspace"',
      async (user: ReturnType<typeof userEvent.setup>) =>
        user.click(screen.getByRole('button', { name: 'Back to workspace' })),
    ],
    [
      '"Previous view" in the window bar',
      async (user: ReturnType<typeof userEvent.setup>) =>
        user.click(screen.getByRole('button', { name: 'Previous view' })),
    ],
    [
      'a palette command',
      async (user: ReturnType<typeof userEvent.setup>) => {
        await user.keyboard('{Control>}k{/Control}')
        await user.click(screen.getByRole('button', { name: 'Open Overview' }))
        // The command runs once the closed palette has been drawn.
        await act(() => new Promise<void>((done) => requestAnimationFrame(() => setTimeout(done, 0))))
      },
    ],
  ])('asks before %s; declining keeps the draft, consenting leaves', async (_, leave) => {
    const { user } = await dirtyChooser()
    declineThenAccept()
    await leave(user)
    expect(window.confirm).toHaveBeenCalledWith(question)
    expect(heading()).toBe('Sections')
    expect(sectionSwitch('Website')).not.toBeChecked()

    await leave(user)
    expect(await screen.findByText('overview')).toBeInTheDocument()
  })

  it('asks before the window closes and destroys it only on consent', async () => {
    await dirtyChooser()
    declineThenAccept()
    await bridge.emit('window://close-requested')
    expect(window.confirm).toHaveBeenCalledWith(question)
    expect(bridge.commands()).not.toContain('plugin:window|destroy')
    expect(sectionSwitch('Website')).not.toBeChecked()

    await bridge.emit('window://close-requested')
    expect(bridge.commands()).toContain('plugin:window|destroy')
  })

  it('asks nothing while the draft is clean', async () => {
    const { user } = await openChooser()
    await user.click(screen.getByRole('button', { name: 'Back to workspace' }))
    expect(await screen.findByText('overview')).toBeInTheDocument()
    expect(window.confirm).not.toHaveBeenCalled()
  })

  it('a saved choice leaves the sidebar at once, and the chooser is clean again', async () => {
    const { user, json } = await openChooser()
    await user.click(sectionSwitch('Website'))
    await user.click(screen.getByRole('button', { name: 'Save' }))
    expect(await screen.findByText('Sections saved.')).toBeInTheDocument()
    expect(json).toHaveBeenCalledWith('/staff/sections', { body: { hidden: ['website'] } })
    expect(screen.getByRole('button', { name: 'Save' })).toHaveAttribute('aria-disabled', 'true')
    // Clean again, Save sends nothing more.
    await user.click(screen.getByRole('button', { name: 'Save' }))
    expect(json.mock.calls.filter(([path]) => path === '/staff/sections')).toHaveLength(1)

    await user.click(screen.getByRole('button', { name: 'Back to workspace' }))
    await screen.findByText('overview')
    expect(window.confirm).not.toHaveBeenCalled()
    const sidebar = screen.getByRole('navigation', { name: 'Management' })
    expect(within(sidebar).queryByRole('button', { name: /^Website/ })).toBeNull()
    expect(within(sidebar).getByRole('button', { name: /^Gallery/ })).toBeInTheDocument()
  })

  it('keeps the rail hidden across leaving and coming back', async () => {
    const { user } = await openChooser()
    await user.click(screen.getByRole('button', { name: 'Hide sidebar' }))
    expect(document.getElementById('console-sidebar')).toHaveAttribute('hidden')
    await user.click(within(screen.getByRole('main')).getByRole('button', { name: 'Back to workspace' }))
    await screen.findByText('overview')
    expect(document.getElementById('console-sidebar')).not.toHaveAttribute('hidden')

    await user.click(screen.getByRole('button', { name: 'Settings' }))
    expect(heading()).toBe('Account')
    expect(document.getElementById('console-sidebar')).toHaveAttribute('hidden')
  })
})
