// What e2e tests see of the harness page: its address and the globals it sets for them.
import type { Browser, Locator, Page } from 'playwright-core'
import type { Actor } from '../src/frame/navigation'
import type { FakeService } from '../test/fake-service/service'
import { openPage } from './browser'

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

/**
 * The publishing page whose later article pages the fake holds (as `window.__held`) until the test
 * releases them; it returns once the first page is in.
 */
export async function openCatalogHoldingLaterPages(browser: Browser, origin: string): Promise<Page> {
  const init = 'window.__QEL_HARNESS_SETUP__ = (fake) => { window.__held = fake.hold(/[?&]after=/) }'
  const { page } = await openPage(browser, harnessUrl(origin, 'publishing'), {
    init,
    // The website's stories are refused by the production policy; that refusal is not looked at here.
    allowProblems: true,
  })
  await page.locator('.publishing-catalog [aria-busy="false"]').waitFor()
  return page
}

/** The catalog's cursor pager: the footer with the article page buttons, not the grid's line. */
export function articlePager(page: Page): Locator {
  return page.locator('footer.publishing-pagination', {
    has: page.getByRole('button', { name: 'Next articles page' }),
  })
}
