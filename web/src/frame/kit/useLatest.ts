import { useLayoutEffect, useRef } from 'react'

/**
 * The latest value a component rendered with, for callbacks that keep their identity and
 * listeners that live longer than one render. It is read in handlers and effects, never
 * during render. The layout effect stores it as the render is committed, so passive effects
 * and the next event see it (a child's layout effect, which runs first, would not). Where the
 * compiler cannot tell it is a ref (a memoised callback that only reads it), name it `…Ref`.
 */
export function useLatest<T>(value: T): { readonly current: T } {
  const latest = useRef(value)
  useLayoutEffect(() => {
    latest.current = value
  }, [value])
  return latest
}
