// What e2e tests see of the harness page: its address and the globals it sets for them.
import type { Actor } from '../src/frame/navigation'
import type { FakeService } from '../test/fake-service/service'

declare global {
  interface Window {
    /** Set by the harness once the scenario is mounted. */
    __QEL_HARNESS__?: { scenario: string; actor: Actor; fake: FakeService }
    /** Set by an init script to prepare the fake before the scenario mounts. */
    __QEL_HARNESS_SETUP__?: (fake: FakeService, params: URLSearchParams) => void
  }
}

/** The harness page for a scenario, with further query parameters (actor, workspace …). */
export function harnessUrl(origin: string, scenario: string, params: Record<string, string> = {}): string {
  const query = new URLSearchParams({ scenario, ...params })
  return `${origin}/harness/harness.html?${query.toString()}`
}
