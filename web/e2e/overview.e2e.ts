// The overview in Chromium: the preview actor's landing page on the offline preview build, and the
// role views through the harness.
import type { Locator, Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { openPage, useBrowserSuite } from './browser'

const suite = useBrowserSuite()

const summary = (page: Page) => page.getByRole('region', { name: 'Operational summary' })

/** Card label to shown value, once no card is loading any more. */
async function cards(page: Page): Promise<Record<string, string>> {
  const region = summary(page)
  await region.getByRole('article').first().waitFor()
  await page.waitForFunction(() => !document.body.innerText.includes('Loading…'))
  const entries = await region
    .getByRole('article')
    .evaluateAll((nodes) =>
      nodes.map((node) => [node.querySelector('h3')?.textContent ?? '', node.querySelector('p')?.textContent ?? '']),
    )
  return Object.fromEntries(entries)
}

async function activityRows(page: Page): Promise<string[][]> {
  return page
    .getByRole('region', { name: 'Recent activity' })
    .getByRole('listitem')
    .evaluateAll((rows) => rows.map((row) => Array.from(row.querySelectorAll('p'), (p) => p.textContent ?? '')))
}

async function openPreview(): Promise<Page> {
  const { page } = await openPage(suite.browser, `${suite.server.origin}/index.html`)
  await page.getByRole('heading', { level: 1, name: 'Operations overview' }).waitFor()
  return page
}

async function resolveInquiry(page: Page, subject: string): Promise<void> {
  const grid = page.getByRole('table', { name: 'Inquiries' })
  await grid.getByRole('row').filter({ hasText: subject }).click()
  const inquiry: Locator = page.getByRole('region', { name: 'Inquiry' })
  await inquiry.getByRole('region', { name: 'Message history' }).waitFor()
  await inquiry.getByRole('button', { name: 'Inquiry status', exact: true }).click()
  await page.getByRole('button', { name: /^Inquiry status / }).click()
  await page.getByRole('option', { name: 'Resolved', exact: true }).click()
  await inquiry.getByRole('button', { name: 'Save inquiry status' }).click()
  await inquiry.getByText('Inquiry status saved.').waitFor()
}

describe('overview on the offline preview', () => {
  it('lands on the overview with four open inquiries and five received ones, newest first', async () => {
    const page = await openPreview()
    expect(await cards(page)).toEqual({ 'Open inquiries': '4' })
    const buttons = await summary(page).locator('button:not([aria-label])').allInnerTexts()
    expect(buttons).toEqual(['Open Support', 'Refresh'])
    const rows = await activityRows(page)
    expect(rows).toEqual([
      ['[Products] Qel One support · Qel-DEMO0', 'Inquiry received'],
      ['[Software] Business automation · Qel-DEMO1', 'Inquiry received'],
      ['[Cloud] Cloud and infrastructure · Qel-DEMO2', 'Inquiry received'],
      ['[Corporate] Partnerships · Qel-DEMO3', 'Inquiry received'],
      ['[Research] Research collaboration · Qel-DEMO4', 'Inquiry received'],
    ])
    const products = page.getByRole('region', { name: 'Product workspaces' }).getByRole('button')
    expect(await products.allInnerTexts()).toEqual(['ZELVO', 'Varrow', 'Tessin', 'Qel One'])
    expect(await products.evaluateAll((nodes) => nodes.map((node) => (node as HTMLButtonElement).disabled))).toEqual([
      true,
      true,
      true,
      true,
    ])
  })

  it('lays the cards out in two columns, four from a 1536 px wide window', async () => {
    const page = await openPreview()
    const grid = summary(page).locator('div.grid').first()
    const columns = () => grid.evaluate((node) => getComputedStyle(node).gridTemplateColumns.split(' ').length)
    expect(await columns()).toBe(2)
    await page.setViewportSize({ width: 1600, height: 900 })
    expect(await columns()).toBe(4)
  })

  it('leads from the card to the inbox filtered on open inquiries', async () => {
    const page = await openPreview()
    await cards(page)
    await page.getByRole('button', { name: 'Open open inquiries' }).click()
    const grid = page.getByRole('table', { name: 'Inquiries' })
    await grid.getByRole('row').nth(1).waitFor()
    await page.locator('.support-list [aria-busy="false"]').waitFor()
    expect(await grid.locator('tbody .ops-status').allInnerTexts()).toEqual(['Open', 'Open', 'Open', 'Open'])
    await page.getByRole('button', { name: 'Filters' }).click()
    expect(await page.getByRole('button', { name: /^Status / }).innerText()).toContain('Open')
  })

  it('counts one fewer after an open inquiry is resolved', async () => {
    const page = await openPreview()
    expect(await cards(page)).toEqual({ 'Open inquiries': '4' })
    await page.getByRole('navigation', { name: 'Management' }).getByRole('button', { name: 'Support' }).click()
    await page.getByRole('table', { name: 'Inquiries' }).getByRole('row').nth(5).waitFor()
    await resolveInquiry(page, 'Qel-DEMO3')
    await page.getByRole('navigation', { name: 'Management' }).getByRole('button', { name: 'Overview' }).click()
    await page.getByRole('heading', { level: 1, name: 'Operations overview' }).waitFor()
    expect(await cards(page)).toEqual({ 'Open inquiries': '3' })
  })

  it('reads again from empty on Refresh', async () => {
    const page = await openPreview()
    await cards(page)
    await page.getByRole('button', { name: 'Refresh' }).click()
    expect(await cards(page)).toEqual({ 'Open inquiries': '4' })
  })
})

describe('overview for other roles, through the harness', () => {
  async function openHarness(actor: string): Promise<Page> {
    const { page } = await openPage(
      suite.browser,
      `${suite.server.origin}/harness/harness.html?scenario=overview&actor=${actor}`,
    )
    await page.getByRole('heading', { level: 1, name: 'Operations overview' }).waitFor()
    return page
  }

  it('shows the full role set every card and action, and leads each to its page', async () => {
    const page = await openHarness('full')
    const shown = await cards(page)
    expect(Object.keys(shown)).toEqual([
      'Open inquiries',
      'Editorial drafts',
      'Published articles',
      'Unresolved privacy inquiries',
      'Deletion requests awaiting review',
    ])
    for (const value of Object.values(shown)) expect(value).toMatch(/^\d+$/)
    expect(await summary(page).locator('button:not([aria-label])').allInnerTexts()).toEqual([
      'Create article',
      'Open Support',
      'Review deletion requests',
      'Refresh',
    ])
    await page.getByRole('button', { name: 'Open deletion requests awaiting review' }).click()
    await page.getByRole('button', { name: 'Create article' }).click()
    await page.getByRole('region', { name: 'Product workspaces' }).getByRole('button', { name: 'ZELVO' }).click()
    expect(await page.getByRole('list', { name: 'Desk calls' }).getByRole('listitem').allInnerTexts()).toEqual([
      'go support deletion',
      'go publishing new',
      'change zelvo',
    ])
  })

  it('shows "Unavailable" and the connection text when the article read fails', async () => {
    const init = `window.__QEL_HARNESS_SETUP__ = (fake) => { fake.fail('/staff/articles', 'network') }`
    const { page } = await openPage(
      suite.browser,
      `${suite.server.origin}/harness/harness.html?scenario=overview&actor=publisher`,
      { init },
    )
    await page.getByRole('heading', { level: 1, name: 'Operations overview' }).waitFor()
    expect(await cards(page)).toEqual({ 'Editorial drafts': 'Unavailable', 'Published articles': 'Unavailable' })
    // The status line keeps its empty regions in the page; the one that speaks holds the text.
    expect(await summary(page).getByRole('alert').filter({ hasText: /\S/ }).innerText()).toBe(
      'The connection did not complete. Check the service and try again.',
    )
    expect(
      await page.getByText('Recent activity is unavailable while data loads or the service is offline.').isVisible(),
    ).toBe(true)
  })
})
