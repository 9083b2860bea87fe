import { useCallback, useEffect, useState } from 'react'
import { useLatest } from '../kit'

export const PREFERENCE_PREFIX = 'qel-console.'

function readStored(key: string): string | null {
  try {
    return window.localStorage.getItem(PREFERENCE_PREFIX + key)
  } catch {
    return null
  }
}

function writeStored(key: string, value: string): void {
  try {
    window.localStorage.setItem(PREFERENCE_PREFIX + key, value)
  } catch {
    // Storage can be full or switched off; the value still holds for this session.
  }
}

// A preference in local storage that only ever takes one of its allowed values.
export function usePersistedChoice<T extends string>(
  key: string,
  allowed: readonly T[],
  fallback: T,
): [T, (value: T) => void] {
  const [value, setValue] = useState<T>(() => {
    const stored = readStored(key)
    return allowed.find((candidate) => candidate === stored) ?? fallback
  })

  useEffect(() => {
    writeStored(key, value)
  }, [key, value])

  // Callers pass a fresh list each render; the setter must keep its identity.
  const allowedNow = useLatest(allowed)
  const choose = useCallback(
    (next: T) => {
      if (allowedNow.current.includes(next)) setValue(next)
    },
    [allowedNow],
  )

  return [value, choose]
}
