// The list kit in a real browser, on the harness page built from it alone.
import type { Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { openPage, useBrowserSuite, type OpenOptions } from './browser'

const suite = useBrowserSuite()

async function kitList(query = '', options: OpenOptions = {}): Promise<Page> {
  const { page } = await openPage(
    suite.browser,
    `${suite.server.origin}/harness/harness.html?scenario=kit-list${query}`,
    options,
  )
  return page
}

const header = (page: Page, name: string) => page.getByRole('columnheader', { name })

describe('the grid in a real layout', () => {
  it('loads through the fake and pages its 25 members by 20', async () => {
    const page = await kitList()
    await expect.poll(() => page.locator('tbody tr').count()).toBe(20)
    await expect(page.locator('.publishing-pagination [aria-live="polite"]').textContent()).resolves.toBe('1–20 of 25')
    await page.getByRole('button', { name: 'Next rows' }).click()
    await expect.poll(() => page.locator('tbody tr').count()).toBe(5)
  })

  it.each([
    [1280, true, true],
    [860, false, true],
    [640, false, false],
  ])(
    'at a window %i px wide shows the first-drop column: %s, the second-drop column: %s',
    async (width, first, second) => {
      const page = await kitList('', { viewport: { width, height: 800 } })
      await header(page, 'Member').waitFor()
      await expect(header(page, 'Roles').isVisible()).resolves.toBe(first)
      await expect(header(page, 'Team').isVisible()).resolves.toBe(second)
      await expect(page.locator('tbody tr:first-child td[data-drop="first"]').isVisible()).resolves.toBe(first)
    },
  )

  it('keeps the header row in sight at the top of the page scroll area while the rows scroll', async () => {
    const { page } = await openPage(
      suite.browser,
      `${suite.server.origin}/harness/harness.html?scenario=console&actor=full`,
      { viewport: { width: 1280, height: 600 }, allowProblems: true },
    )
    await page
      .locator('#console-sidebar')
      .getByRole('button', { name: /^Publishing/ })
      .click()
    await page.locator('.publishing-catalog [aria-busy="false"]').waitFor()
    const placed = await page.evaluate(() => {
      const main = document.getElementById('main-content')!
      const box = main.querySelector<HTMLElement>('.ops-grid-scroll')!
      main.scrollTop = main.scrollHeight
      box.scrollTop = box.scrollHeight
      const area = main.getBoundingClientRect()
      const header = box.querySelector('th')!.getBoundingClientRect()
      const rows = box.querySelectorAll('tbody tr')
      const first = rows[0].getBoundingClientRect()
      const last = rows[rows.length - 1].getBoundingClientRect()
      return {
        headerInArea: header.top >= area.top && header.bottom <= area.bottom,
        firstRowUnderHeader: first.bottom <= header.bottom,
        lastRowInArea: last.bottom <= area.bottom + 1,
      }
    })
    expect(placed).toEqual({ headerInArea: true, firstRowUnderHeader: true, lastRowInArea: true })
  })

  it('elides long cells instead of widening the table past the window', async () => {
    const page = await kitList('', { viewport: { width: 700, height: 800 } })
    await header(page, 'Member').waitFor()
    const overflow = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth)
    expect(overflow).toBeLessThanOrEqual(0)
  })
})

describe('the side panel in a real browser', () => {
  it('takes the focus when opened, closes on Escape and gives the focus back', async () => {
    const page = await kitList()
    const open = page.locator('tbody tr').first().locator('button.ops-open')
    await open.click()
    const panel = page.locator('aside.ops-panel')
    await expect.poll(() => panel.evaluate((element) => element === document.activeElement)).toBe(true)
    await expect(open.getAttribute('aria-expanded')).resolves.toBe('true')
    await expect(page.locator('.publishing-catalog-layout').getAttribute('data-pane')).resolves.toBe('true')
    await page.keyboard.press('Escape')
    await expect.poll(() => panel.count()).toBe(0)
    await expect.poll(() => open.evaluate((element) => element === document.activeElement)).toBe(true)
  })

  it('asks before a dirty panel closes, and stays when declined', async () => {
    const page = await kitList()
    await page.locator('tbody tr').first().locator('button.ops-open').click()
    await page.locator('aside.ops-panel input').fill('Changed name')
    const questions: string[] = []
    page.on('dialog', (dialog) => {
      questions.push(dialog.message())
      void dialog.dismiss()
    })
    await page.keyboard.press('Escape')
    await expect.poll(() => questions).toEqual(['Discard changes to this member?'])
    await expect(page.locator('aside.ops-panel input').inputValue()).resolves.toBe('Changed name')
  })
})

