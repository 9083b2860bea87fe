import { act, render, screen } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { afterEach, describe, expect, it, vi } from 'vitest'
import { installFakeBridge, type FakeBridge } from '../../../test/desk/fakeBridge'
import { WindowBar, type WindowNavigation } from './WindowBar'

let bridge: FakeBridge | undefined

afterEach(() => {
  bridge?.remove()
  bridge = undefined
})

function navigation(overrides: Partial<WindowNavigation> = {}): WindowNavigation {
  return {
    current: { workspace: 'group', page: 'overview' },
    visit: vi.fn(() => true),
    canPrevious: false,
    canNext: true,
    previous: vi.fn(),
    next: vi.fn(),
    collapsed: false,
    toggle: vi.fn(),
    ...overrides,
  }
}

const settle = () => act(async () => new Promise((resolve) => setTimeout(resolve, 0)))
const windowCommands = () => bridge?.commands().filter((name) => name.startsWith('plugin:window|')) ?? []

describe('WindowBar outside the shell', () => {
  it('renders nothing without navigation', () => {
    const { container } = render(<WindowBar />)
    expect(container).toBeEmptyDOMElement()
  })

  it('shows navigation, label and drag region but no window controls', () => {
    render(<WindowBar navigation={navigation()} allowClose={() => true} />)
    expect(screen.getByRole('navigation', { name: 'Window navigation' })).toBeInTheDocument()
    expect(screen.getByText('Qel One · Offline preview')).toBeInTheDocument()
    const drag = document.querySelector('.console-window-drag')
    expect(drag).toHaveAttribute('data-qel-drag-region', 'true')
    expect(drag).toBeEmptyDOMElement()
    expect(screen.queryByRole('button', { name: /window$/ })).toBeNull()
  })
})

describe('WindowBar navigation', () => {
  it.each<[string, boolean, string, string]>([
    ['sidebar showing', false, 'Hide sidebar', 'true'],
    ['sidebar hidden', true, 'Show sidebar', 'false'],
  ])('the sidebar button with the %s', (_name, collapsed, label, expanded) => {
    render(<WindowBar navigation={navigation({ collapsed })} />)
    const button = screen.getByRole('button', { name: label })
    expect(button).toHaveAttribute('aria-controls', 'console-sidebar')
    expect(button).toHaveAttribute('aria-expanded', expanded)
  })

  it('runs toggle, previous and next, and makes the history buttons that cannot move unavailable', async () => {
    const nav = navigation({ canPrevious: false, canNext: true })
    render(
      <WindowBar navigation={nav}>
        <span data-testid="child" />
      </WindowBar>,
    )
    const user = userEvent.setup()
    const previous = screen.getByRole('button', { name: 'Previous view' })
    expect(previous).toHaveAttribute('aria-disabled', 'true')
    expect(previous).toHaveAttribute('title', 'Previous view')
    expect(screen.getByRole('button', { name: 'Next view' })).not.toHaveAttribute('aria-disabled')
    // Unavailable, it refuses the click and Enter but keeps the focus.
    await user.click(previous)
    previous.focus()
    await user.keyboard('{Enter}')
    expect(previous).toHaveFocus()
    await user.click(screen.getByRole('button', { name: 'Next view' }))
    await user.click(screen.getByRole('button', { name: 'Hide sidebar' }))
    expect(nav.next).toHaveBeenCalledTimes(1)
    expect(nav.toggle).toHaveBeenCalledTimes(1)
    expect(nav.previous).not.toHaveBeenCalled()
    // The desk's layer switch sits after the history buttons, inside the navigation.
    const region = screen.getByRole('navigation', { name: 'Window navigation' })
    expect(region.lastElementChild).toBe(screen.getByTestId('child'))
  })
})

