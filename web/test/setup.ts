import '@testing-library/jest-dom/vitest'
import { cleanup, configure } from '@testing-library/react'
import { afterEach, beforeEach, vi } from 'vitest'
import { installBrowserFakes, resetBrowserFakes } from './env'

// Formatting must not depend on the machine: the config pins these, and a run that escapes them stops here.
const resolved = new Intl.DateTimeFormat().resolvedOptions()
if (resolved.locale !== 'en-US' || resolved.timeZone !== 'UTC') {
  throw new Error(`Tests need locale en-US and time zone UTC, got ${resolved.locale} and ${resolved.timeZone}`)
}

installBrowserFakes()

// findBy/waitFor wait for what the page does next; on a loaded machine that can take longer than a second.
configure({ asyncUtilTimeout: 5_000 })

beforeEach(() => {
  resetBrowserFakes()
})

afterEach(() => {
  cleanup()
  vi.useRealTimers()
  try {
    window.localStorage.clear()
    window.sessionStorage.clear()
  } catch {
    // A test may have replaced storage with one that throws.
  }
})
