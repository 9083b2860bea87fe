import { act, render, screen, waitFor, within } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { beforeEach, describe, expect, it, vi } from 'vitest'
import { installFakeBridge } from '../../../test/desk/fakeBridge'
import { fakeModules, fakePages } from '../../../test/desk/fakePages'
import type { Appearance } from '../chrome'
import type { Actor } from '../navigation'
import { previewActor, type Session, type StaffApi } from '../service'
import { ConsoleDesk, landingWorkspace } from './ConsoleDesk'

vi.mock('./pageModules', () => fakeModules)

const api: StaffApi = { json: vi.fn(), forDesk: () => api }

function session(actor: Actor): Session {
  return { actor, identity: { id: actor.uid, email: 'staff@example.com' }, api }
}

function appearance(overrides: Partial<Appearance> = {}): Appearance {
  return { theme: 'system', setTheme: vi.fn(), collapsed: false, toggle: vi.fn(), ...overrides }
}

const editorEverywhere: Actor = { uid: 'editor', editorial: 'editor' }
const groupStaff: Actor = {
  uid: 'staff',
  scopes: { group: { inbox: 'support', editorial: 'editor' }, zelvo: { inbox: 'support' } },
}

function mount(actor: Actor, signOut = vi.fn()) {
  const view = render(<ConsoleDesk session={session(actor)} appearance={appearance()} signOut={signOut} />)
  return { view, signOut, user: userEvent.setup() }
}

// The row's visible name, without the reason that only assistive technology reads.
const currentRow = () => document.querySelector('[aria-current="page"] .console-sidebar-label')?.textContent ?? null
const stored = () => localStorage.getItem('qel-console.workspace')

beforeEach(() => fakePages.reset())

describe('landingWorkspace', () => {
  it.each<[string, Actor, 'group' | 'zelvo' | 'pendrel', string]>([
    ['the stored workspace when it can be used', editorEverywhere, 'pendrel', 'pendrel'],
    ['the first usable one when the stored one cannot', previewActor, 'zelvo', 'group'],
    [
      'the first usable one in table order',
      { uid: 'z', scopes: { zelvo: { editorial: 'editor' }, pendrel: { inbox: 'support' } } },
      'group',
      'zelvo',
    ],
    ['the group for an actor who can use none', { uid: 'n' }, 'pendrel', 'group'],
  ])('%s', (_name, actor, storedId, expected) => {
    expect(landingWorkspace(actor, storedId)).toBe(expected)
  })
})

describe('ConsoleDesk start', () => {
  it('lands the preview actor on the group overview', async () => {
    mount(previewActor)
    expect(await screen.findByText('overview')).toBeInTheDocument()
    expect(currentRow()).toBe('Overview')
    expect(screen.getByRole('button', { name: 'Previous view' })).toHaveAttribute('aria-disabled', 'true')
  })

  it('keeps a stored workspace that the actor cannot use until a navigation moves', async () => {
    localStorage.setItem('qel-console.workspace', 'zelvo')
    const { user } = mount(previewActor)
    await screen.findByText('overview')
    expect(screen.getByRole('button', { name: 'Workspace: Qel Group' })).toBeInTheDocument()
    expect(stored()).toBe('zelvo')
    await user.click(screen.getByRole('button', { name: /^Support/ }))
    // A move within the group workspace is not a workspace change.
    expect(stored()).toBe('zelvo')
  })

  it('writes a bad stored text back as the group', async () => {
    localStorage.setItem('qel-console.workspace', 'nowhere')
    mount(previewActor)
    await screen.findByText('overview')
    expect(stored()).toBe('group')
  })

  it('lands in a usable stored workspace on its landing page', async () => {
    localStorage.setItem('qel-console.workspace', 'pendrel')
    mount(editorEverywhere)
    await screen.findByText('publishing')
    expect(screen.getByRole('button', { name: 'Workspace: Pendrel Works' })).toBeInTheDocument()
  })

  it('starts an actor who may open nothing on the settings area with no previous entry', () => {
    const { view } = mount({ uid: 'nobody' })
    expect(view.container.querySelector('.console-desk')).toHaveAttribute('data-settings', 'true')
    expect(screen.getByRole('button', { name: 'Previous view' })).toHaveAttribute('aria-disabled', 'true')
    expect(screen.queryByRole('group', { name: 'Operations or Management' })).toBeNull()
  })

  it('writes the drafts destination at start', () => {
    localStorage.setItem('qel-console.zelvo-destination', 'everywhere')
    mount(previewActor)
    expect(localStorage.getItem('qel-console.zelvo-destination')).toBe('zelvo')
  })
})

