import { useCallback, useRef, useState } from 'react'
import { useLatest } from '../kit'
import type { ConnectedWorkspaceId, PageId } from '../navigation'
import { sameLocation, type DeskLocation } from './location'

export interface ViewHistory {
  current: DeskLocation
  visit: (target: DeskLocation) => boolean
  /** Puts the target in place of the current entry: not a move, so no guard is asked. */
  replace: (target: DeskLocation) => void
  /** The current entry's place in the list: every move changes it, a replace does not. */
  position: number
  canPrevious: boolean
  canNext: boolean
  previous: () => void
  next: () => void
}

interface HistoryState {
  entries: readonly DeskLocation[]
  index: number
}

// The back/forward list lives only in memory: nothing of it survives a reload.
export function useViewHistory(
  initialWorkspace: ConnectedWorkspaceId,
  onWorkspaceChange: (workspace: ConnectedWorkspaceId) => void,
  allowLeave: () => boolean,
  initialPage: PageId,
): ViewHistory {
  const [state, setState] = useState<HistoryState>(() => ({
    entries: [{ workspace: initialWorkspace, page: initialPage }],
    index: 0,
  }))
  // Several steps may run within one event (a guard's answer, a palette command),
  // so each one reads the latest list rather than the last render's.
  const latest = useRef(state)
  const callbacks = useLatest({ onWorkspaceChange, allowLeave })

  const commit = useCallback(
    (next: HistoryState, from: DeskLocation) => {
      latest.current = next
      setState(next)
      const to = next.entries[next.index]
      if (to.workspace !== from.workspace) callbacks.current.onWorkspaceChange(to.workspace)
    },
    [callbacks],
  )

  const visit = useCallback(
    (target: DeskLocation) => {
      const { entries, index } = latest.current
      const from = entries[index]
      if (sameLocation(target, from)) return true
      if (!callbacks.current.allowLeave()) return false
      commit({ entries: [...entries.slice(0, index + 1), target], index: index + 1 }, from)
      return true
    },
    [commit, callbacks],
  )

  // The open view now stands for something else (a new article once saved): the history
  // keeps its length and its place, so Previous and Next lead where they led.
  const replace = useCallback(
    (target: DeskLocation) => {
      const { entries, index } = latest.current
      const from = entries[index]
      if (sameLocation(target, from)) return
      commit({ entries: entries.map((entry, at) => (at === index ? target : entry)), index }, from)
    },
    [commit],
  )

  const step = useCallback(
    (by: 1 | -1) => {
      const { entries, index } = latest.current
      const to = index + by
      if (to < 0 || to >= entries.length) return
      if (!callbacks.current.allowLeave()) return
      commit({ entries, index: to }, entries[index])
    },
    [commit, callbacks],
  )
  const previous = useCallback(() => step(-1), [step])
  const next = useCallback(() => step(1), [step])

  return {
    current: state.entries[state.index],
    visit,
    replace,
    position: state.index,
    canPrevious: state.index > 0,
    canNext: state.index < state.entries.length - 1,
    previous,
    next,
  }
}
