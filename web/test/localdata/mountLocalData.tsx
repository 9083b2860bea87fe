// Mounts the local-data page the way the router does (keyed by workspace and page) with a fresh
// actor and a stand-in for the desk's guard slot, and drives its file input.
import { act, fireEvent, render, screen, within } from '@testing-library/react'
import { vi } from 'vitest'
import type { Actor } from '../../src/frame/records'
import LocalDataPage from '../../src/reports/LocalDataPage'
import { addMonths, monthKey } from '../../src/reports/localdata/months'
import { storageKey } from '../../src/reports/localdata/store'

/** The session store lives per actor object: a fresh one starts a fresh session. */
export function freshActor(uid = 'preview'): Actor {
  return { uid, inbox: 'support', scopes: { group: { inbox: 'support' }, zelvo: {} } }
}

export function guardSlot() {
  let guard: (() => boolean) | undefined
  const register = vi.fn((next?: () => boolean) => {
    guard = next
  })
  return { register, allowLeave: () => (guard ? guard() : true), filled: () => guard !== undefined }
}

export interface Mounted {
  actor: Actor
  slot: ReturnType<typeof guardSlot>
  /** Shows another page (or workspace) as the router would: a new page component. */
  show: (page: string, workspace?: string) => void
  unmount: () => void
}

export function mountLocalData(page: string, options: { actor?: Actor; workspace?: string } = {}): Mounted {
  const actor = options.actor ?? freshActor()
  const slot = guardSlot()
  const element = (shown: string, workspace: string) => (
    <LocalDataPage
      key={`${workspace}:${shown}`}
      actor={actor}
      workspace={workspace}
      page={shown}
      guard={slot.register}
    />
  )
  const view = render(element(page, options.workspace ?? 'group'))
  return {
    actor,
    slot,
    show: (next, workspace = options.workspace ?? 'group') => view.rerender(element(next, workspace)),
    unmount: view.unmount,
  }
}

/** The newest completed month and the ones before it. */
export const lastMonth = addMonths(monthKey(new Date()), -1)
export const monthsAgo = (count: number) => addMonths(lastMonth, 1 - count)

export function monthObject(month: string, figures: { costs?: Record<string, number>; [key: string]: unknown } = {}) {
  const { costs, ...usage } = figures
  return {
    month,
    costs: { database: 0, compute: 0, storage: 0, delivery: 0, identity: 0, email: 0, other: 0, ...costs },
    reads: 0,
    writes: 0,
    requests: 0,
    storageGB: 0,
    transferGB: 0,
    users: 0,
    ...usage,
  }
}

/** Seeds the preview actor's device copy for the group workspace, so the page starts with it and the switch on. */
export function seedDeviceCopy(months: object[], budget?: number): void {
  localStorage.setItem(
    storageKey('group', 'preview'),
    JSON.stringify({ months, ...(budget === undefined ? {} : { budget }) }),
  )
}

/** The figures list: each term with its value and whether the value is marked as a warning. */
export function figures(): Record<string, { value: string; warning: boolean }> {
  const list = document.querySelector('.ops-numbers') as HTMLElement
  return Object.fromEntries(
    Array.from(list.querySelectorAll('dt'), (term) => {
      const value = term.nextElementSibling as HTMLElement
      return [
        term.textContent,
        { value: value.textContent ?? '', warning: value.getAttribute('data-warning') === 'true' },
      ]
    }),
  )
}

export const figureValues = () =>
  Object.fromEntries(Object.entries(figures()).map(([label, figure]) => [label, figure.value]))

/** The body cells of the named table, row by row. */
export function gridRows(name: string): string[][] {
  return Array.from(screen.getByRole('table', { name }).querySelectorAll('tbody tr'), (row) =>
    Array.from(row.querySelectorAll('td'), (cell) => cell.textContent ?? ''),
  )
}

export function workspaceFile(fields: Record<string, unknown>, workspace = 'group'): string {
  return JSON.stringify({ workspace, ...fields })
}

export const panel = () => screen.getByRole('complementary')

/** Text queries that look at what is drawn: the page's live line repeats the empty state for screen readers. */
export const shownText = { ignore: 'script, style, .ops-said' }

export function openDataPanel(): HTMLElement {
  const button = screen.getByRole('button', { name: 'Local data', expanded: false })
  fireEvent.click(button)
  return panel()
}

/** Lets the file's asynchronous read and the checks finish. */
export const settle = () => act(async () => new Promise((resolve) => setTimeout(resolve, 0)))

export async function chooseFile(content: string | File): Promise<void> {
  const file =
    typeof content === 'string' ? new File([content], 'workspace.json', { type: 'application/json' }) : content
  const input = document.querySelector<HTMLInputElement>('input[type="file"]')
  if (!input) throw new Error('The file input is not shown')
  Object.defineProperty(input, 'files', { configurable: true, value: [file] })
  fireEvent.change(input)
  await settle()
}

/** Opens the Local data panel, reads the text as a file and confirms it with "Load file". */
export async function loadFile(text: string): Promise<void> {
  if (!screen.queryByRole('complementary')) openDataPanel()
  await chooseFile(text)
  fireEvent.click(within(panel()).getByRole('button', { name: 'Load file' }))
}