describe('ConsoleDesk navigation and the guard', () => {
  async function onSupport(actor: Actor = groupStaff) {
    const mounted = mount(actor)
    await screen.findByText('overview')
    await mounted.user.click(screen.getByRole('button', { name: /^Support/ }))
    await screen.findByText(/^support/)
    fakePages.guard.mockClear()
    return mounted
  }

  it('a sidebar row of the current page asks no guard', async () => {
    const { user } = await onSupport()
    await user.click(screen.getByRole('button', { name: /^Support/ }))
    expect(fakePages.guard).not.toHaveBeenCalled()
  })

  it('a refusing guard keeps the page and the history', async () => {
    const { user } = await onSupport()
    fakePages.guard.mockImplementation(() => false)
    await user.click(screen.getByRole('button', { name: /^Overview/ }))
    expect(fakePages.guard).toHaveBeenCalledTimes(1)
    expect(currentRow()).toBe('Support')
    await user.click(screen.getByRole('button', { name: 'Previous view' }))
    expect(fakePages.guard).toHaveBeenCalledTimes(2)
    expect(currentRow()).toBe('Support')
    expect(screen.getByRole('button', { name: 'Next view' })).toHaveAttribute('aria-disabled', 'true')
  })

  it('an allowing guard is asked once per move and the old page empties the slot', async () => {
    const { user } = await onSupport()
    await user.click(screen.getByRole('button', { name: /^Overview/ }))
    expect(fakePages.guard).toHaveBeenCalledTimes(1)
    await screen.findByText('overview')
    // The overview registers no guard of its own: the slot is empty now.
    await user.click(screen.getByRole('button', { name: /^Website/ }))
    expect(currentRow()).toBe('Website')
    await user.click(screen.getByRole('button', { name: 'Previous view' }))
    expect(fakePages.guard).toHaveBeenCalledTimes(1)
  })

  it('a page that is locked for the actor asks no guard and does not move', async () => {
    await onSupport(previewActor)
    const teams = screen.getByRole('button', { name: /^Teams/ })
    expect(teams).toBeDisabled()
    expect(teams).toHaveAttribute('title', 'Team manager access required')
    expect(fakePages.guard).not.toHaveBeenCalled()
  })

  it('the page navigate callback visits through the guard', async () => {
    const { user } = await onSupport()
    await user.click(screen.getByRole('button', { name: 'Open demo-1' }))
    expect(fakePages.guard).toHaveBeenCalledTimes(1)
    expect(await screen.findByText(/support\s+demo-1/)).toBeInTheDocument()
    expect(fakePages.support.mounts).toBe(1)
  })

  it('switching workspace asks the guard and stores the new workspace', async () => {
    const { user } = await onSupport()
    await user.click(screen.getByRole('button', { name: 'Workspace: Qel Group' }))
    await user.click(screen.getByRole('menuitemradio', { name: 'ZELVO' }))
    expect(fakePages.guard).toHaveBeenCalledTimes(1)
    // The page asked for stays when it may be opened there.
    expect(currentRow()).toBe('Support')
    expect(stored()).toBe('zelvo')
    expect(fakePages.support.last().workspace).toBe('zelvo')
  })

  it('choosing the current workspace asks nothing', async () => {
    const { user } = await onSupport()
    await user.click(screen.getByRole('button', { name: 'Workspace: Qel Group' }))
    await user.click(screen.getByRole('menuitemradio', { name: 'Qel Group' }))
    expect(fakePages.guard).not.toHaveBeenCalled()
    expect(stored()).toBe('group')
  })

  it('the window close asks the guard and destroys only on consent', async () => {
    const bridge = installFakeBridge()
    try {
      await onSupport()
      await act(async () => new Promise((resolve) => setTimeout(resolve, 0)))
      fakePages.guard.mockImplementation(() => false)
      await bridge.emit('window://close-requested')
      expect(fakePages.guard).toHaveBeenCalledTimes(1)
      expect(bridge.commands()).not.toContain('plugin:window|destroy')
      fakePages.guard.mockImplementation(() => true)
      await bridge.emit('window://close-requested')
      expect(bridge.commands()).toContain('plugin:window|destroy')
    } finally {
      bridge.remove()
    }
  })

  it('Ctrl+N on the publishing page keeps its intent and asks the guard', async () => {
    const { user } = mount(groupStaff)
    await screen.findByText('overview')
    await user.click(screen.getByRole('button', { name: /^Publishing/ }))
    await screen.findByText('publishing')
    fakePages.guard.mockClear()
    await user.keyboard('{Control>}n{/Control}')
    expect(fakePages.guard).toHaveBeenCalledTimes(1)
    expect(fakePages.publishing.last().view).toEqual({ type: 'editor', value: '' })
    expect(fakePages.publishing.mounts).toBe(1)
  })

  it('a publishing view put in place of the new-article view asks no guard, keeps the scroll, and Previous leads back', async () => {
    const { user } = mount(groupStaff)
    await screen.findByText('overview')
    await user.click(screen.getByRole('button', { name: /^Publishing/ }))
    await screen.findByText('publishing')
    await user.keyboard('{Control>}n{/Control}')
    const main = document.getElementById('main-content')!
    main.scrollTop = 240
    fakePages.guard.mockClear()
    await user.click(screen.getByRole('button', { name: 'Name the view saved-piece' }))
    expect(fakePages.publishing.last().view).toEqual({ type: 'editor', value: 'saved-piece' })
    expect(fakePages.guard).not.toHaveBeenCalled()
    expect(main.scrollTop).toBe(240)
    expect(fakePages.publishing.mounts).toBe(1)
    await user.click(screen.getByRole('button', { name: 'Previous view' }))
    expect(fakePages.publishing.last().view).toBeUndefined()
    expect(main.scrollTop).toBe(0)
    await user.click(screen.getByRole('button', { name: 'Next view' }))
    expect(fakePages.publishing.last().view).toEqual({ type: 'editor', value: 'saved-piece' })
  })

  it('Ctrl+N on the support page does nothing', async () => {
    const { user } = await onSupport()
    await user.keyboard('{Control>}n{/Control}')
    expect(fakePages.guard).not.toHaveBeenCalled()
    expect(currentRow()).toBe('Support')
  })

  it('Ctrl+F focuses the page search field', async () => {
    const { user } = mount(groupStaff)
    await screen.findByText('overview')
    await user.click(screen.getByRole('button', { name: /^Publishing/ }))
    await screen.findByText('publishing')
    await user.keyboard('{Control>}f{/Control}')
    expect(document.activeElement).toBe(screen.getByRole('textbox', { name: 'Search articles' }))
  })
})

