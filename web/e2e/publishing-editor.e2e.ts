// The article editor and its body editor in Chromium under the production policy: typing,
// formatting, an inline private image and saving, with no policy violation from the editor.
import type { Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { openPage, useBrowserSuite } from './browser'
import { harnessUrl } from './harness'

const suite = useBrowserSuite()

// A 1 x 1 PNG.
const png = Buffer.from(
  'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==',
  'base64',
)

async function openEditor(params: Record<string, string> = {}): Promise<{ page: Page; problems: string[] }> {
  const opened = await openPage(
    suite.browser,
    harnessUrl(suite.server.origin, 'publishing-editor', { actor: 'publisher', ...params }),
  )
  opened.page.setDefaultTimeout(10_000)
  await opened.page.getByRole('textbox', { name: 'Article body' }).waitFor()
  return opened
}

function storedBodies(page: Page): Promise<unknown[]> {
  return page.evaluate(() =>
    [...(window.__QEL_HARNESS__?.fake.store.articles.values() ?? [])]
      .filter((item) => item.slug.startsWith('browser-'))
      .map((item) => item.draft.body),
  )
}

/** Style elements the editor could have put into the page; the policy refuses them (violations fail the test too). */
function inlineStyles(page: Page): Promise<{ styleElements: number }> {
  return page.evaluate(() => ({ styleElements: document.querySelectorAll('style').length }))
}

describe('the article body editor under the production policy', () => {
  it('types, bolds through the toolbar and saves', async () => {
    const { page, problems } = await openEditor()
    await page.getByRole('textbox', { name: 'Title', exact: true }).fill('Browser article')
    const body = page.getByRole('textbox', { name: 'Article body' })
    await body.click()
    await page.keyboard.type('Hello ')
    await page.getByRole('button', { name: 'Bold' }).click()
    await expect(page.getByRole('button', { name: 'Bold' }).getAttribute('aria-pressed')).resolves.toBe('true')
    await page.keyboard.type('bold')
    await page.getByRole('button', { name: 'Bold' }).click()
    await page.keyboard.type(' world')
    await expect(body.locator('strong').textContent()).resolves.toBe('bold')
    await expect(page.locator('.publishing-canvas-footer').textContent()).resolves.toBe('3 words')

    await page.getByRole('button', { name: 'Save', exact: true }).click()
    const preview = page.getByRole('region', { name: 'Article preview' })
    await preview.waitFor()
    await expect(preview.locator('strong').textContent()).resolves.toBe('bold')
    await expect(page.locator('.publishing-article-status').textContent()).resolves.toContain(
      'Draft saved · revision 1',
    )
    expect(await storedBodies(page)).toEqual([
      [{ type: 'paragraph', text: 'Hello bold world', format: { spans: [{ from: 6, to: 10, marks: ['bold'] }] } }],
    ])
    expect(await inlineStyles(page)).toEqual({ styleElements: 0 })
    expect(problems).toEqual([])
  })

  it('shows the placeholder on an empty body from the style sheet', async () => {
    const { page } = await openEditor()
    const placeholder = await page
      .getByRole('textbox', { name: 'Article body' })
      .evaluate((element) => getComputedStyle(element, '::before').content)
    expect(placeholder).toBe('"Start writing your article…"')
    await page.getByRole('textbox', { name: 'Article body' }).click()
    await page.keyboard.type('x')
    const after = await page
      .getByRole('textbox', { name: 'Article body' })
      .evaluate((element) => getComputedStyle(element, '::before').content)
    expect(after).toBe('none')
  })

  it('inserts a private image shown from a blob URL, edits its texts, and saves with Ctrl+S', async () => {
    const { page, problems } = await openEditor()
    await page.getByRole('textbox', { name: 'Title', exact: true }).fill('Browser image')
    await page.getByRole('textbox', { name: 'Article body' }).click()
    await page.keyboard.type('Above')
    await page.getByRole('button', { name: 'Insert image' }).click()
    const dialog = page.getByRole('dialog', { name: 'Inline image' })
    await dialog.locator('input[type="file"]').setInputFiles({ name: 'dot.png', mimeType: 'image/png', buffer: png })
    await dialog.getByLabel('Alternative text').fill('A dot')
    await dialog.getByRole('button', { name: 'Upload image' }).click()
    await dialog.waitFor({ state: 'detached' })

    const image = page.getByRole('textbox', { name: 'Article body' }).getByRole('img', { name: 'A dot' })
    await image.waitFor()
    await expect(image.getAttribute('src')).resolves.toMatch(/^blob:/)
    await expect.poll(() => image.evaluate((element) => (element as HTMLImageElement).naturalWidth)).toBe(1)

    await image.click()
    const alt = page.getByRole('textbox', { name: 'Article body' }).getByLabel('Alternative text')
    await alt.fill('A single dot')
    await expect(page.locator('.publishing-inline-media').getAttribute('data-selected')).resolves.toBe('true')

    await page.keyboard.press('Control+s')
    await page.getByRole('region', { name: 'Article preview' }).waitFor()
    const [saved] = (await storedBodies(page)) as { type: string; alt?: string }[][]
    expect(saved.map((block) => block.type)).toEqual(['paragraph', 'image', 'paragraph'])
    expect(saved[1].alt).toBe('A single dot')
    expect(await inlineStyles(page)).toEqual({ styleElements: 0 })
    expect(problems).toEqual([])
  })
})

describe('the editor layout', () => {
  const jump = (page: Page) => page.getByRole('button', { name: 'Article settings', exact: true })

  it('keeps the inspector beside the article and no settings button in the wide layout', async () => {
    const { page } = await openEditor()
    expect(await jump(page).isVisible()).toBe(false)
    const article = await page.locator('.publishing-article-main').boundingBox()
    const inspector = await page.locator('#publishing-article-settings').boundingBox()
    expect(inspector!.x).toBeGreaterThanOrEqual(article!.x + article!.width)
  })

  it('puts the inspector under the article when narrow, where the settings button leaves SEO for the Title field', async () => {
    const opened = await openPage(
      suite.browser,
      harnessUrl(suite.server.origin, 'publishing-editor', { actor: 'publisher' }),
      {
        viewport: { width: 800, height: 850 },
      },
    )
    const { page } = opened
    page.setDefaultTimeout(10_000)
    await page.getByRole('textbox', { name: 'Article body' }).waitFor()
    const article = await page.locator('.publishing-article-main').boundingBox()
    const inspector = await page.locator('#publishing-article-settings').boundingBox()
    expect(inspector!.y).toBeGreaterThanOrEqual(article!.y + article!.height)

    await page.getByRole('button', { name: 'SEO' }).click()
    await page.locator('#publishing-seo-settings').waitFor()
    expect(await jump(page).isVisible()).toBe(true)
    await jump(page).click()
    await page.locator('#publishing-seo-settings').waitFor({ state: 'detached' })
    await expect
      .poll(() =>
        page.evaluate(
          () => document.activeElement === document.querySelector('#publishing-article-settings input[type="text"]'),
        ),
      )
      .toBe(true)
  })
})

describe('the story view under the production policy', () => {
  it('cannot reach the website from the window and shows its own error', async () => {
    const { page, problems } = await openPage(
      suite.browser,
      harnessUrl(suite.server.origin, 'publishing-editor-story', { story: 'spring-launch' }),
      {
        allowProblems: true,
      },
    )
    await expect(page.getByRole('alert').textContent()).resolves.toBe('The ZELVO story could not be loaded.')
    await expect(page.getByRole('button', { name: 'Retry' }).isVisible()).resolves.toBe(true)
    // The only complaints are the refused connection to the site.
    expect(problems.length).toBeGreaterThan(0)
    for (const problem of problems) expect(problem).toMatch(/zelvo\.example/)
    expect(problems.some((problem) => problem.startsWith('policy violation: connect-src'))).toBe(true)
  })
})
