// The harness page: the whole console or one page, any actor, the fake service behind it.
import { describe, expect, it } from 'vitest'
import { openPage, useBrowserSuite } from './browser'
import { harnessUrl } from './harness'

const suite = useBrowserSuite()

const harness = (query: string) => `${suite.server.origin}/harness/harness.html${query}`

it('builds harness addresses with their query', () => {
  expect(harnessUrl('http://x', 'console', { actor: 'support', workspace: 'zelvo' })).toBe(
    'http://x/harness/harness.html?scenario=console&actor=support&workspace=zelvo',
  )
})

describe('the harness page', () => {
  it('is served under the production policy with its own bundle hash', async () => {
    const { policy } = await openPage(suite.browser, harness(''))
    expect(policy).toBe(suite.server.policies['/harness/'])
    expect(policy).not.toBe(suite.server.policies['/'])
  })

  it('lists its scenarios without a scenario', async () => {
    const { page } = await openPage(suite.browser, harness(''))
    const links = await page.getByRole('link').allTextContents()
    expect(links).toEqual(expect.arrayContaining(['console', 'console-empty', 'kit-list', 'planned']))
  })

  it('says so for an unknown scenario', async () => {
    const { page } = await openPage(suite.browser, harness('?scenario=nothing-here'))
    await expect(page.getByRole('alert').textContent()).resolves.toBe('No harness scenario is called nothing-here.')
  })

  it('mounts the whole console for a named actor, with the fake behind it', async () => {
    const { page } = await openPage(suite.browser, harness('?scenario=console&actor=support'))
    await page.locator('#main-content').waitFor()
    const mounted = await page.evaluate(() => [window.__QEL_HARNESS__?.scenario, window.__QEL_HARNESS__?.actor.uid])
    expect(mounted).toEqual(['console', 'agent'])
    await page.waitForTimeout(300)
  })

  it('takes an actor given as JSON', async () => {
    const actor = encodeURIComponent(JSON.stringify({ uid: 'custom', scopes: { group: { manager: true } } }))
    const { page } = await openPage(suite.browser, harness(`?scenario=console&actor=${actor}`))
    await page.locator('.console-desk').waitFor()
    const uid = await page.evaluate(() => window.__QEL_HARNESS__?.actor.uid)
    expect(uid).toBe('custom')
  })
})