describe('WindowBar inside the shell', () => {
  it('on the sign-in frame shows the bar with the controls and no navigation', async () => {
    bridge = installFakeBridge()
    render(<WindowBar />)
    await settle()
    const header = document.querySelector('header') as HTMLElement
    expect(header).toHaveClass('console-window-bar', 'console-window-sign-in')
    expect(screen.queryByRole('navigation')).toBeNull()
    expect(screen.getByRole('button', { name: 'Minimize window' })).toBeInTheDocument()
    // Without a guard the page does not listen to close requests: the host closes at once.
    expect(bridge.listeners().map((entry) => entry.event)).toEqual(['window://resized'])
  })

  it('reads the maximised state on mount and after each resize', async () => {
    bridge = installFakeBridge('main')
    bridge.maximized = true
    render(<WindowBar navigation={navigation()} />)
    await settle()
    expect(screen.getByRole('button', { name: 'Restore window' })).toHaveAttribute('title', 'Restore')
    bridge.maximized = false
    await bridge.emit('window://resized', { width: 800, height: 600 })
    expect(screen.getByRole('button', { name: 'Maximize window' })).toHaveAttribute('title', 'Maximize')
    expect(bridge.calls('plugin:window|is_maximized')).toEqual([
      { command: 'plugin:window|is_maximized', args: { label: 'main' } },
      { command: 'plugin:window|is_maximized', args: { label: 'main' } },
    ])
  })

  it('keeps the last state when a read fails', async () => {
    bridge = installFakeBridge()
    bridge.maximized = true
    render(<WindowBar navigation={navigation()} />)
    await settle()
    bridge.fail('plugin:window|is_maximized')
    await bridge.emit('window://resized', {})
    expect(screen.getByRole('button', { name: 'Restore window' })).toBeInTheDocument()
    expect(screen.getByRole('status')).toBeEmptyDOMElement()
  })

  it.each<[string, string, string]>([
    ['Minimize window', 'plugin:window|minimize', 'Minimize'],
    ['Maximize window', 'plugin:window|toggle_maximize', 'Maximize'],
    ['Close window', 'plugin:window|close', 'Close'],
  ])('%s sends %s with the window label', async (label, command, tooltip) => {
    bridge = installFakeBridge('console-7')
    render(<WindowBar navigation={navigation()} />)
    await settle()
    const button = screen.getByRole('button', { name: label })
    expect(button).toHaveAttribute('title', tooltip)
    await userEvent.setup().click(button)
    await settle()
    expect(bridge.calls(command)).toEqual([{ command, args: { label: 'console-7' } }])
  })

  it('shows "Window control unavailable" when a control fails, until the next control is used', async () => {
    bridge = installFakeBridge()
    render(<WindowBar navigation={navigation()} />)
    await settle()
    const user = userEvent.setup()
    bridge.fail('plugin:window|minimize')
    // The status is in the bar before the failure, so its new text is spoken.
    const status = screen.getByRole('status')
    expect(status).toBeEmptyDOMElement()
    await user.click(screen.getByRole('button', { name: 'Minimize window' }))
    await settle()
    expect(screen.getByRole('status')).toBe(status)
    expect(status).toHaveTextContent('Window control unavailable')
    // Held so the cleared text can be seen before the next answer.
    let release: () => void = () => undefined
    bridge.answer('plugin:window|toggle_maximize', () => new Promise<void>((resolve) => (release = resolve)))
    await user.click(screen.getByRole('button', { name: 'Maximize window' }))
    expect(status).toBeEmptyDOMElement()
    release()
    await settle()
    expect(status).toBeEmptyDOMElement()
  })

  it.each<[string, boolean, string[]]>([
    ['a guard that refuses keeps the window', false, []],
    ['a guard that allows destroys it', true, ['plugin:window|destroy']],
  ])('%s', async (_name, answer, destroyed) => {
    bridge = installFakeBridge()
    const allowClose = vi.fn(() => answer)
    render(<WindowBar navigation={navigation()} allowClose={allowClose} />)
    await settle()
    await bridge.emit('window://close-requested')
    expect(allowClose).toHaveBeenCalledTimes(1)
    expect(bridge.commands().filter((name) => name === 'plugin:window|destroy')).toEqual(destroyed)
  })

  it('asks the latest guard after a re-render', async () => {
    bridge = installFakeBridge()
    const first = vi.fn(() => true)
    const second = vi.fn(() => false)
    const view = render(<WindowBar navigation={navigation()} allowClose={first} />)
    await settle()
    view.rerender(<WindowBar navigation={navigation()} allowClose={second} />)
    await settle()
    await bridge.emit('window://close-requested')
    expect(first).not.toHaveBeenCalled()
    expect(second).toHaveBeenCalledTimes(1)
    expect(windowCommands()).not.toContain('plugin:window|destroy')
    expect(bridge.calls('plugin:event|listen')).toHaveLength(2)
  })

  it('listens with the window as target and stops both listeners on unmount', async () => {
    bridge = installFakeBridge()
    const view = render(<WindowBar navigation={navigation()} allowClose={() => true} />)
    await settle()
    const listens = bridge.calls('plugin:event|listen').map((call) => call.args)
    expect(listens).toEqual([
      { event: 'window://resized', target: { kind: 'Window', label: 'main' }, handler: expect.any(Number) },
      { event: 'window://close-requested', target: { kind: 'Window', label: 'main' }, handler: expect.any(Number) },
    ])
    const ids = bridge.listeners().map((entry) => entry.eventId)
    view.unmount()
    await settle()
    expect(bridge.listeners()).toEqual([])
    expect(bridge.liveCallbacks()).toBe(0)
    expect(
      bridge
        .calls('plugin:event|unlisten')
        .map((call) => call.args?.eventId)
        .sort(),
    ).toEqual(ids.sort())
  })

  it('stops listeners whose listening completes after the bar went away', async () => {
    bridge = installFakeBridge()
    bridge.holdListens()
    const view = render(<WindowBar navigation={navigation()} allowClose={() => true} />)
    await settle()
    view.unmount()
    expect(bridge.calls('plugin:event|unlisten')).toEqual([])
    await bridge.releaseListens()
    expect(bridge.calls('plugin:event|unlisten')).toHaveLength(2)
    expect(bridge.listeners()).toEqual([])
    expect(bridge.liveCallbacks()).toBe(0)
  })

  it('ignores a failed listen', async () => {
    bridge = installFakeBridge()
    bridge.fail('plugin:event|listen')
    const view = render(<WindowBar navigation={navigation()} allowClose={() => true} />)
    await settle()
    expect(bridge.liveCallbacks()).toBe(0)
    view.unmount()
    await settle()
    expect(bridge.calls('plugin:event|unlisten')).toEqual([])
  })
})
