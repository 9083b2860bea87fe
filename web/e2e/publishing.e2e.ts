// The publishing page in Chromium, through the harness page under the production policy: an editor
// lists the articles, the website's stories are refused by the policy, private images come from
// object URLs, and an article opens in its editor; a new article, once saved, is that article.
import type { Locator, Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { loads, openPage, useBrowserSuite } from './browser'
import { harnessUrl } from './harness'

const suite = useBrowserSuite()

/** The image's source once it has loaded, checked to be an object URL of the page's origin. */
async function loadedBlob(image: Locator): Promise<string> {
  await image.waitFor()
  await expect
    .poll(() => image.evaluate((node: HTMLImageElement) => [node.complete, node.naturalWidth, node.naturalHeight]))
    .toEqual([true, 12, 8])
  const source = (await image.getAttribute('src')) ?? ''
  expect(source.startsWith(`blob:${suite.server.origin}/`)).toBe(true)
  return source
}

const grid = (page: Page) => page.getByRole('table', { name: 'Articles' })

describe('publishing under the production policy', () => {
  it('lists the articles, shows private covers from object URLs and opens an article', async () => {
    const { page, problems, policy } = await openPage(
      suite.browser,
      harnessUrl(suite.server.origin, 'publishing', { actor: 'editor' }),
      {
        allowProblems: true,
      },
    )
    page.setDefaultTimeout(10_000)
    expect(policy).toContain('connect-src ipc: http://ipc.localhost')

    // The first service page shows whole: 20 rows, newest first, and a pager.
    await page.locator('.publishing-catalog [aria-busy="false"]').waitFor()
    const rows = grid(page).locator('tbody tr')
    expect(await rows.count()).toBe(20)
    const harbour = rows.filter({ hasText: 'Harbour lights' })
    expect(await harbour.locator('td').allInnerTexts()).toEqual([
      'Harbour lights',
      'Stories',
      'Esi Mensah',
      'Mar 10, 2026',
      'Draft',
    ])
    const times = await grid(page)
      .locator('tbody time')
      .evaluateAll((nodes) => nodes.map((node) => Date.parse(node.getAttribute('datetime') ?? '')))
    expect(times).toEqual([...times].sort((a, b) => b - a))
    expect(await page.getByText('Page 1').isVisible()).toBe(true)

    // The website cannot be reached from the page: its line shows, and the policy refused it.
    await page.getByText('Could not load stories from the ZELVO site.').waitFor()
    await expect
      .poll(() =>
        problems.some((problem) => problem.startsWith('policy violation: connect-src blocked https://zelvo.example')),
      )
      .toBe(true)

    // The cover thumbnail of the illustrated article is a private image behind an object URL.
    const thumbnail = harbour.locator('.publishing-thumbnail img')
    const thumbnailUrl = await loadedBlob(thumbnail)

    // The next page lists the remaining articles, only they.
    await page.getByRole('button', { name: 'Next articles page' }).click()
    await page.getByText('Page 2').waitFor()
    await page.locator('.publishing-catalog [aria-busy="false"]').waitFor()
    expect(await rows.count()).toBe(5)
    // The thumbnail left the screen with its page, and its URL with it.
    expect(await loads(page, thumbnailUrl)).toBe(false)
    await page.getByRole('button', { name: 'Previous articles page' }).click()
    await page.getByText('Page 1').waitFor()

    // Opening the article shows it in the editor's view mode with its private images.
    await grid(page).getByRole('button', { name: 'Harbour lights' }).click()
    const preview = page.getByRole('region', { name: 'Article preview' })
    await preview.waitFor()
    expect(await page.locator('section.publishing-catalog').isHidden()).toBe(true)
    expect(await preview.getByRole('heading', { level: 2, name: 'After dark' }).isVisible()).toBe(true)
    expect(await preview.locator('strong').innerText()).toBe('lamps')
    const inline = preview.getByRole('img', { name: 'A lamp on the pier' })
    const inlineUrl = await loadedBlob(inline)
    expect(await preview.locator('figcaption').innerText()).toBe('The pier lamp')
    const banner = page.locator('img.publishing-banner-image')
    const bannerUrl = await loadedBlob(banner)
    // An editor sees no publishing commands.
    expect(await page.getByRole('button', { name: 'Publish article' }).count()).toBe(0)

    // Back to the catalog: the editor's object URLs are revoked, the catalog is as it was.
    await page.locator('button.publishing-banner-back[title="Back to Publishing"]').click()
    await page.locator('section.publishing-catalog').waitFor()
    await preview.waitFor({ state: 'detached' })
    expect(await loads(page, inlineUrl)).toBe(false)
    expect(await loads(page, bannerUrl)).toBe(false)
    expect(await page.getByText('Page 1').isVisible()).toBe(true)

    // Nothing went wrong beyond the refused website read and the probes of revoked URLs.
    const expected = (problem: string) =>
      problem.startsWith('policy violation: connect-src blocked https://zelvo.example') ||
      (problem.startsWith('console error: ') && problem.includes('zelvo.example')) ||
      [thumbnailUrl, inlineUrl, bannerUrl].some((url) => problem.includes(url))
    expect(problems.filter((problem) => !expected(problem))).toEqual([])
  })
  it('a new article saved once is that article: after a conflict, Reload latest revision shows its latest title', async () => {
    const { page, problems } = await openPage(
      suite.browser,
      harnessUrl(suite.server.origin, 'console', { actor: 'publisher' }),
      { allowProblems: true },
    )
    page.setDefaultTimeout(10_000)
    await page.getByRole('button', { name: /^Publishing/ }).click()
    await page.locator('.publishing-catalog [aria-busy="false"]').waitFor()

    await page.keyboard.press('Control+n')
    const title = page.getByRole('textbox', { name: 'Title', exact: true })
    await title.fill('Browser road')
    await page.keyboard.press('Control+s')
    const status = page.locator('.publishing-article-status')
    await status.getByText('Draft saved · revision 1').waitFor()

    // Another staff member saves the same article meanwhile.
    const slug = await page.evaluate(() => {
      const articles = window.__QEL_HARNESS__!.fake.store.articles
      const saved = [...articles.values()].find((item) => item.draft.title === 'Browser road')!
      articles.set(saved.slug, { ...saved, revision: 2, draft: { ...saved.draft, title: 'Browser road, by Ana' } })
      return saved.slug
    })
    expect(slug).toMatch(/^browser-road-/)

    await page.getByRole('button', { name: 'Edit article' }).click()
    await title.fill('Browser road, mine')
    await page.keyboard.press('Control+s')
    await status.getByText('This article changed. Reload its current revision before saving.').waitFor()
    page.once('dialog', (dialog) => void dialog.accept())
    await page.getByRole('button', { name: 'Reload latest revision' }).click()
    await page.getByRole('heading', { level: 1, name: 'Browser road, by Ana' }).waitFor()
    expect(await status.innerText()).not.toContain('This article changed.')
    expect(await page.getByRole('button', { name: 'Edit article' }).isEnabled()).toBe(true)

    // Previous view leads where it led from the new-article editor: the catalog, which lists the article.
    await page.getByRole('button', { name: 'Previous view' }).click()
    await page.locator('section.publishing-catalog').waitFor()
    await grid(page).getByRole('button', { name: 'Browser road, by Ana' }).waitFor()

    const expected = (problem: string) =>
      problem.startsWith('policy violation: connect-src blocked https://zelvo.example') ||
      (problem.startsWith('console error: ') && problem.includes('zelvo.example'))
    expect(problems.filter((problem) => !expected(problem))).toEqual([])
  })
})
