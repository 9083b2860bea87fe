import { useCallback, useEffect, useState } from 'react'
import { errorMessage } from '../service'
import { tryPromise } from './tryPromise'

export type Fetcher<T> = (signal: AbortSignal) => Promise<T>

export interface AsyncData<T> {
  /** The last answer of the current load, or undefined. */
  data: T | undefined
  /** The failure text of the current load, or undefined. */
  error: string | undefined
  loading: boolean
  /** Load again while the shown data stays until the new answer. */
  refetch: () => void
  /** Clear what is shown and load again. */
  reload: () => void
}

interface Outcome<T> {
  fetcher: Fetcher<T>
  data?: T
  error?: string
}

/**
 * Loads through `fetcher` (memoise it on what it depends on: its identity is the load's identity).
 * Only the latest load may change what is shown: every new load aborts the one before, and an
 * answer that arrives after its signal was aborted is dropped, even when the fetcher ignored it.
 */
export function useAsyncData<T>(fetcher: Fetcher<T>, extraKey: unknown = 0): AsyncData<T> {
  const [outcome, setOutcome] = useState<Outcome<T> | null>(null)
  const [counter, setCounter] = useState(0)

  useEffect(() => {
    const controller = new AbortController()
    const { signal } = controller
    // A fetcher that throws before returning a promise fails like one that rejects.
    tryPromise(() => fetcher(signal)).then(
      (data) => {
        if (!signal.aborted) setOutcome({ fetcher, data })
      },
      (failure: unknown) => {
        if (!signal.aborted) setOutcome({ fetcher, error: errorMessage(failure) })
      },
    )
    return () => controller.abort()
  }, [fetcher, counter, extraKey])

  const refetch = useCallback(() => setCounter((value) => value + 1), [])
  const reload = useCallback(() => {
    setOutcome(null)
    setCounter((value) => value + 1)
  }, [])

  const current = outcome !== null && outcome.fetcher === fetcher ? outcome : null
  return {
    data: current?.data,
    error: current?.error,
    loading: current === null,
    refetch,
    reload,
  }
}