describe('ConsoleDesk layer memory', () => {
  it('goes to today for operations, back to the remembered management page, and skips a hidden one', async () => {
    const actor: Actor = { ...groupStaff, hiddenSections: {} }
    const { user } = mount(actor)
    await screen.findByText('overview')
    await user.click(screen.getByRole('button', { name: /^Support/ }))
    await user.click(screen.getByRole('button', { name: 'Operations' }))
    expect(currentRow()).toBe('Today')
    expect(screen.getByRole('button', { name: 'Operations' })).toHaveAttribute('aria-pressed', 'true')
    await user.click(screen.getByRole('button', { name: /^Orders/ }))
    await user.click(screen.getByRole('button', { name: 'Management' }))
    expect(currentRow()).toBe('Support')
    await user.click(screen.getByRole('button', { name: 'Operations' }))
    expect(currentRow()).toBe('Orders')
    await user.click(screen.getByRole('button', { name: 'Operations' }))
    expect(currentRow()).toBe('Orders')
  })

  it('falls back to the landing page when the remembered page is hidden', async () => {
    const actor: Actor = { ...groupStaff, hiddenSections: { group: ['support'] } }
    const { user } = mount(actor)
    await screen.findByText('overview')
    // Hidden sections are still reachable from the palette's commands, here through the router's go.
    await user.keyboard('{Control>}k{/Control}')
    await user.click(screen.getByRole('button', { name: 'Open Support' }))
    await screen.findByText(/^support/)
    await user.click(screen.getByRole('button', { name: 'Operations' }))
    await user.click(screen.getByRole('button', { name: 'Management' }))
    expect(await screen.findByText('overview')).toBeInTheDocument()
  })
})

