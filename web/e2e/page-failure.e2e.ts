// A page that throws while rendering, on the shipped console in the shell: it fails in its own
// place, and the window bar, the sidebar and the window's close go on working.
import type { Dialog, Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { openPage, useBrowserSuite } from './browser'

const suite = useBrowserSuite()

const fault = 'Date formatting is unavailable.'

/**
 * From now on the web view's date formatting throws, until `mendDates`: any page that shows a
 * time fails while rendering, the window bar and the sidebar show none.
 */
function breakDates(page: Page): Promise<void> {
  return page.evaluate((message) => {
    const prototype = Intl.DateTimeFormat.prototype
    const format = Object.getOwnPropertyDescriptor(prototype, 'format')!
    const saved = window as unknown as { __mendDates?: () => void }
    Object.defineProperty(prototype, 'format', {
      configurable: true,
      get() {
        throw new Error(message)
      },
    })
    saved.__mendDates = () => Object.defineProperty(prototype, 'format', format)
  }, fault)
}

const mendDates = (page: Page) => page.evaluate(() => (window as unknown as { __mendDates: () => void }).__mendDates())

describe('a page that throws', () => {
  it('shows its message and "Try again", the sidebar leads elsewhere, and the window closes without the lost page\'s question', async () => {
    const opened = await openPage(suite.browser, `${suite.server.origin}/index.html`, {
      bridge: true,
      allowProblems: true,
    })
    const { page } = opened
    const bridge = opened.bridge!
    page.setDefaultTimeout(10_000)
    const asked: string[] = []
    page.on('dialog', (dialog: Dialog) => {
      asked.push(dialog.message())
      void dialog.dismiss()
    })
    await page.getByRole('heading', { level: 1, name: 'Overview' }).waitFor()
    await bridge.waitForCommand('plugin:event|listen', 2)

    // An unsent reply: the case's guard would ask before the window closes.
    const sidebar = page.getByRole('navigation', { name: 'Management' })
    await sidebar.getByRole('button', { name: 'Support' }).click()
    await page.getByRole('table', { name: 'Inquiries' }).getByRole('row').filter({ hasText: 'Qel-DEMO1' }).click()
    const inquiry = page.getByRole('region', { name: 'Inquiry' })
    await inquiry.getByRole('button', { name: 'Reply', exact: true }).click()
    const reply = inquiry.getByRole('textbox', { name: 'Reply message' })
    await reply.fill('Not sent yet')

    // The next keystroke renders the case again, and its history's times throw.
    await breakDates(page)
    await reply.press('.')
    const notice = page.getByRole('region', { name: 'This page could not be shown.' })
    await notice.waitFor()
    expect(await notice.getByText(fault).count()).toBe(1)
    await notice.getByRole('button', { name: 'Try again' }).waitFor()
    expect(
      await page.locator('#main-content').getByRole('region', { name: 'This page could not be shown.' }).count(),
    ).toBe(1)
    expect(await page.getByRole('button', { name: 'Previous view' }).isEnabled()).toBe(true)
    expect(await inquiry.count()).toBe(0)
    // React reports the fault it caught; nothing else went wrong.
    expect(opened.problems.length).toBeGreaterThan(0)
    expect(opened.problems.every((problem) => problem.includes(fault))).toBe(true)

    // The failed page's guard went with it: the close asks nothing and goes through.
    await bridge.requestClose()
    await bridge.waitForCommand('plugin:window|destroy')
    expect(asked).toEqual([])

    await mendDates(page)
    await sidebar.getByRole('button', { name: 'Overview' }).click()
    await page.getByRole('heading', { level: 1, name: 'Overview' }).waitFor()
    expect(await notice.count()).toBe(0)
    expect(asked).toEqual([])
  })

  it('"Try again" brings the page back once the fault has passed', async () => {
    const opened = await openPage(suite.browser, `${suite.server.origin}/index.html`, { allowProblems: true })
    const { page } = opened
    page.setDefaultTimeout(10_000)
    await page.getByRole('heading', { level: 1, name: 'Overview' }).waitFor()
    await breakDates(page)
    await page.getByRole('navigation', { name: 'Management' }).getByRole('button', { name: 'Support' }).click()
    const notice = page.getByRole('region', { name: 'This page could not be shown.' })
    await notice.waitFor()
    await mendDates(page)
    await notice.getByRole('button', { name: 'Try again' }).click()
    await page.getByRole('table', { name: 'Inquiries' }).getByRole('row').filter({ hasText: 'Qel-DEMO1' }).waitFor()
    expect(await notice.count()).toBe(0)
    expect(opened.problems.every((problem) => problem.includes(fault))).toBe(true)
  })
})
