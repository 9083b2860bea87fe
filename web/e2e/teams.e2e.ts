// Teams administration in Chromium through the harness page, under the production policy: a team
// manager adds a member and renames a team, every change carrying the loaded revision.
import type { Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { openPage, useBrowserSuite } from './browser'

const suite = useBrowserSuite()

const harness = (query: string) => `${suite.server.origin}/harness/harness.html${query}`

interface LoggedCall {
  path: string
  body: unknown
  signal: boolean
}

/** The fake's call log, as the page made it. */
function calls(page: Page): Promise<LoggedCall[]> {
  return page.evaluate(() => {
    const state = (
      window as unknown as {
        __QEL_HARNESS__: { fake: { calls: { path: string; body: unknown; signal?: AbortSignal }[] } }
      }
    ).__QEL_HARNESS__
    return state.fake.calls.map((call) => ({ path: call.path, body: call.body, signal: call.signal !== undefined }))
  })
}

async function firstColumn(page: Page, table: string): Promise<string[]> {
  return page.getByRole('table', { name: table }).locator('tbody tr td:first-child').allInnerTexts()
}

describe('teams administration', () => {
  it('lets a team manager add a member and rename a team', async () => {
    const { page, policy } = await openPage(suite.browser, harness('?scenario=teams&actor=manager'))
    expect(policy).toBe(suite.server.policies['/harness/'])
    page.setDefaultTimeout(5000)
    await page.getByRole('table', { name: 'Members' }).waitFor()
    await page.getByText('Page 1').waitFor()

    await page.getByRole('button', { name: 'Add member' }).click()
    const panel = page.getByRole('complementary', { name: 'Add member' })
    await panel.getByLabel('Qel Account email').fill('ines@example.com')
    await panel.getByRole('combobox', { name: /^Team/ }).selectOption({ label: 'Customer care' })
    await panel.getByRole('combobox', { name: /^Support/ }).selectOption({ label: 'Support' })
    await panel.getByRole('button', { name: 'Add member' }).click()
    await page.getByRole('status').filter({ hasText: 'Changes saved.' }).waitFor()
    expect(await panel.count()).toBe(0)

    // Thirty sample members fill the first service page; the new one is on the second.
    await page.getByRole('button', { name: 'Next members page' }).click()
    await page.getByText('Page 2').waitFor()
    await page.getByRole('table', { name: 'Members' }).getByText('Ines Moreau').waitFor()
    const added = page.getByRole('table', { name: 'Members' }).getByRole('row').filter({ hasText: 'Ines Moreau' })
    expect(await added.locator('td').allInnerTexts()).toEqual([
      expect.stringContaining('Ines Moreau'),
      'ines@example.com',
      'Customer care',
      'Support',
      'Active',
    ])

    await page.getByRole('group', { name: 'Team sections' }).getByRole('button', { name: 'Teams' }).click()
    await page
      .getByRole('table', { name: 'Teams' })
      .getByRole('button', { name: /Customer care/ })
      .click()
    const team = page.getByRole('complementary', { name: 'Team' })
    await team.getByLabel('Name').fill('Care desk')
    await team.getByRole('button', { name: 'Save team' }).click()
    await page.getByRole('status').filter({ hasText: 'Changes saved.' }).waitFor()
    await page.getByRole('table', { name: 'Teams' }).getByText('Care desk').waitFor()
    expect(await firstColumn(page, 'Teams')).toEqual(['Editorial', 'Care desk'])

    const log = await calls(page)
    const changes = log.filter((call) => call.body !== undefined)
    expect(changes).toEqual([
      {
        path: '/staff/teams',
        body: {
          action: 'add',
          email: 'ines@example.com',
          access: { manager: false, paused: false, teamId: 'team-care', inbox: 'support' },
          revision: 'teams-r1',
        },
        signal: false,
      },
      {
        path: '/staff/teams',
        body: {
          action: 'team',
          id: 'team-care',
          name: 'Care desk',
          description: 'Answers the inbox.',
          revision: 'teams-r2',
        },
        signal: false,
      },
    ])
    expect(
      log
        .filter((call) => call.body === undefined)
        .every((call) => call.signal && call.path.startsWith('/staff/teams')),
    ).toBe(true)
  })

  it('is the Teams page of the whole console for a team manager', async () => {
    const { page } = await openPage(suite.browser, harness('?scenario=console&actor=manager'))
    page.setDefaultTimeout(5000)
    await page.getByRole('heading', { level: 1, name: 'Teams' }).waitFor()
    await page.getByRole('table', { name: 'Members' }).getByRole('row').nth(5).waitFor()
    expect(await page.getByRole('group', { name: 'Team sections' }).getByRole('button').allInnerTexts()).toEqual([
      'Members',
      'Teams',
      'Roles',
      'Activity',
    ])
  })
})
