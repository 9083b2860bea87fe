// The local-data pages in Chromium: a workspace file opened through the file input of the built
// console under the production policy, and the chart's labels and the month form's validation
// through the harness.
import type { Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { openPage, useBrowserSuite } from './browser'
import { monthBefore } from './months'

const suite = useBrowserSuite()

function month(count: number, spend: number) {
  return {
    month: monthBefore(count),
    costs: { database: spend, compute: 100, storage: 50, delivery: 25, identity: 10, email: 5, other: 1 },
    reads: 1000 * count,
    writes: 10,
    requests: 100,
    storageGB: 2.5,
    transferGB: 1.25,
    users: 40,
  }
}

const workspaceFile = JSON.stringify({
  workspace: 'group',
  months: [month(3, 900), month(1, 1300), month(2, 1100)],
  budget: 2000,
  staff: [
    { name: 'Thandi Mokoena', team: 'Support', role: 'Team lead', assigned: 6, status: 'Active' },
    { name: 'Pieter <b>V.</b>', team: 'Publishing', role: 'Editor', assigned: 4, status: 'Away' },
  ],
  activity: [
    {
      action: 'Paused queue',
      target: 'Access requests',
      actor: 'Sipho N.',
      area: 'Queues',
      at: '2025-03-24T11:50:00Z',
    },
  ],
})

async function openSection(page: Page, name: string): Promise<void> {
  // The row's name also carries its note for sections the navigation model counts as not ready.
  await page
    .getByRole('navigation', { name: 'Management' })
    .getByRole('button', { name: new RegExp(`^${name}\\b`) })
    .click()
  await page.getByRole('heading', { level: 1, name }).waitFor()
}

async function chooseFile(page: Page, content: string | Buffer): Promise<void> {
  const buffer = typeof content === 'string' ? Buffer.from(content) : content
  await page.locator('input[type="file"]').setInputFiles({ name: 'group.json', mimeType: 'application/json', buffer })
}

describe('local data on the offline preview', () => {
  it('opens a workspace file and shows its tables, figures and chart without a policy violation', async () => {
    const { page, problems } = await openPage(suite.browser, `${suite.server.origin}/index.html`)
    await page.getByRole('heading', { level: 1, name: 'Operations overview' }).waitFor()
    await openSection(page, 'Staff')
    await page.locator('.ops-empty').getByText('No staff loaded').waitFor()

    await page.getByRole('button', { name: 'Local data', exact: true, expanded: false }).click()
    const panel = page.getByRole('complementary', { name: 'Local data' })
    await chooseFile(page, '{"workspace": "zelvo", "staff": []}')
    expect(await panel.getByRole('alert').innerText()).toBe('Choose a file for this workspace (group).')
    // A name in Latin-1, not UTF-8: refused instead of read with a replacement character.
    const [before, after] = workspaceFile.split('Pieter')
    await chooseFile(page, Buffer.concat([Buffer.from(before), Buffer.from([0x50, 0xe9]), Buffer.from(after)]))
    await panel.getByRole('alert').getByText('Choose a valid JSON file.').waitFor()
    await chooseFile(page, workspaceFile)
    await panel.getByText('Replace this workspace’s session data with 3 months and 3 work records?').waitFor()
    await panel.getByRole('button', { name: 'Load file' }).click()
    await panel.waitFor({ state: 'detached' })

    const staff = page.getByRole('table', { name: 'Staff' })
    const names = await staff.locator('tbody td:first-child .ops-elide').allInnerTexts()
    expect(names).toEqual(['Thandi Mokoena', 'Pieter <b>V.</b>'])
    expect(await staff.locator('tbody b').count()).toBe(0)
    expect(await staff.locator('tbody .ops-initials').allInnerTexts()).toEqual(['TM', 'P<'])
    await page.getByRole('button', { name: 'Away', exact: true }).click()
    expect(await page.locator('.ops-count').innerText()).toBe('1 record')

    await openSection(page, 'Activity log')
    expect(await page.getByRole('table', { name: 'Activity log' }).locator('tbody td').nth(4).innerText()).toMatch(
      /^24 Mar 2025, \d\d:50$/,
    )

    await openSection(page, 'Cost control')
    const chart = page.locator('.ops-chart')
    await chart.waitFor()
    const spend = await page.locator('.ops-numbers dd').first().innerText()
    expect(spend.replace(/\s/g, ' ')).toBe('R 1 491,00')
    expect(await chart.locator('.ops-tick').allTextContents()).toEqual(['R2K', 'R1.5K', 'R1K', 'R500', 'R0'])
    expect(await chart.locator('.ops-line').getAttribute('points')).toMatch(/^0,\S+ 450,\S+ 900,\S+$/)
    const plot = await chart.locator('.ops-plot').boundingBox()
    expect(plot?.height).toBeGreaterThanOrEqual(132)
    // The range input lies over the whole plot and drives the readout.
    await chart.locator('.ops-range').focus()
    await page.keyboard.press('Home')
    expect(await chart.locator('.ops-readout').innerText()).toContain(' · R')
    expect(await chart.locator('.ops-guide').count()).toBe(1)

    await openSection(page, 'Forecast')
    const rows = page.getByRole('table', { name: 'Forecast' }).locator('tbody tr')
    expect(await rows.count()).toBe(6)
    expect((await rows.first().locator('td').nth(1).innerText()).replace(/\s/g, ' ')).toBe('R 1 691,00')
    expect(await page.locator('.ops-chart .ops-dot[data-future="true"]').count()).toBe(1)
    expect(problems).toEqual([])
  })
})

/** Whether the element lies inside the visible part of its side panel, which scrolls on its own. */
function inPanelView(page: Page, name: string): Promise<boolean> {
  return page
    .getByRole('complementary')
    .getByRole('button', { name, exact: true })
    .evaluate((element) => {
      const box = element.getBoundingClientRect()
      const pane = (element.closest('aside') as HTMLElement).getBoundingClientRect()
      return box.top >= pane.top && box.bottom <= Math.min(pane.bottom, window.innerHeight)
    })
}

describe('removal questions at the foot of a side panel', () => {
  it('scroll into view in the smallest window', async () => {
    const { page } = await openPage(suite.browser, `${suite.server.origin}/index.html`, {
      viewport: { width: 960, height: 640 },
    })
    await page.getByRole('heading', { level: 1, name: 'Operations overview' }).waitFor()
    await openSection(page, 'Usage')
    await page.getByRole('button', { name: 'Add month', exact: true, expanded: false }).click()
    const form = page.getByRole('complementary', { name: 'Add month' })
    await form.getByRole('spinbutton', { name: 'Monthly budget · ZAR' }).fill('10')
    await form.getByRole('button', { name: 'Fill unused fields with zero' }).click()
    await form.getByRole('button', { name: 'Save month' }).click()
    await form.waitFor({ state: 'detached' })

    await page.getByRole('button', { name: 'Edit month' }).click()
    await page
      .getByRole('complementary', { name: 'Edit month' })
      .getByRole('button', { name: 'Remove', exact: true })
      .click()
    expect(await inPanelView(page, 'Confirm removal')).toBe(true)
    await page.keyboard.press('Escape')

    await page.getByRole('button', { name: 'Local data', exact: true, expanded: false }).click()
    const panel = page.getByRole('complementary', { name: 'Local data' })
    // The open example makes the panel taller than the window.
    await panel.locator('summary').click()
    await panel.getByRole('textbox', { name: 'Example JSON' }).waitFor()
    await panel.getByRole('button', { name: 'Clear local data' }).click()
    expect(await inPanelView(page, 'Remove data')).toBe(true)
  })
})

describe('local data through the harness', () => {
  async function harness(pageId: string, viewport = { width: 1280, height: 850 }): Promise<Page> {
    const { page } = await openPage(
      suite.browser,
      `${suite.server.origin}/harness/harness.html?scenario=localdata&actor=preview&page=${pageId}`,
      { viewport },
    )
    await page.locator('section.ops').waitFor()
    return page
  }

  async function visibleMonthLabels(page: Page): Promise<number[]> {
    return page
      .locator('.ops-month-tick')
      .evaluateAll((ticks) =>
        ticks.flatMap((tick, index) => (getComputedStyle(tick).display === 'none' ? [] : [index])),
      )
  }

  it('keeps every month label on a wide chart and five on a narrow one', async () => {
    const page = await harness('usage')
    await page.getByRole('button', { name: 'Preview example' }).click()
    await page.locator('.ops-chart').waitFor()
    expect(await visibleMonthLabels(page)).toEqual([0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11])
    await page.setViewportSize({ width: 560, height: 850 })
    expect(await visibleMonthLabels(page)).toEqual([0, 3, 6, 9, 11])
    // The figures fall to two columns and the share bars go.
    const columns = await page
      .locator('.ops-numbers')
      .evaluate((list) => getComputedStyle(list).gridTemplateColumns.split(' ').length)
    expect(columns).toBe(2)
  })

  it('leaves a half-typed number alone when filling zeros, so the form refuses to save', async () => {
    const page = await harness('usage')
    await page.getByRole('button', { name: 'Add month', exact: true, expanded: false }).click()
    const form = page.getByRole('complementary', { name: 'Add month' })
    await form.getByRole('spinbutton', { name: 'Database reads' }).focus()
    await page.keyboard.type('1e')
    await form.getByRole('button', { name: 'Fill unused fields with zero' }).click()
    expect(await form.getByRole('spinbutton', { name: 'Database writes' }).inputValue()).toBe('0')
    expect(
      await form
        .getByRole('spinbutton', { name: 'Database reads' })
        .evaluate((input) => (input as HTMLInputElement).validity.badInput),
    ).toBe(true)
    await form.getByRole('button', { name: 'Save month' }).click()
    expect(await form.isVisible()).toBe(true)
    expect(await page.locator('.ops-empty').getByText('No monthly figures yet').isVisible()).toBe(true)

    // Leaving with the unsaved input asks first; declining keeps the form.
    page.once('dialog', (dialog) => {
      expect(dialog.message()).toBe('Discard unsaved monthly figures?')
      void dialog.dismiss()
    })
    await page.getByRole('navigation', { name: 'Local data pages' }).getByRole('button', { name: 'staff' }).click()
    expect(await form.isVisible()).toBe(true)
  })
})
