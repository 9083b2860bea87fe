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

// findBy/waitFor end when the page does what they wait for; the bound only catches a hang. On a
// loaded machine the body editor alone can take over five seconds to mount in jsdom.
configure({ asyncUtilTimeout: 20_000 })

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
