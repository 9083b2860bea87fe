import { act, render, screen, within } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { beforeEach, describe, expect, it, vi } from 'vitest'
import { installFakeBridge } from '../../../test/desk/fakeBridge'
import { fakeModules, fakePages } from '../../../test/desk/fakePages'
import type { Appearance } from '../chrome'
import type { Actor } from '../navigation'
import type { Session, StaffApi } from '../service'
import { ConsoleBoundary } from './ConsoleBoundary'
import { ConsoleDesk } from './ConsoleDesk'

vi.mock('./pageModules', () => fakeModules)

const api: StaffApi = { json: vi.fn(), forDesk: () => api }
const staff: Actor = { uid: 'staff', scopes: { group: { inbox: 'support', editorial: 'editor' } } }
const session: Session = { actor: staff, identity: { id: 'staff', email: 'staff@example.com' }, api }

function mount(appearance: Partial<Appearance> = {}) {
  render(
    <ConsoleDesk
      session={session}
      appearance={{ theme: 'system', setTheme: vi.fn(), collapsed: false, toggle: vi.fn(), ...appearance }}
      signOut={vi.fn()}
    />,
  )
  return userEvent.setup()
}

const sidebarRow = (name: string) => screen.getByRole('button', { name: new RegExp(`^${name}`) })
const failure = () => screen.queryByRole('region', { name: 'This page could not be shown.' })

// React reports every fault a boundary catches; these tests make faults on purpose.
beforeEach(() => {
  fakePages.reset()
  vi.spyOn(console, 'error').mockImplementation(() => undefined)
})

async function brokenSupport() {
  const user = mount()
  await screen.findByText('overview')
  await user.click(sidebarRow('Support'))
  await screen.findByText(/^support/)
  await user.click(screen.getByRole('button', { name: 'Break page' }))
  await screen.findByRole('region', { name: 'This page could not be shown.' })
  return user
}

