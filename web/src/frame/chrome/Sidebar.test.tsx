import { render, screen, within } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { describe, expect, it, vi } from 'vitest'
import type { Actor } from '../navigation'
import { previewActor } from '../service'
import { Sidebar, type SidebarProps } from './Sidebar'

function mount(overrides: Partial<SidebarProps> = {}) {
  const props: SidebarProps = {
    actor: previewActor,
    workspace: 'group',
    page: 'overview',
    hidden: [],
    go: vi.fn(),
    change: vi.fn(),
    collapsed: false,
    ...overrides,
  }
  render(<Sidebar {...props} />)
  return props
}

const row = (name: RegExp) => screen.getByRole<HTMLButtonElement>('button', { name })

describe('SectionRow states in the sidebar', () => {
  it.each<[string, Actor, RegExp, { disabled: boolean; planned: boolean; reason: string | null; lock: boolean }]>([
    ['an open ready page', previewActor, /^Support/, { disabled: false, planned: false, reason: null, lock: false }],
    [
      'an open planned page',
      previewActor,
      /^Website/,
      { disabled: false, planned: true, reason: 'Not available yet', lock: false },
    ],
    [
      'publishing without an editorial role',
      previewActor,
      /^Publishing/,
      { disabled: true, planned: false, reason: 'Editorial access required', lock: true },
    ],
    [
      'teams without the manager flag',
      previewActor,
      /^Teams/,
      { disabled: true, planned: false, reason: 'Team manager access required', lock: true },
    ],
    [
      'support without an inbox role',
      { uid: 'e', editorial: 'editor' },
      /^Support/,
      { disabled: true, planned: false, reason: 'Inbox access required', lock: true },
    ],
    [
      'any other page without a role',
      { uid: 'n' },
      /^Website/,
      { disabled: true, planned: true, reason: 'Access required', lock: true },
    ],
  ])('%s', (_name, actor, name, expected) => {
    mount({ actor })
    const button = row(name)
    expect(button.disabled).toBe(expected.disabled)
    expect(button.getAttribute('data-planned')).toBe(expected.planned ? 'true' : null)
    expect(button.getAttribute('title')).toBe(expected.reason)
    if (expected.reason) expect(button).toHaveAccessibleName(expect.stringContaining(`(${expected.reason})`))
    expect(button.querySelector('.console-sidebar-lock') !== null).toBe(expected.lock)
  })

  it('marks the current page and opens a row through go', async () => {
    const props = mount({ page: 'support' })
    expect(row(/^Support/)).toHaveAttribute('aria-current', 'page')
    expect(row(/^Overview/)).not.toHaveAttribute('aria-current')
    await userEvent.setup().click(row(/^Website/))
    expect(props.go).toHaveBeenCalledWith('website')
  })
})

describe('Sidebar', () => {
  it('shows the layer of the current page, management for settings', () => {
    mount({ page: 'orders' })
    expect(screen.getByRole('navigation', { name: 'Operations' })).toBeInTheDocument()
    expect(screen.getByRole('group', { name: 'Operations' })).toHaveTextContent('Today')
    expect(screen.getByRole('group', { name: 'Sales' })).toBeInTheDocument()
  })

  it('drops hidden sections and empty groups but keeps today and overview', () => {
    mount({ page: 'orders', hidden: ['today', 'deliveries', 'routes', 'vehicles', 'orders'] })
    expect(row(/^Today/)).toBeInTheDocument()
    expect(screen.queryByRole('group', { name: 'Logistics' })).toBeNull()
    expect(screen.queryByRole('button', { name: /^Orders/ })).toBeNull()
    expect(row(/^Payments/)).toBeInTheDocument()
  })

  it('shows group names as headings hidden from assistive technology', () => {
    mount()
    const channels = screen.getByRole('group', { name: 'Channels' })
    const heading = channels.querySelector('.console-sidebar-heading')
    expect(heading).toHaveTextContent('Channels')
    expect(heading).toHaveAttribute('aria-hidden', 'true')
  })

  it.each<[string, unknown[]]>([
    ['Choose sections', ['settings', 'sections']],
    ['Settings', ['settings']],
  ])('the footer row %s', async (name, args) => {
    const props = mount()
    const footer = document.querySelector('.console-sidebar-footer') as HTMLElement
    await userEvent.setup().click(within(footer).getByRole('button', { name }))
    expect(props.go).toHaveBeenCalledWith(...args)
  })

  it('collapsed, it is hidden and holds no workspace menu', () => {
    mount({ collapsed: true })
    const aside = document.getElementById('console-sidebar') as HTMLElement
    expect(aside).toHaveAttribute('hidden')
    expect(aside.querySelector('[aria-haspopup="menu"]')).toBeNull()
  })
})

describe('WorkspaceMenu', () => {
  it('lists shown workspaces, disabling the unavailable ones', async () => {
    mount()
    const user = userEvent.setup()
    const trigger = screen.getByRole('button', { name: 'Workspace: Qel Group' })
    expect(trigger).toHaveAttribute('title', 'Qel Group')
    await user.click(trigger)
    expect(trigger).toHaveAttribute('aria-expanded', 'true')
    const items = within(screen.getByRole('menu', { name: 'Workspaces' })).getAllByRole('menuitemradio')
    expect(
      items.map((item) => [
        item.textContent,
        item.hasAttribute('disabled'),
        item.getAttribute('title'),
        item.getAttribute('data-product'),
      ]),
    ).toEqual([
      ['Qel Group', false, null, 'false'],
      ['ZELVO', true, 'Workspace unavailable', 'true'],
      ['Varrow', true, 'Workspace unavailable', 'true'],
      ['Tessin', true, 'Workspace unavailable', 'true'],
      ['Qel One', true, 'Workspace unavailable', 'true'],
    ])
    expect(items[0]).toHaveAttribute('aria-checked', 'true')
    expect(document.activeElement).toBe(items[0])
  })

  it('choosing an item changes, closes and returns the focus', async () => {
    const actor: Actor = { uid: 'e', editorial: 'editor' }
    const props = mount({ actor })
    const user = userEvent.setup()
    await user.click(screen.getByRole('button', { name: 'Workspace: Qel Group' }))
    await user.click(screen.getByRole('menuitemradio', { name: 'Pendrel Works' }))
    expect(props.change).toHaveBeenCalledWith('pendrel')
    expect(screen.queryByRole('menu')).toBeNull()
    expect(document.activeElement).toBe(screen.getByRole('button', { name: 'Workspace: Qel Group' }))
  })
})