describe('ConsoleDesk sidebar and rail', () => {
  it('drops hidden sections and their empty groups but keeps the pinned ones', async () => {
    const actor: Actor = {
      ...previewActor,
      hiddenSections: { group: ['overview', 'publishing', 'support', 'website', 'gallery', 'staff'] },
    }
    mount(actor)
    await screen.findByText('overview')
    const nav = screen.getByRole('navigation', { name: 'Management' })
    expect(within(nav).getByRole('button', { name: /^Overview/ })).toBeInTheDocument()
    expect(within(nav).queryByRole('group', { name: 'Channels' })).toBeNull()
    expect(within(nav).queryByRole('button', { name: /^Staff/ })).toBeNull()
    expect(within(nav).getByRole('group', { name: 'People' })).toBeInTheDocument()
  })

  it('keeps the settings rail flag across leaving and re-entering settings', async () => {
    const toggle = vi.fn()
    render(<ConsoleDesk session={session(previewActor)} appearance={appearance({ toggle })} signOut={vi.fn()} />)
    const user = userEvent.setup()
    await screen.findByText('overview')
    await user.click(screen.getByRole('button', { name: 'Settings' }))
    await user.click(screen.getByRole('button', { name: 'Hide sidebar' }))
    expect(screen.getByRole('button', { name: 'Show sidebar' })).toHaveAttribute('aria-expanded', 'false')
    expect(toggle).not.toHaveBeenCalled()
    await user.click(screen.getByRole('button', { name: 'Previous view' }))
    expect(screen.getByRole('button', { name: 'Hide sidebar' })).toBeInTheDocument()
    await user.click(screen.getByRole('button', { name: 'Next view' }))
    expect(screen.getByRole('button', { name: 'Show sidebar' })).toBeInTheDocument()
  })
})

/** Waits until a chosen command has run: it runs once the closed palette has been drawn. */
const commandRun = () => act(() => new Promise<void>((done) => requestAnimationFrame(() => setTimeout(done, 0))))