describe('loading and failure through the fake', () => {
  const holdTeams = "window.__QEL_HARNESS_SETUP__ = (fake) => { window.__held = fake.hold('/staff/teams') }"

  it('shows the skeleton while the answer is held and the grid once it is released', async () => {
    const page = await kitList('', { init: holdTeams })
    await expect(page.getByRole('status').filter({ hasText: 'Loading members…' }).count()).resolves.toBe(1)
    await expect(page.locator('table').count()).resolves.toBe(0)
    await page.evaluate(() => (window as unknown as { __held: { release(): void } }).__held.release())
    await page.locator('table').waitFor()
  })

  it('shows the failure with a retry that loads again', async () => {
    const init = "window.__QEL_HARNESS_SETUP__ = (fake) => { fake.failOnce('/staff/teams', { status: 429 }) }"
    const page = await kitList('', { init })
    const alert = page.getByRole('alert')
    await expect(alert.textContent()).resolves.toBe('The request limit was reached. Wait briefly and try again.')
    await page.getByRole('button', { name: 'Retry' }).click()
    await page.locator('table').waitFor()
    await expect(alert.count()).resolves.toBe(0)
  })
})

describe('styles', () => {
  it('switches the custom properties with the dark class', async () => {
    const page = await kitList()
    const read = () =>
      page.evaluate(() => {
        const workspace = getComputedStyle(document.querySelector('.publishing-workspace')!)
        const ops = getComputedStyle(document.querySelector('.ops')!)
        return [workspace.getPropertyValue('--publishing-ink').trim(), ops.getPropertyValue('--ops-series').trim()]
      })
    await expect(read()).resolves.toEqual(['#242424', '#2267aa'])
    await page.evaluate(() => document.documentElement.classList.add('dark'))
    await expect(read()).resolves.toEqual(['#efefef', '#88bbef'])
  })

  it.each([
    ['no-preference', 'publishing-skeleton-pulse'],
    ['reduce', 'none'],
  ] as const)('pulses the skeleton bars unless reduced motion is asked for (%s)', async (reducedMotion, animation) => {
    const page = await kitList('&loading=1', { reducedMotion })
    const name = await page
      .locator('.ops-loading .publishing-skeleton')
      .first()
      .evaluate((element) => getComputedStyle(element).animationName)
    expect(name).toBe(animation)
  })

  it('draws the error status line in the ops alert colour at 12px', async () => {
    const init = "window.__QEL_HARNESS_SETUP__ = (fake) => { fake.fail('/staff/teams', 'network') }"
    const page = await kitList('', { init })
    const style = await page
      .getByRole('alert')
      .evaluate((element) => [getComputedStyle(element).color, getComputedStyle(element).fontSize])
    expect(style).toEqual(['rgb(163, 49, 55)', '12px'])
  })
})

describe('the planned section page', () => {
  it('shows the planned columns over the not-ready state', async () => {
    const { page } = await openPage(
      suite.browser,
      `${suite.server.origin}/harness/harness.html?scenario=planned&section=orders`,
    )
    await page.getByRole('table', { name: 'Orders' }).waitFor()
    await expect(page.getByRole('columnheader').allTextContents()).resolves.toEqual([
      'Order',
      'Client',
      'Total',
      'Payment',
      'Date',
      'Status',
    ])
    await expect(page.getByText('Not available yet').isVisible()).resolves.toBe(true)
  })
})
