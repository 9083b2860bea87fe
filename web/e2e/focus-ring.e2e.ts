// The kit's focus ring in Chromium on controls that drew none, or only the engine's own: the
// pager while it holds the focus for two disabled buttons, the month field of "Add month" and
// "Send reply" in a support case. A component test cannot see CSS; these read the computed outline.
import type { Locator } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { openPage, useBrowserSuite } from './browser'
import { harnessUrl, openCatalogHoldingLaterPages, articlePager } from './harness'

const suite = useBrowserSuite()

interface Ring {
  style: string
  width: string
  color: string
  offset: string
  shadow: string
}

/** The outline the element draws now. */
function ringOf(locator: Locator): Promise<Ring> {
  return locator.evaluate((element) => {
    const style = getComputedStyle(element)
    return {
      style: style.outlineStyle,
      width: style.outlineWidth,
      color: style.outlineColor,
      offset: style.outlineOffset,
      shadow: style.boxShadow,
    }
  })
}

/** The kit's ring as the element would draw it: two pixels of the series colour it sees, one pixel out. */
function kitRingAt(locator: Locator): Promise<Ring> {
  return locator.evaluate((element) => {
    const series = getComputedStyle(element).getPropertyValue('--ops-series').trim()
    if (series === '') throw new Error('the element sees no series colour')
    const probe = document.createElement('span')
    probe.style.color = series
    document.body.append(probe)
    const color = getComputedStyle(probe).color
    probe.remove()
    return { style: 'solid', width: '2px', color, offset: '1px', shadow: 'none' }
  })
}

function seriesAt(locator: Locator): Promise<string> {
  return locator.evaluate((element) => getComputedStyle(element).getPropertyValue('--ops-series').trim())
}

function isFocused(locator: Locator): Promise<boolean> {
  return locator.evaluate((element) => element === document.activeElement)
}

async function expectKitRing(locator: Locator): Promise<void> {
  await expect.poll(() => isFocused(locator)).toBe(true)
  expect(await ringOf(locator)).toEqual(await kitRingAt(locator))
}

async function expectNoRing(locator: Locator): Promise<void> {
  expect(await isFocused(locator)).toBe(false)
  expect((await ringOf(locator)).style).toBe('none')
}

describe('the kit focus ring', () => {
  it('shows on the article pager while it holds the focus and the next page loads', async () => {
    const page = await openCatalogHoldingLaterPages(suite.browser, suite.server.origin)
    const pager = articlePager(page)
    const previous = page.getByRole('button', { name: 'Previous articles page' })
    const next = page.getByRole('button', { name: 'Next articles page' })
    await expectNoRing(pager)
    await next.focus()
    await page.keyboard.press('Enter')
    await page.locator('.publishing-catalog [aria-busy="true"]').waitFor()
    await expect(previous.isDisabled()).resolves.toBe(true)
    await expect(next.isDisabled()).resolves.toBe(true)
    await expectKitRing(pager)

    await page.evaluate(() => (window as unknown as { __held: { release(): void } }).__held.release())
    await page.locator('.publishing-catalog [aria-busy="false"]').waitFor()
    await expect.poll(() => isFocused(previous)).toBe(true)
    await expectNoRing(pager)
  })

  it('shows on the "Completed month" field reached by keyboard, as on the form fields beside it', async () => {
    const { page } = await openPage(
      suite.browser,
      harnessUrl(suite.server.origin, 'localdata', { actor: 'preview', page: 'usage' }),
    )
    await page.locator('section.ops').waitFor()
    await page.getByRole('button', { name: 'Add month', exact: true, expanded: false }).click()
    const form = page.getByRole('complementary', { name: 'Add month' })
    const month = form.getByLabel('Completed month')
    const reads = form.getByRole('spinbutton', { name: 'Database reads' })
    await reads.focus()
    await expectNoRing(month)
    const fieldRing = await ringOf(reads)
    await page.keyboard.press('Shift+Tab')
    await expectKitRing(month)
    expect(await ringOf(month)).toEqual(fieldRing)
    // A key that changes the focused part of the field keeps the ring on the field.
    await page.keyboard.press('ArrowUp')
    await expectKitRing(month)
  })

  it.each(['light', 'dark'] as const)('shows on "Send reply" reached from the reply text, %s', async (theme) => {
    const { page } = await openPage(suite.browser, harnessUrl(suite.server.origin, 'support'))
    await page.evaluate((dark) => document.documentElement.classList.toggle('dark', dark), theme === 'dark')
    await page.locator('.support-list [aria-busy="false"]').waitFor()
    await page.getByRole('table', { name: 'Inquiries' }).locator('tbody tr').first().click()
    const inquiry = page.getByRole('region', { name: 'Inquiry' })
    await inquiry.getByRole('region', { name: 'Message history' }).waitFor()
    await inquiry.getByRole('button', { name: 'Reply', exact: true }).click()
    const text = inquiry.getByRole('textbox', { name: 'Reply message' })
    await expect.poll(() => isFocused(text)).toBe(true)
    await page.keyboard.type('We will look at it today.')
    const send = inquiry.getByRole('button', { name: 'Send reply' })
    await expectNoRing(send)
    await page.keyboard.press('Tab')
    await expectKitRing(send)
    // Outside the list, the button still takes the colour the list's own controls have in this theme.
    expect(await seriesAt(send)).toBe(await seriesAt(page.locator('section.support-list')))
  })
})
