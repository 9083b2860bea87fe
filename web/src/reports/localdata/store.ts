// The local reports' one door to their data: a session store per signed-in actor and workspace,
// the opt-in device copy of the monthly figures, and the example shown in place of the data.
import { useMemo, useSyncExternalStore } from 'react'
import type { Actor } from '../../frame/records'
import { exampleData } from './example'
import { emptyLocalData, type LocalData } from './vocabulary'
import { checkMonthlyTotals } from './workspaceFile'

export const readFailure = 'Could not read saved totals. Session data still works.'
export const writeFailure = 'Device storage unavailable. Your previous data is unchanged.'

export function storageKey(workspace: string, uid: string): string {
  return `qel-console.totals.v1.${workspace}.${uid}`
}

export interface StoreState {
  data: LocalData
  /** The device copy is on. */
  saved: boolean
  error?: string
  revision: number
  /** The generated example while it is shown. */
  preview?: LocalData
}

export interface LocalFigures {
  workspace: string
  /** The example while it is shown, else the user's data. */
  data: LocalData
  saved: boolean
  example: boolean
  error?: string
  /** True when the change was made; `save` defaults to the current device setting. */
  replace: (next: LocalData, save?: boolean) => boolean
  /** Changes whenever the data on show is another set, so that page bodies start afresh. */
  viewKey: 'example' | number
  toggleExample: () => void
}

function readDeviceCopy(key: string): StoreState {
  const failed: StoreState = { data: emptyLocalData(), saved: false, error: readFailure, revision: 0 }
  let text: string | null
  try {
    text = window.localStorage.getItem(key)
  } catch {
    return failed
  }
  if (text === null) return { data: emptyLocalData(), saved: false, revision: 0 }
  try {
    const totals = checkMonthlyTotals(JSON.parse(text))
    const data: LocalData = { ...emptyLocalData(), months: totals.months }
    return { data: totals.budget === undefined ? data : { ...data, budget: totals.budget }, saved: true, revision: 0 }
  } catch {
    // The entry stays as it is until the switch is next turned on.
    return failed
  }
}

class FiguresEntry {
  state: StoreState
  private readonly listeners = new Set<() => void>()

  constructor(
    readonly workspace: string,
    private readonly key: string,
  ) {
    this.state = readDeviceCopy(key)
  }

  subscribe = (listener: () => void) => {
    this.listeners.add(listener)
    return () => {
      this.listeners.delete(listener)
    }
  }

  snapshot = () => this.state

  private set(next: StoreState): void {
    this.state = next
    for (const listener of [...this.listeners]) listener()
  }

  replace = (next: LocalData, save: boolean = this.state.saved): boolean => {
    const current = this.state
    // The controls that replace data are hidden while the example shows.
    if (current.preview) return false
    try {
      // The device is written before memory, so a failed write leaves both as they were.
      if (save) {
        const totals = checkMonthlyTotals(next)
        window.localStorage.setItem(this.key, JSON.stringify({ months: totals.months, budget: totals.budget }))
      } else if (current.saved) {
        window.localStorage.removeItem(this.key)
      }
    } catch {
      this.set({ ...current, error: writeFailure })
      return false
    }
    const revision = current.revision + (next.staff === current.data.staff ? 0 : 1)
    this.set({ data: next, saved: save, revision })
    return true
  }

  toggleExample = (): void => {
    const current = this.state
    if (current.preview) {
      this.set({ ...current, preview: undefined })
    } else {
      this.set({ ...current, preview: exampleData() })
    }
  }
}

// One map per actor of the session; signing out reloads the page and drops them all.
const sessions = new WeakMap<Actor, Map<string, FiguresEntry>>()

function entryFor(actor: Actor, workspace: string): FiguresEntry {
  let entries = sessions.get(actor)
  if (!entries) {
    entries = new Map()
    sessions.set(actor, entries)
  }
  let entry = entries.get(workspace)
  if (!entry) {
    // The device is read once per actor and workspace in a session.
    entry = new FiguresEntry(workspace, storageKey(workspace, actor.uid))
    entries.set(workspace, entry)
  }
  return entry
}

export function useLocalFigures(actor: Actor, workspace: string): LocalFigures {
  const entry = useMemo(() => entryFor(actor, workspace), [actor, workspace])
  const state = useSyncExternalStore(entry.subscribe, entry.snapshot)
  return useMemo(
    () => ({
      workspace,
      data: state.preview ?? state.data,
      saved: state.saved,
      example: state.preview !== undefined,
      error: state.error,
      replace: entry.replace,
      viewKey: state.preview ? 'example' : state.revision,
      toggleExample: entry.toggleExample,
    }),
    [entry, state, workspace],
  )
}
