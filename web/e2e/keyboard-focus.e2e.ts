// Where the keyboard focus goes in Chromium when the page changes under it: a side panel that
// closes, a pager button that turns disabled, the publishing page's views, a palette command that a guard
// stops. Every case asserts `document.activeElement` and,
// where keys were typed, what reached the field.
import type { Locator, Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { openPage, useBrowserSuite } from './browser'
import { harnessUrl, openCatalogHoldingLaterPages, articlePager } from './harness'

const suite = useBrowserSuite()

/** Whether the locator's element is the document's active element. */
function focused(locator: Locator): Promise<boolean> {
  return locator.evaluate((element) => element === document.activeElement)
}

/** The active element, described by its tag and accessible label, for failure messages. */
function activeElement(page: Page): Promise<string> {
  return page.evaluate(() => {
    const active = document.activeElement
    if (active === null || active === document.body) return 'body'
    const name = active.getAttribute('aria-label') ?? active.textContent?.trim() ?? ''
    return `${active.tagName.toLowerCase()} ${name}`.trim()
  })
}

async function staffExample(): Promise<Page> {
  const { page } = await openPage(suite.browser, `${suite.server.origin}/index.html`)
  await page.getByRole('heading', { level: 1, name: 'Operations overview' }).waitFor()
  await page
    .getByRole('navigation', { name: 'Management' })
    .getByRole('button', { name: /^Staff\b/ })
    .click()
  await page.getByRole('heading', { level: 1, name: 'Staff' }).waitFor()
  await page.getByRole('button', { name: 'Preview example' }).click()
  await page.getByRole('table', { name: 'Staff' }).waitFor()
  return page
}

/** Opens the first row's record panel from its open button, by keyboard. */
async function openFirstRow(page: Page): Promise<{ open: Locator; panel: Locator }> {
  const open = page.locator('tbody tr').first().locator('button.ops-open')
  await open.focus()
  await page.keyboard.press('Enter')
  const panel = page.getByRole('complementary', { name: 'Staff member' })
  await panel.waitFor()
  await expect.poll(() => focused(panel)).toBe(true)
  return { open, panel }
}

describe('a side panel closed by the page around it', () => {
  it('keeps the focus and every typed key in the search box that closed it', async () => {
    const page = await staffExample()
    const { panel } = await openFirstRow(page)
    const search = page.getByRole('searchbox', { name: 'Search staff' })
    await search.click()
    await page.keyboard.type('th')
    await panel.waitFor({ state: 'detached' })
    await expect(search.inputValue()).resolves.toBe('th')
    await expect.poll(() => activeElement(page)).toBe('input Search staff')
    await page.keyboard.type('a')
    await expect(search.inputValue()).resolves.toBe('tha')
  })

  it('keeps the focus on the filter tab that closed it', async () => {
    const page = await staffExample()
    const { panel } = await openFirstRow(page)
    const tab = page.getByRole('group', { name: 'Filter by status' }).getByRole('button', { name: 'Away' })
    await tab.click()
    await panel.waitFor({ state: 'detached' })
    await expect(tab.getAttribute('aria-pressed')).resolves.toBe('true')
    await expect.poll(() => activeElement(page)).toBe('button Away')
  })

  it('gives the focus back to the row when it is closed from inside', async () => {
    const page = await staffExample()
    const { open, panel } = await openFirstRow(page)
    await page.getByRole('button', { name: 'Close panel' }).click()
    await panel.waitFor({ state: 'detached' })
    await expect.poll(() => focused(open)).toBe(true)
  })
})

describe('a pager button that turns disabled under the focus', () => {
  it('hands the focus to "Previous rows" when Enter reaches the last rows', async () => {
    const { page } = await openPage(suite.browser, harnessUrl(suite.server.origin, 'kit-list'))
    const next = page.getByRole('button', { name: 'Next rows' })
    await next.focus()
    await page.keyboard.press('Enter')
    await expect.poll(() => page.locator('tbody tr').count()).toBe(5)
    await expect(next.isDisabled()).resolves.toBe(true)
    await expect.poll(() => activeElement(page)).toBe('button Previous rows')
    await page.keyboard.press('Enter')
    await expect.poll(() => page.locator('tbody tr').count()).toBe(20)
    await expect.poll(() => activeElement(page)).toBe('button Next rows')
  })

  it('keeps the focus in the article pager while the last page loads, then on "Previous articles page"', async () => {
    const page = await openCatalogHoldingLaterPages(suite.browser, suite.server.origin)
    const next = page.getByRole('button', { name: 'Next articles page' })
    await next.focus()
    await page.keyboard.press('Enter')
    await page.locator('.publishing-catalog [aria-busy="true"]').waitFor()
    // Both buttons are off while the page loads: the pager itself holds the focus.
    await expect(next.isDisabled()).resolves.toBe(true)
    await expect.poll(() => focused(articlePager(page))).toBe(true)
    await page.evaluate(() => (window as unknown as { __held: { release(): void } }).__held.release())
    await page.getByText('Page 2').waitFor()
    await page.locator('.publishing-catalog [aria-busy="false"]').waitFor()
    await expect(next.isDisabled()).resolves.toBe(true)
    await expect.poll(() => activeElement(page)).toBe('button Previous articles page')
    await page.keyboard.press('Enter')
    await page.getByText('Page 1').waitFor()
    await page.locator('.publishing-catalog [aria-busy="false"]').waitFor()
    await expect.poll(() => activeElement(page)).toBe('button Next articles page')
  })
})

/** The publishing page over the sample articles, its first page listed. */
async function publishing(): Promise<Page> {
  // The website's stories are refused by the production policy; that refusal is not looked at here.
  const { page } = await openPage(suite.browser, harnessUrl(suite.server.origin, 'publishing'), {
    allowProblems: true,
  })
  await page.locator('.publishing-catalog [aria-busy="false"]').waitFor()
  return page
}

describe('the publishing road by keyboard', () => {
  it('opens, edits, saves and goes back without the focus reaching the body', async () => {
    const page = await publishing()
    page.setDefaultTimeout(8000)
    const row = page.getByRole('table', { name: 'Articles' }).getByRole('button', { name: 'Harbour lights' })
    await row.focus()
    await page.keyboard.press('Enter')
    await page.getByRole('region', { name: 'Article preview' }).waitFor()
    await expect.poll(() => activeElement(page)).toBe('button Revision history')

    await page.getByRole('button', { name: 'Edit article' }).focus()
    await page.keyboard.press('Enter')
    const title = page.getByRole('textbox', { name: 'Title', exact: true })
    await expect.poll(() => focused(title)).toBe(true)
    await page.keyboard.press('End')
    await page.keyboard.type(' at dusk')
    await expect(title.inputValue()).resolves.toBe('Harbour lights at dusk')

    // A save that the checks refuse keeps the focus in the field it was in.
    await title.fill('')
    await page.keyboard.press('Control+s')
    await page.getByText('Enter an article title in Article settings.').waitFor()
    await expect.poll(() => focused(title)).toBe(true)
    await page.keyboard.type('Harbour lights at dusk')

    // A save that leaves edit mode puts the focus on the view's first action.
    await page.keyboard.press('Control+s')
    await page.getByRole('button', { name: 'Edit article' }).waitFor()
    await expect.poll(() => activeElement(page)).toBe('button Revision history')

    await page.locator('button.publishing-banner-back[title="Back to Publishing"]').focus()
    await page.keyboard.press('Enter')
    await page.locator('section.publishing-catalog:not([hidden])').waitFor()
    const renamed = page
      .getByRole('table', { name: 'Articles' })
      .getByRole('button', { name: 'Harbour lights at dusk' })
    await expect.poll(() => focused(renamed)).toBe(true)
  })

  it('puts a new article in its Title field and, back without a row, the catalog in its search box', async () => {
    const page = await publishing()
    await page.getByRole('button', { name: 'New article' }).focus()
    await page.keyboard.press('Enter')
    const title = page.getByRole('textbox', { name: 'Title', exact: true })
    await expect.poll(() => focused(title)).toBe(true)
    await page.keyboard.type('Fresh')
    await expect(title.inputValue()).resolves.toBe('Fresh')
    page.once('dialog', (dialog) => void dialog.accept())
    await page.locator('button.publishing-banner-back[title="Exit editing"]').focus()
    await page.keyboard.press('Enter')
    await page.locator('section.publishing-catalog:not([hidden])').waitFor()
    await expect.poll(() => activeElement(page)).toBe('input Search articles')
    await page.keyboard.type('harbour')
    await expect(page.getByRole('searchbox', { name: 'Search articles' }).inputValue()).resolves.toBe('harbour')
  })
})

// Counts the animation frames that begin after the palette leaves the page, and notes that count
// when a confirmation question is asked, before the question blocks the page.
const watchQuestions = `
  window.__framesAtQuestion = []
  let frames = -1
  const tick = () => { frames += 1; requestAnimationFrame(tick) }
  new MutationObserver(() => {
    if (frames < 0 && document.querySelector('.console-desk') && !document.querySelector('dialog.console-palette')
        && window.__paletteSeen) { frames = 0; requestAnimationFrame(tick) }
    if (document.querySelector('dialog.console-palette')) window.__paletteSeen = true
  }).observe(document, { childList: true, subtree: true })
  const ask = window.confirm.bind(window)
  window.confirm = (message) => { window.__framesAtQuestion.push(frames); return ask(message) }
`

describe('a palette command that a guard stops', () => {
  it('draws the closed palette before the question and, declined, returns the focus where it was', async () => {
    const { page } = await openPage(suite.browser, harnessUrl(suite.server.origin, 'console', { actor: 'full' }), {
      init: watchQuestions,
      allowProblems: true,
    })
    page.setDefaultTimeout(8000)
    await page.locator('.console-desk').waitFor()
    await page
      .locator('#console-sidebar')
      .getByRole('button', { name: /^Publishing/ })
      .click()
    await page.locator('.publishing-catalog [aria-busy="false"]').waitFor()
    await page.getByRole('table', { name: 'Articles' }).locator('button.ops-open').first().click()
    await page.getByRole('button', { name: 'Edit article' }).click()
    const title = page.getByRole('textbox', { name: 'Title', exact: true })
    await title.click()
    const typed = `${await title.inputValue()} by night`
    await page.keyboard.press('End')
    await page.keyboard.type(' by night')

    const questions: string[] = []
    page.on('dialog', (dialog) => {
      questions.push(dialog.message())
      void dialog.dismiss()
    })
    await page.keyboard.press('Control+k')
    const palette = page.getByRole('dialog', { name: 'Console commands' })
    await palette.waitFor()
    await page.keyboard.type('open overview')
    await page.keyboard.press('Enter')
    await expect.poll(() => questions).toEqual(['Discard unsaved article changes?'])
    await palette.waitFor({ state: 'detached' })
    const frames = await page.evaluate(() => (window as unknown as { __framesAtQuestion: number[] }).__framesAtQuestion)
    expect(frames).toHaveLength(1)
    expect(frames[0]).toBeGreaterThanOrEqual(1)

    await expect.poll(() => focused(title)).toBe(true)
    await page.keyboard.type('!')
    await expect(title.inputValue()).resolves.toBe(`${typed}!`)
    await expect(page.getByRole('heading', { level: 1, name: 'Operations overview' }).count()).resolves.toBe(0)
  })
})
