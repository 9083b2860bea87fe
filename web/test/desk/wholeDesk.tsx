// The whole desk with every area's real page over a fake service, and the few questions its tests
// ask of it: which section to open, which rows a grid shows, what a page said.
import { render, screen, waitFor, within } from '@testing-library/react'
import userEvent, { type UserEvent } from '@testing-library/user-event'
import { expect, vi } from 'vitest'
import { ConsoleBoundary } from '../../src/frame/desk/ConsoleBoundary'
import { ConsoleDesk } from '../../src/frame/desk/ConsoleDesk'
import type { FakeService } from '../fake-service'

export const connectionText = 'The connection did not complete. Check the service and try again.'

/** Mounts the desk in the group workspace, signed in as the fake's actor. */
export function mountDesk(fake: FakeService): UserEvent {
  const session = { actor: fake.store.actor, identity: { id: 'staff-lead', email: 'lead@example.com' }, api: fake.api }
  localStorage.setItem('qel-console.workspace', 'group')
  render(
    <ConsoleBoundary reload={vi.fn()}>
      <ConsoleDesk
        session={session}
        appearance={{ theme: 'system', setTheme: vi.fn(), collapsed: false, toggle: vi.fn() }}
        signOut={vi.fn()}
      />
    </ConsoleBoundary>,
  )
  return userEvent.setup()
}

const sidebar = () => screen.getByRole('navigation', { name: 'Management' })

export const openSection = (user: UserEvent, section: string) =>
  user.click(within(sidebar()).getByRole('button', { name: new RegExp(`^${section}`) }))

/** The body rows of the grid with this title, once it shows. */
export async function gridRows(title: string): Promise<HTMLElement[]> {
  const grid = await screen.findByRole('table', { name: title })
  return within(grid).getAllByRole('row').slice(1)
}

/** The page shows this failure as an alert (its alert regions stand empty until then). */
export async function failedWith(text = connectionText): Promise<void> {
  await waitFor(() => expect(screen.getAllByRole('alert').map((alert) => alert.textContent)).toContain(text))
}

/** The page says, in a status line, how many rows of its answer it could not read. */
export async function saysLeftOut(count: number): Promise<void> {
  const text =
    count === 1
      ? '1 entry could not be read and is not shown.'
      : `${count} entries could not be read and are not shown.`
  expect(await screen.findByText(text)).toHaveAttribute('role', 'status')
}
