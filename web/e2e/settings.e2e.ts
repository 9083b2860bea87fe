// The settings area in Chromium on the offline preview build, and its failures through the harness.
import type { Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { openPage, useBrowserSuite } from './browser'

const suite = useBrowserSuite()

const sidebar = (page: Page) => page.getByRole('navigation', { name: 'Management' })
const rail = (page: Page) => page.getByRole('navigation', { name: 'Settings sections' })

async function openPreview(colorScheme: 'light' | 'dark' = 'light'): Promise<Page> {
  const { page } = await openPage(suite.browser, `${suite.server.origin}/index.html`, { colorScheme })
  await page.getByRole('heading', { level: 1, name: 'Operations overview' }).waitFor()
  return page
}

const isDark = (page: Page) => page.evaluate(() => document.documentElement.classList.contains('dark'))
const mainBackground = (page: Page) =>
  page.locator('#main-content').evaluate((node) => getComputedStyle(node).backgroundColor)

describe('settings on the offline preview', () => {
  it('hides a section from the sidebar once the choice is saved', async () => {
    const page = await openPreview()
    expect(
      await sidebar(page)
        .getByRole('button', { name: /^Gallery/ })
        .count(),
    ).toBe(1)
    await page.getByRole('button', { name: 'Choose sections' }).click()
    await page.getByRole('heading', { level: 1, name: 'Sections' }).waitFor()
    const save = page.getByRole('button', { name: 'Save' })
    expect(await save.isDisabled()).toBe(true)
    await page.getByRole('switch', { name: 'Gallery' }).click()
    expect(await page.getByRole('switch', { name: 'Gallery' }).isChecked()).toBe(false)
    await save.click()
    await page.getByRole('status').filter({ hasText: 'Sections saved.' }).waitFor()
    expect(await save.isDisabled()).toBe(true)

    await page.getByRole('button', { name: 'Back to workspace' }).click()
    await page.getByRole('heading', { level: 1, name: 'Operations overview' }).waitFor()
    expect(
      await sidebar(page)
        .getByRole('button', { name: /^Gallery/ })
        .count(),
    ).toBe(0)
    expect(
      await sidebar(page)
        .getByRole('button', { name: /^Website/ })
        .count(),
    ).toBe(1)

    // The preview keeps the choice for the session only.
    await page.reload()
    await page.getByRole('heading', { level: 1, name: 'Operations overview' }).waitFor()
    expect(
      await sidebar(page)
        .getByRole('button', { name: /^Gallery/ })
        .count(),
    ).toBe(1)
  })

  it('asks before leaving an unsaved choice, and stays when declined', async () => {
    const page = await openPreview()
    await page.getByRole('button', { name: 'Choose sections' }).click()
    await page.getByRole('switch', { name: 'Orders', exact: true }).click()
    const asked: string[] = []
    page.once('dialog', (dialog) => {
      asked.push(dialog.message())
      void dialog.dismiss()
    })
    await rail(page).getByRole('button', { name: 'Appearance' }).click()
    expect(asked).toEqual(['Discard your section changes?'])
    expect(await page.getByRole('heading', { level: 1 }).innerText()).toBe('Sections')
    expect(await page.getByRole('switch', { name: 'Orders', exact: true }).isChecked()).toBe(false)
  })

  it('switches the console to the chosen theme at once and keeps it over a reload', async () => {
    const page = await openPreview('light')
    const light = await mainBackground(page)
    expect(await isDark(page)).toBe(false)
    await page.getByRole('button', { name: 'Settings', exact: true }).click()
    await rail(page).getByRole('button', { name: 'Appearance' }).click()
    const theme = page.getByRole('combobox', { name: 'Theme' })
    expect(await theme.inputValue()).toBe('system')
    await theme.selectOption('dark')
    expect(await isDark(page)).toBe(true)
    expect(await mainBackground(page)).not.toBe(light)
    expect(await page.evaluate(() => localStorage.getItem('qel-console.theme'))).toBe('dark')

    await page.reload()
    await page.getByRole('heading', { level: 1, name: 'Operations overview' }).waitFor()
    expect(await isDark(page)).toBe(true)
  })

  it('follows the system theme while "System" is chosen', async () => {
    const page = await openPreview('dark')
    expect(await isDark(page)).toBe(true)
    await page.emulateMedia({ colorScheme: 'light' })
    await page.waitForFunction(() => !document.documentElement.classList.contains('dark'))
    await page.emulateMedia({ colorScheme: 'dark' })
    await page.waitForFunction(() => document.documentElement.classList.contains('dark'))
  })

  it('shows the preview account and verifies the connection', async () => {
    const page = await openPreview()
    await page.getByRole('button', { name: 'Settings', exact: true }).click()
    await page.getByRole('heading', { level: 1, name: 'Account' }).waitFor()
    expect(await page.getByText('No Access', { exact: true }).count()).toBe(1)
    expect(await page.getByText('Support', { exact: true }).count()).toBe(1)
    expect(await rail(page).getByRole('button', { name: 'Publishing' }).count()).toBe(0)
    await rail(page).getByRole('button', { name: 'Connection' }).click()
    await page.getByText('Verified', { exact: true }).waitFor()
  })
})

describe('settings through the harness', () => {
  it('keeps the draft and shows the error when the save fails', async () => {
    const init = `window.__QEL_HARNESS_SETUP__ = (fake) => { fake.fail('/staff/sections', 'network') }`
    const { page } = await openPage(
      suite.browser,
      `${suite.server.origin}/harness/harness.html?scenario=settings&actor=preview&item=sections`,
      { init },
    )
    await page.getByRole('heading', { level: 1, name: 'Sections' }).waitFor()
    await page.getByRole('switch', { name: 'Orders', exact: true }).click()
    await page.getByRole('button', { name: 'Save' }).click()
    await page
      .getByRole('alert')
      .filter({ hasText: 'The connection did not complete. Check the service and try again.' })
      .waitFor()
    expect(await page.getByRole('switch', { name: 'Orders', exact: true }).isChecked()).toBe(false)
    expect(await page.getByRole('button', { name: 'Save' }).isEnabled()).toBe(true)
    expect(await page.getByRole('status', { name: 'Hidden sections' }).innerText()).toBe('')
  })

  it('lays the chooser out in columns at least 290 px wide under a sticky bar', async () => {
    const { page } = await openPage(
      suite.browser,
      `${suite.server.origin}/harness/harness.html?scenario=settings&actor=preview&item=sections`,
      {
        viewport: { width: 1440, height: 900 },
      },
    )
    await page.getByRole('heading', { level: 1, name: 'Sections' }).waitFor()
    const layer = page.locator('.console-choice-layer').first()
    const columns = await layer.evaluate((node) =>
      getComputedStyle(node).gridTemplateColumns.split(' ').map(parseFloat),
    )
    expect(columns.length).toBeGreaterThanOrEqual(2)
    for (const width of columns) expect(width).toBeGreaterThanOrEqual(290)
    const bar = page.locator('.console-choice-bar')
    expect(await bar.evaluate((node) => getComputedStyle(node).position)).toBe('sticky')
  })
})
