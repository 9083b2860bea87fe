// Reading the teams data a page of members at a time, and sending changes under its revision.
import { useCallback, useRef, useState } from 'react'
import { useAsyncData, useLatest, type AsyncData, type Feedback } from '../frame/kit'
import { errorMessage, type StaffApi, type Unread } from '../frame/records'
import { readTeamsData } from './check'
import type { TeamsCommand, TeamsData } from './records'

export const teamsPath = '/staff/teams'

/** The read path of the page after `cursor`; the first page has none. */
export function teamsPagePath(cursor?: string): string {
  return cursor === undefined ? teamsPath : `${teamsPath}?after=${encodeURIComponent(cursor)}`
}

export interface TeamsDataState extends AsyncData<TeamsData & Unread> {
  /** The service page shown, from 1. */
  page: number
  /** Back one page; nothing on the first. */
  previous: () => void
  /** Forward to the page after the given cursor. */
  next: (cursor: string) => void
}

export function useTeamsData(api: StaffApi): TeamsDataState {
  // Cursors belong to the client that handed them out: another client starts on page 1.
  const [paging, setPaging] = useState<{ api: StaffApi; cursors: readonly string[] }>(() => ({ api, cursors: [] }))
  const cursors = paging.api === api ? paging.cursors : []
  const cursor = cursors.length > 0 ? cursors[cursors.length - 1] : undefined

  const fetcher = useCallback(
    (signal: AbortSignal) => api.json<unknown>(teamsPagePath(cursor), { signal }).then(readTeamsData),
    [api, cursor],
  )
  const data = useAsyncData(fetcher)

  const previous = useCallback(
    () =>
      setPaging((was) =>
        was.api !== api || was.cursors.length === 0 ? { api, cursors: [] } : { api, cursors: was.cursors.slice(0, -1) },
      ),
    [api],
  )
  const next = useCallback(
    (after: string) => setPaging((was) => ({ api, cursors: [...(was.api === api ? was.cursors : []), after] })),
    [api],
  )

  return { ...data, page: cursors.length + 1, previous, next }
}

export const savedText = 'Changes saved.'

const noFeedback: Feedback = { text: '', error: false }

export interface TeamsSave {
  /** A change is in flight. */
  busy: boolean
  feedback: Feedback
  /** Sends the command with the loaded revision; does nothing without data or while a change is in flight. */
  save: (command: TeamsCommand) => Promise<void>
  clear: () => void
}

export function useTeamsSave(api: StaffApi, teams: TeamsDataState, saved: () => void): TeamsSave {
  const [busy, setBusy] = useState(false)
  const [feedback, setFeedback] = useState<Feedback>(noFeedback)
  // The flag the next click reads, before a render has caught up with the state.
  const inFlight = useRef(false)
  const latest = useLatest({ data: teams.data, refetch: teams.refetch, saved })

  const save = useCallback(
    async (command: TeamsCommand) => {
      const { data } = latest.current
      if (data === undefined || inFlight.current) return
      inFlight.current = true
      setBusy(true)
      setFeedback(noFeedback)
      try {
        // Changes are never aborted: once sent, the service decides, and the page must hear how.
        await api.json(teamsPath, { body: { ...command, revision: data.revision } })
        latest.current.saved()
        setFeedback({ text: savedText, error: false })
        latest.current.refetch()
      } catch (failure) {
        setFeedback({ text: errorMessage(failure), error: true })
      } finally {
        inFlight.current = false
        setBusy(false)
      }
    },
    [api, latest],
  )

  const clear = useCallback(() => setFeedback(noFeedback), [])

  return { busy, feedback, save, clear }
}
