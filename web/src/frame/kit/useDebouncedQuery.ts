import { useCallback, useEffect, useState } from 'react'

export interface DebouncedQuery {
  /** What the search box shows. */
  text: string
  setText: (text: string) => void
  /** What the page searches for. */
  query: string
  /** The box holds text that has not been searched yet. */
  waiting: boolean
  /** Search for the box's text now. */
  apply: () => void
}

export const searchDelayMs = 280

export function useDebouncedQuery(): DebouncedQuery {
  const [text, setText] = useState('')
  const [query, setQuery] = useState('')

  useEffect(() => {
    const timer = window.setTimeout(() => setQuery(text), searchDelayMs)
    return () => window.clearTimeout(timer)
  }, [text])

  const apply = useCallback(() => setQuery(text), [text])

  return { text, setText, query, waiting: text !== query, apply }
}