describe('ConsoleDesk palette', () => {
  it('opens with Ctrl+K, lists the commands and returns the focus on Escape', async () => {
    const { user } = mount(previewActor)
    await screen.findByText('overview')
    const origin = screen.getByRole('button', { name: /^Support/ })
    origin.focus()
    await user.keyboard('{Control>}k{/Control}')
    const dialog = screen.getByRole('dialog', { name: 'Console commands' })
    expect(document.activeElement).toBe(within(dialog).getByRole('searchbox', { name: 'Find a command' }))
    expect(
      within(dialog)
        .getAllByRole('button')
        .filter((b) => b.hasAttribute('data-command'))
        .map((b) => b.textContent),
    ).toEqual([
      'Open Overview',
      'Open Support',
      'Open Settings',
      'Choose sections',
      'Review unresolved inquiries',
      'Switch to Qel Group',
    ])
    await user.keyboard('{Escape}')
    expect(screen.queryByRole('dialog')).toBeNull()
    expect(document.activeElement).toBe(origin)
  })

  it('closes on Escape in its search field even when the field keeps the key from the dialog', async () => {
    // WebKit's search fields take Escape to clear themselves, so the dialog's cancel never comes.
    const keepEscape = (event: KeyboardEvent) => {
      if (event.key === 'Escape' && event.target instanceof HTMLInputElement && event.target.type === 'search') {
        event.preventDefault()
      }
    }
    window.addEventListener('keydown', keepEscape, true)
    try {
      const { user } = mount(previewActor)
      await screen.findByText('overview')
      const origin = screen.getByRole('button', { name: /^Support/ })
      origin.focus()
      await user.keyboard('{Control>}k{/Control}sup')
      expect(document.activeElement).toBe(screen.getByRole('searchbox', { name: 'Find a command' }))
      await user.keyboard('{Escape}')
      expect(screen.queryByRole('dialog')).toBeNull()
      expect(document.activeElement).toBe(origin)
    } finally {
      window.removeEventListener('keydown', keepEscape, true)
    }
  })

  it("a command that takes its origin away leaves the focus on the new page's heading", async () => {
    const { user } = mount(previewActor)
    await screen.findByText('overview')
    screen.getByRole('button', { name: /^Support/ }).focus()
    await user.keyboard('{Control>}k{/Control}open settings{Enter}')
    await commandRun()
    expect(screen.getByRole('heading', { level: 1, name: 'Account' })).toHaveFocus()
  })

  it('closed with no origin to go back to, gives the focus to the page heading, not the body', async () => {
    const { user } = mount(previewActor)
    await screen.findByText('overview')
    await user.click(screen.getByRole('button', { name: 'Settings' }))
    const heading = screen.getByRole('heading', { level: 1, name: 'Account' })
    expect(heading).toHaveFocus()
    heading.blur()
    expect(document.activeElement).toBe(document.body)
    await user.keyboard('{Control>}k{/Control}')
    await user.keyboard('{Escape}')
    expect(screen.queryByRole('dialog')).toBeNull()
    expect(heading).toHaveFocus()
  })

  it('Enter runs the one matching command; with several it does nothing', async () => {
    const { user } = mount(previewActor)
    await screen.findByText('overview')
    await user.keyboard('{Control>}k{/Control}')
    await user.keyboard('open{Enter}')
    expect(screen.getByRole('dialog')).toBeInTheDocument()
    await user.clear(screen.getByRole('searchbox'))
    await user.keyboard('unresolved{Enter}')
    expect(screen.queryByRole('dialog')).toBeNull()
    expect(await screen.findByText(/^support open/)).toBeInTheDocument()
  })

  it('typing switch with one available workspace and Enter changes nothing when it is current', async () => {
    const { user } = mount(previewActor)
    await screen.findByText('overview')
    await user.keyboard('{Control>}k{/Control}switch{Enter}')
    expect(screen.queryByRole('dialog')).toBeNull()
    await commandRun()
    expect(currentRow()).toBe('Overview')
    expect(screen.getByRole('button', { name: 'Previous view' })).toHaveAttribute('aria-disabled', 'true')
  })

  it('switching workspace from the palette on settings keeps the settings area', async () => {
    const { user, view } = mount(editorEverywhere)
    await screen.findByText('overview')
    await user.click(screen.getByRole('button', { name: 'Choose sections' }))
    await user.keyboard('{Control>}k{/Control}')
    await user.click(screen.getByRole('button', { name: 'Switch to ZELVO' }))
    // A chosen command runs once the closed palette has been drawn.
    await waitFor(() => expect(stored()).toBe('zelvo'))
    expect(view.container.querySelector('.console-desk')).toHaveAttribute('data-settings', 'true')
  })

  it('"Choose sections" and "Open Settings" while the settings area is shown open their items', async () => {
    const { user } = mount(previewActor)
    await screen.findByText('overview')
    await user.click(screen.getByRole('button', { name: 'Settings' }))
    expect(screen.getByRole('heading', { level: 1 })).toHaveTextContent('Account')
    await user.keyboard('{Control>}k{/Control}choose{Enter}')
    await waitFor(() => expect(screen.getByRole('heading', { level: 1 })).toHaveTextContent('Sections'))
    await user.keyboard('{Control>}k{/Control}open settings{Enter}')
    await waitFor(() => expect(screen.getByRole('heading', { level: 1 })).toHaveTextContent('Account'))
    await user.click(screen.getByRole('button', { name: 'Previous view' }))
    expect(screen.getByRole('heading', { level: 1 })).toHaveTextContent('Sections')
  })

  it('shows "No matching commands." and closes on the Esc button', async () => {
    const { user } = mount(previewActor)
    await screen.findByText('overview')
    await user.keyboard('{Control>}k{/Control}zzz')
    expect(screen.getByText('No matching commands.')).toBeInTheDocument()
    await user.click(screen.getByRole('button', { name: 'Esc' }))
    expect(screen.queryByRole('dialog')).toBeNull()
  })

  it('Ctrl+K while open closes it', async () => {
    const { user } = mount(previewActor)
    await screen.findByText('overview')
    await user.keyboard('{Control>}k{/Control}')
    expect(screen.getByRole('dialog')).toBeInTheDocument()
    await user.keyboard('{Control>}k{/Control}')
    expect(screen.queryByRole('dialog')).toBeNull()
  })
})

describe('ConsoleDesk settings area', () => {
  it('"Reset preview" signs out through the desk once the slot allows it', async () => {
    const signOut = vi.fn()
    const { user } = mount(previewActor, signOut)
    await screen.findByText('overview')
    await user.click(screen.getByRole('button', { name: 'Settings' }))
    await user.click(screen.getByRole('button', { name: 'Reset preview' }))
    expect(signOut).toHaveBeenCalledTimes(1)
  })

  it('"Back to workspace" steps back in the history', async () => {
    const { user, view } = mount(previewActor)
    await screen.findByText('overview')
    await user.click(screen.getByRole('button', { name: 'Settings' }))
    expect(view.container.querySelector('.console-desk')).toHaveAttribute('data-settings', 'true')
    await user.click(screen.getByRole('button', { name: /Back to workspace/ }))
    expect(await screen.findByText('overview')).toBeInTheDocument()
    expect(screen.getByRole('button', { name: 'Next view' })).not.toHaveAttribute('aria-disabled')
  })
})
