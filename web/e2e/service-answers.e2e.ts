// Answers as a JSON service writes them, on the harness page in Chromium under the production
// policy: empty fields as null, and rows the console cannot read, which it says it left out.
import type { Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { openPage, useBrowserSuite } from './browser'

const suite = useBrowserSuite()

const harness = (query: string) => `${suite.server.origin}/harness/harness.html${query}`

async function bodies(page: Page, path: string): Promise<unknown[]> {
  return page.evaluate(
    (wanted) =>
      (
        window as unknown as { __QEL_HARNESS__: { fake: { calls: { path: string; body: unknown }[] } } }
      ).__QEL_HARNESS__.fake.calls
        .filter((call) => call.path === wanted && call.body !== undefined)
        .map((call) => call.body),
    path,
  )
}

describe('answers with null fields and unreadable rows', () => {
  it('lists inquiries whose status never changed, and says how many entries it could not read', async () => {
    const init = `window.__QEL_HARNESS_SETUP__ = (fake) => {
      const entry = (id, subject) => ({ messageId: id, subject, category: 'qel_contact', status: 'open', text: 'Hi',
        source: 'website', from: 'Noor <noor@example.com>', attachmentCount: 0,
        receivedAt: '2026-03-01T08:00:00.000Z', statusChangedAt: null })
      fake.answerWith('/staff/inbox/search', { messages: [entry('a', 'First question'), entry('b', 'Second question'),
        { messageId: 'c' }, null] })
    }`
    const { page } = await openPage(suite.browser, harness('?scenario=support&actor=support'), { init })
    page.setDefaultTimeout(5000)
    const grid = page.getByRole('table', { name: 'Inquiries' })
    await grid.getByText('First question').waitFor()
    expect(await grid.locator('tbody tr').count()).toBe(2)
    expect(await page.getByRole('status').filter({ hasText: 'could not be read' }).innerText()).toBe(
      '2 entries could not be read and are not shown.',
    )
    // The alert regions stand empty in the page; none may say anything.
    expect(await page.getByRole('alert').filter({ hasText: /\S/ }).count()).toBe(0)
  })

  it('shows Teams whose revision and empty access fields are null, and sends the null revision back', async () => {
    const init = `window.__QEL_HARNESS_SETUP__ = (fake) => {
      const member = (uid, label, access) => ({ uid, label, email: uid + '@example.com', owner: null, active: true, access })
      fake.answerWith((call) => call.path === '/staff/teams' && call.body === undefined, {
        members: [member('amina', 'Amina Diallo', { teamId: 'care', manager: null, paused: null }),
          member('bo', 'Bo Lindqvist', { teamId: null, editorial: null, inbox: 'support' })],
        teams: [{ id: 'care', name: 'Care', description: '' }],
        activity: [{ action: 'Member added', subject: 'Bo Lindqvist', actor: 'amina', at: '2026-03-01T08:00:00Z',
          before: null, after: null }],
        owner: true, revision: null, next: null })
      // The service takes the change; its answer is not read.
      fake.answerWith((call) => call.path === '/staff/teams' && call.body !== undefined, {})
    }`
    const { page } = await openPage(suite.browser, harness('?scenario=teams&actor=manager'), { init })
    page.setDefaultTimeout(5000)
    const members = page.getByRole('table', { name: 'Members' })
    await members.getByText('Bo Lindqvist').waitFor()
    expect(await members.locator('tbody tr').count()).toBe(2)
    expect(await members.locator('tbody tr').filter({ hasText: 'Amina Diallo' }).innerText()).toContain('Care')
    // The alert regions stand empty in the page; none may say anything.
    expect(await page.getByRole('alert').filter({ hasText: /\S/ }).count()).toBe(0)

    await page.getByRole('button', { name: 'Teams', exact: true }).click()
    await page.getByRole('button', { name: 'Create team' }).click()
    const panel = page.getByRole('complementary', { name: 'Create team' })
    await panel.getByLabel('Name').fill('Field sales')
    await panel.getByRole('button', { name: 'Create team' }).click()
    await page.getByText('Changes saved.').waitFor()
    const sent = await bodies(page, '/staff/teams')
    expect(sent).toHaveLength(1)
    expect(sent[0]).toMatchObject({ action: 'team', name: 'Field sales', revision: null })
  })
})