describe('a page that throws while rendering', () => {
  it('shows its message, the fault text and "Try again" in its own place, under the window bar and beside the sidebar', async () => {
    fakePages.failing.set('overview', new Error('Cannot read the totals.'))
    mount()
    const notice = await screen.findByRole('region', { name: 'This page could not be shown.' })
    expect(within(notice).getByRole('alert')).toHaveTextContent('This page could not be shown.')
    expect(within(notice).getByText('Cannot read the totals.')).toBeInTheDocument()
    expect(within(notice).getByRole('button', { name: 'Try again' })).toBeInTheDocument()
    expect(document.getElementById('main-content')).toContainElement(notice)
    expect(screen.getByRole('button', { name: 'Previous view' })).toBeInTheDocument()
    expect(sidebarRow('Support')).toBeInTheDocument()
  })

  it.each<[string, unknown]>([
    ['a text thrown as it is', 'not an error'],
    ['a message over several lines', new Error('first line\n    at render (page.tsx:1)')],
    ['an empty message', new Error('   ')],
    ['a message longer than a sentence or two', new Error('x'.repeat(201))],
    ['a message with control characters', new Error('bell\u0007')],
  ])('shows no fault text for %s', async (_name, thrown) => {
    fakePages.failing.set('overview', thrown)
    mount()
    const notice = await screen.findByRole('region', { name: 'This page could not be shown.' })
    expect(notice.querySelector('.console-failure-detail')).toBeNull()
  })

  it('the sidebar still leads to another section, which shows', async () => {
    const user = await brokenSupport()
    await user.click(sidebarRow('Overview'))
    expect(await screen.findByText('overview')).toBeInTheDocument()
    expect(failure()).toBeNull()
  })

  it('going back to the failed section mounts it afresh', async () => {
    const user = await brokenSupport()
    const mounts = fakePages.support.mounts
    await user.click(sidebarRow('Overview'))
    await screen.findByText('overview')
    await user.click(sidebarRow('Support'))
    expect(await screen.findByText(/^support/)).toBeInTheDocument()
    expect(fakePages.support.mounts).toBe(mounts + 1)
  })

  it('"Try again" mounts the page afresh and puts the focus on its first control', async () => {
    const user = await brokenSupport()
    const mounts = fakePages.support.mounts
    expect(screen.getByRole('button', { name: 'Try again' })).toHaveFocus()
    await user.click(screen.getByRole('button', { name: 'Try again' }))
    expect(await screen.findByText(/^support/)).toBeInTheDocument()
    expect(fakePages.support.mounts).toBe(mounts + 1)
    expect(failure()).toBeNull()
    expect(screen.getByRole('button', { name: 'Open demo-1' })).toHaveFocus()
  })

  it('a page that throws again after "Try again" shows the message again', async () => {
    fakePages.failing.set('overview', new Error('Still broken.'))
    const user = mount()
    await user.click(await screen.findByRole('button', { name: 'Try again' }))
    expect(await screen.findByText('Still broken.')).toBeInTheDocument()
    expect(fakePages.overview.mounts).toBe(0)
  })

  it("drops the page's guard: moves and the window's close are not held back by it", async () => {
    const bridge = installFakeBridge()
    try {
      const user = mount()
      await screen.findByText('overview')
      await user.click(sidebarRow('Support'))
      await screen.findByText(/^support/)
      // The page holds unsaved work and would refuse to be left.
      fakePages.guard.mockImplementation(() => false)
      await user.click(screen.getByRole('button', { name: 'Break page' }))
      await screen.findByRole('region', { name: 'This page could not be shown.' })

      await bridge.emit('window://close-requested')
      expect(bridge.commands()).toContain('plugin:window|destroy')
      await user.click(sidebarRow('Overview'))
      expect(await screen.findByText('overview')).toBeInTheDocument()
      expect(fakePages.guard).not.toHaveBeenCalled()
    } finally {
      bridge.remove()
    }
  })

  it('leaves the palette, the shortcuts and the sidebar toggle working', async () => {
    const toggle = vi.fn()
    fakePages.failing.set('overview', new Error('Broken.'))
    const user = mount({ toggle })
    await screen.findByRole('region', { name: 'This page could not be shown.' })
    await user.keyboard('{Control>}k{/Control}')
    const palette = await screen.findByRole('dialog', { name: 'Console commands' })
    await user.click(within(palette).getByRole('button', { name: 'Open Support' }))
    expect(await screen.findByText(/^support/)).toBeInTheDocument()
    await user.click(screen.getByRole('button', { name: 'Hide sidebar' }))
    expect(toggle).toHaveBeenCalledTimes(1)
  })

  it('keeps a page that did not fail mounted while its view changes', async () => {
    const user = mount()
    await screen.findByText('overview')
    await user.click(sidebarRow('Support'))
    await screen.findByText(/^support/)
    const mounts = fakePages.support.mounts
    await user.click(screen.getByRole('button', { name: 'Open demo-1' }))
    await expect.poll(() => fakePages.support.last().selected).toBe('demo-1')
    expect(screen.getByTestId('page')).toHaveTextContent('demo-1')
    expect(fakePages.support.mounts).toBe(mounts)
  })
})

describe('the console root', () => {
  function Throws(): never {
    throw new Error('The desk broke.')
  }

  it('catches what the desk throws and offers a reload, with the window bar of the sign-in frame', async () => {
    const bridge = installFakeBridge()
    try {
      const reload = vi.fn()
      const user = userEvent.setup()
      render(
        <ConsoleBoundary reload={reload}>
          <Throws />
        </ConsoleBoundary>,
      )
      const notice = screen.getByRole('region', { name: 'The console could not be shown.' })
      expect(within(notice).getByText('The desk broke.')).toBeInTheDocument()
      expect(within(notice).getByRole('button', { name: 'Reload' })).toHaveFocus()
      expect(screen.getByRole('button', { name: 'Close window' })).toBeInTheDocument()
      await user.click(within(notice).getByRole('button', { name: 'Reload' }))
      expect(reload).toHaveBeenCalledTimes(1)
      await act(async () => new Promise((resolve) => setTimeout(resolve, 0)))
      await user.click(screen.getByRole('button', { name: 'Close window' }))
      expect(bridge.commands()).toContain('plugin:window|close')
    } finally {
      bridge.remove()
    }
  })

  it('shows its children while they stand', () => {
    render(
      <ConsoleBoundary reload={vi.fn()}>
        <p>desk</p>
      </ConsoleBoundary>,
    )
    expect(screen.getByText('desk')).toBeInTheDocument()
    expect(screen.queryByRole('button', { name: 'Reload' })).toBeNull()
  })
})
