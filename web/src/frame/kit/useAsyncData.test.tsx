import { act, renderHook, waitFor } from '@testing-library/react'
import { describe, expect, it } from 'vitest'
import { ApiError } from '../service'
import { useAsyncData, type Fetcher } from './useAsyncData'

interface Deferred<T> {
  promise: Promise<T>
  resolve: (value: T) => void
  reject: (reason: unknown) => void
}

function deferred<T>(): Deferred<T> {
  let resolve!: (value: T) => void
  let reject!: (reason: unknown) => void
  const promise = new Promise<T>((ok, fail) => {
    resolve = ok
    reject = fail
  })
  return { promise, resolve, reject }
}

/** A fetcher that ignores its signal, like the preview service, and hands out one pending answer per call. */
function controlledFetcher<T>() {
  const calls: { signal: AbortSignal; answer: Deferred<T> }[] = []
  const fetcher: Fetcher<T> = (signal) => {
    const answer = deferred<T>()
    calls.push({ signal, answer })
    return answer.promise
  }
  return { fetcher, calls }
}

async function settle(action: () => void) {
  await act(async () => {
    action()
    await Promise.resolve()
  })
}

describe('useAsyncData', () => {
  it('shows loading, then the answer', async () => {
    const { fetcher, calls } = controlledFetcher<string>()
    const { result } = renderHook(() => useAsyncData(fetcher))
    expect(result.current).toMatchObject({ data: undefined, error: undefined, loading: true })
    await settle(() => calls[0].answer.resolve('first'))
    expect(result.current).toMatchObject({ data: 'first', error: undefined, loading: false })
  })

  it.each([
    ['a service refusal', new ApiError(404), 'This record could not be found.'],
    [
      'a transport failure',
      new TypeError('Failed to fetch'),
      'The connection did not complete. Check the service and try again.',
    ],
  ])('turns %s into its text', async (_, failure, text) => {
    const { fetcher, calls } = controlledFetcher<string>()
    const { result } = renderHook(() => useAsyncData(fetcher))
    await settle(() => calls[0].answer.reject(failure))
    expect(result.current).toMatchObject({ data: undefined, error: text, loading: false })
  })

  it('treats a fetcher that throws at once like one that rejects', async () => {
    const fetcher: Fetcher<string> = () => {
      throw new ApiError(403)
    }
    const { result } = renderHook(() => useAsyncData(fetcher))
    await waitFor(() =>
      expect(result.current.error).toBe('This Qel Account does not have permission for this operation.'),
    )
  })

  it('drops the old data at once for a new fetcher, aborts the old load and ignores its late answer', async () => {
    const first = controlledFetcher<string>()
    const second = controlledFetcher<string>()
    const { result, rerender } = renderHook(({ fetcher }) => useAsyncData(fetcher), {
      initialProps: { fetcher: first.fetcher },
    })
    await settle(() => first.calls[0].answer.resolve('old'))
    expect(result.current.data).toBe('old')

    rerender({ fetcher: second.fetcher })
    expect(result.current).toMatchObject({ data: undefined, loading: true })
    expect(first.calls[0].signal.aborted).toBe(true)

    // A third fetcher replaces the second before it answers; the second answers anyway.
    const third = controlledFetcher<string>()
    rerender({ fetcher: third.fetcher })
    expect(second.calls[0].signal.aborted).toBe(true)
    await settle(() => second.calls[0].answer.resolve('late'))
    expect(result.current).toMatchObject({ data: undefined, loading: true })
    await settle(() => third.calls[0].answer.resolve('current'))
    expect(result.current.data).toBe('current')
  })

  it('drops a late failure of an aborted load', async () => {
    const { fetcher, calls } = controlledFetcher<string>()
    const { result } = renderHook(() => useAsyncData(fetcher))
    await settle(() => calls[0].answer.resolve('shown'))
    await settle(() => result.current.refetch())
    await settle(() => result.current.refetch())
    expect(calls[1].signal.aborted).toBe(true)
    await settle(() => calls[1].answer.reject(new ApiError(500)))
    expect(result.current).toMatchObject({ data: 'shown', error: undefined })
    await settle(() => calls[2].answer.resolve('fresh'))
    expect(result.current.data).toBe('fresh')
  })

  it('keeps the data on screen during a refetch, without loading, until the new answer', async () => {
    const { fetcher, calls } = controlledFetcher<string>()
    const { result } = renderHook(() => useAsyncData(fetcher))
    await settle(() => calls[0].answer.resolve('v1'))
    await settle(() => result.current.refetch())
    expect(calls).toHaveLength(2)
    expect(result.current).toMatchObject({ data: 'v1', loading: false })
    await settle(() => calls[1].answer.resolve('v2'))
    expect(result.current).toMatchObject({ data: 'v2', loading: false })
  })

  it('replaces the data by the error of a failed refetch, and the error by a later success', async () => {
    const { fetcher, calls } = controlledFetcher<string>()
    const { result } = renderHook(() => useAsyncData(fetcher))
    await settle(() => calls[0].answer.resolve('v1'))
    await settle(() => result.current.refetch())
    await settle(() => calls[1].answer.reject(new ApiError(429)))
    expect(result.current).toMatchObject({
      data: undefined,
      error: 'The request limit was reached. Wait briefly and try again.',
      loading: false,
    })
    await settle(() => result.current.refetch())
    expect(result.current.error).toBe('The request limit was reached. Wait briefly and try again.')
    await settle(() => calls[2].answer.resolve('v3'))
    expect(result.current).toMatchObject({ data: 'v3', error: undefined })
  })

  it('clears the data and shows loading on reload', async () => {
    const { fetcher, calls } = controlledFetcher<string>()
    const { result } = renderHook(() => useAsyncData(fetcher))
    await settle(() => calls[0].answer.reject(new ApiError(500)))
    expect(result.current.error).toBeDefined()
    await settle(() => result.current.reload())
    expect(result.current).toMatchObject({ data: undefined, error: undefined, loading: true })
    expect(calls).toHaveLength(2)
    await settle(() => calls[1].answer.resolve('again'))
    expect(result.current).toMatchObject({ data: 'again', loading: false })
  })

  it('loads again like a refetch when the extra key changes', async () => {
    const { fetcher, calls } = controlledFetcher<string>()
    const { result, rerender } = renderHook(({ extra }) => useAsyncData(fetcher, extra), { initialProps: { extra: 1 } })
    await settle(() => calls[0].answer.resolve('v1'))
    rerender({ extra: 2 })
    expect(calls).toHaveLength(2)
    expect(result.current).toMatchObject({ data: 'v1', loading: false })
    await settle(() => calls[1].answer.resolve('v2'))
    expect(result.current.data).toBe('v2')
  })

  it('does not load again when rendered with the same fetcher', async () => {
    const { fetcher, calls } = controlledFetcher<string>()
    const { rerender } = renderHook(() => useAsyncData(fetcher))
    rerender()
    rerender()
    expect(calls).toHaveLength(1)
  })

  it('aborts the running load when the component goes away', () => {
    const { fetcher, calls } = controlledFetcher<string>()
    const { unmount } = renderHook(() => useAsyncData(fetcher))
    unmount()
    expect(calls[0].signal.aborted).toBe(true)
  })
})
