// The publishing page by keyboard in Chromium, with every service answer 150 ms late so that busy
// states are painted: where the focus is after each action (the element that follows from it, not
// only "not the body"), and that each message an action shows is said, from a live region that
// was in the page before the action or by the focus moving onto it.
import type { Locator, Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { openPage, useBrowserSuite } from './browser'
import { harnessUrl } from './harness'
import { expectFocusOn, expectSaid, watchLiveRegions, type Saying, press } from './keyboard'

const suite = useBrowserSuite()

const illustrated = 'harbour-lights-2f1c9a7e04b3'
/** Live, with a summary, an author and a body: publishers may unpublish it. */
const live = 'sample-article-1'

// A 1 x 1 PNG.
const png = Buffer.from(
  'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==',
  'base64',
)

// Prepares the fake before the page mounts (see the harness page's __QEL_HARNESS_SETUP__).
const setup = (body: string) => `window.__QEL_HARNESS_SETUP__ = (fake) => { ${body} }`
const isCommand = '(call) => call.body !== undefined && !call.path.endsWith("/media")'
const failListOnce = setup('fake.failOnce(/^\\/staff\\/articles\\?/, { status: 500 })')
const failReadOnce = setup(`fake.failOnce("/staff/articles/${illustrated}", { status: 500 })`)
const failCommandOnce = setup(`fake.failOnce(${isCommand}, "network")`)
const conflictOnSave = setup(`fake.failOnce(${isCommand}, { status: 409, code: "revision_conflict" })`)
// The upload waits for the test (as window.__held) until it is released.
const holdUpload = setup('window.__held = fake.hold(/\\/media$/)')
const refuseUpload = setup('fake.failOnce(/\\/media$/, { status: 400, code: "INVALID_EDITORIAL_IMAGE" })')
const unreadable = '{ articles: [null, { slug: 3, title: "Broken" }] }'
const unreadableSearch = setup(`fake.answerWith((call) => call.path.includes("q=broken"), ${unreadable})`)
const unreadableHistory = setup(
  'fake.answerWith(/\\/history$/, { events: [null, { action: "save", articleRevision: "two", at: 3 }] })',
)

interface Opening {
  /** Opens that article's editor at once; none: the catalog. */
  article?: string
  /** Runs in the page before the scenario mounts. */
  init?: string
}

/** The publishing page as a publisher, its answers 150 ms late, settled on the catalog or the article. */
async function open({ article, init }: Opening = {}): Promise<Page> {
  const params: Record<string, string> = { actor: 'publisher', delay: '150' }
  if (article !== undefined) params.article = article
  // The website's stories are refused by the production policy: that refusal is expected here.
  const { page } = await openPage(suite.browser, harnessUrl(suite.server.origin, 'publishing', params), {
    init,
    allowProblems: true,
  })
  page.setDefaultTimeout(8_000)
  page.on('dialog', (dialog) => void dialog.accept())
  if (article === undefined) await page.locator('.publishing-catalog [aria-busy="false"]').waitFor()
  else if (init !== failReadOnce) await page.getByRole('button', { name: 'Revision history' }).waitFor()
  return page
}

const button = (page: Page, name: string) => page.getByRole('button', { name, exact: true })
const field = (page: Page, name: string) => page.getByRole('textbox', { name, exact: true })
const listRegion = (page: Page) => page.locator('.publishing-catalog-list')

/** The article in edit mode, the focus in its Title field. */
async function edit(page: Page): Promise<void> {
  await press(button(page, 'Edit article'))
  await expectFocusOn(page, field(page, 'Title'), 0)
}

/** Edits the title by keys, so that a save has something to send. */
async function retitle(page: Page): Promise<void> {
  await edit(page)
  await page.keyboard.press('End')
  await page.keyboard.type(' again')
}

/** The banner upload dialog of a new article, opened from the banner's placeholder. */
async function bannerDialog(page: Page): Promise<Locator> {
  await press(button(page, 'New article'))
  await press(button(page, 'Click to upload banner'))
  const dialog = page.getByRole('dialog', { name: 'Upload banner' })
  await dialog.waitFor()
  return dialog
}

/** Chooses the image and types its alternative text, ending in that field. */
async function fillUpload(dialog: Locator, file = { name: 'dot.png', mimeType: 'image/png', buffer: png }) {
  await dialog.locator('input[type="file"]').setInputFiles(file)
  await dialog.getByRole('textbox', { name: 'Alternative text' }).focus()
  await dialog.page().keyboard.type('A dot')
}

/** The inline image dialog of the body editor, opened by keys from the toolbar. */
async function inlineDialog(page: Page): Promise<Locator> {
  await edit(page)
  await press(button(page, 'Insert image'))
  const dialog = page.getByRole('dialog', { name: 'Inline image' })
  await dialog.waitFor()
  return dialog
}

async function openHistory(page: Page): Promise<Locator> {
  await press(button(page, 'Revision history'))
  const dialog = page.getByRole('dialog', { name: 'Revision history' })
  await dialog.waitFor()
  return dialog
}

interface FocusCase {
  action: string
  opening: Opening
  /** Takes the action by keys; gives back the element that must hold the focus afterwards. */
  run: (page: Page) => Promise<Locator>
}

const focusCases: FocusCase[] = [
  // The catalog.
  {
    action: 'Retry of the catalog: the list it reloads',
    opening: { init: failListOnce },
    run: async (page) => {
      await press(button(page, 'Retry'))
      return listRegion(page)
    },
  },
  {
    action: 'Retry website: the list the stories come back into',
    opening: {},
    run: async (page) => {
      await press(button(page, 'Retry website'))
      return listRegion(page)
    },
  },
  {
    action: 'Filters: the Status select',
    opening: {},
    run: async (page) => {
      await press(button(page, 'Filters'))
      return page.getByRole('combobox', { name: 'Status' })
    },
  },
  {
    action: 'Escape in the filter pane: back to Filters',
    opening: {},
    run: async (page) => {
      await press(button(page, 'Filters'))
      await expectFocusOn(page, page.getByRole('combobox', { name: 'Status' }), 0)
      await page.keyboard.press('Escape')
      return button(page, 'Filters')
    },
  },
  {
    action: 'Next articles page to the last page: Previous articles page',
    opening: {},
    run: async (page) => {
      await press(button(page, 'Next articles page'))
      await page.getByText('Page 2').waitFor()
      return button(page, 'Previous articles page')
    },
  },
  {
    action: 'Clear filters: the search box',
    opening: {},
    run: async (page) => {
      await press(page.getByRole('searchbox', { name: 'Search articles' }))
      await page.keyboard.type('nothing like it')
      await page.keyboard.press('Enter')
      await press(button(page, 'Clear filters'))
      return page.getByRole('searchbox', { name: 'Search articles' })
    },
  },
  {
    action: 'Enter on a row: the article view’s first action',
    opening: {},
    run: async (page) => {
      await press(page.getByRole('table', { name: 'Articles' }).getByRole('button', { name: 'Harbour lights' }))
      return button(page, 'Revision history')
    },
  },
  {
    action: 'Back to Publishing from an article: its row',
    opening: {},
    run: async (page) => {
      const row = page.getByRole('table', { name: 'Articles' }).getByRole('button', { name: 'Harbour lights' })
      await press(row)
      await expectFocusOn(page, button(page, 'Revision history'), 0)
      await press(page.locator('button.publishing-banner-back'))
      return row
    },
  },
  {
    action: 'New article: its Title field',
    opening: {},
    run: async (page) => {
      await press(button(page, 'New article'))
      return field(page, 'Title')
    },
  },
  {
    action: 'Retry of a failed article read: Back to Publishing while it loads, then its first action',
    opening: { article: illustrated, init: failReadOnce },
    run: async (page) => {
      await press(button(page, 'Retry'))
      await expectFocusOn(page, button(page, 'Back to Publishing'), 0)
      return button(page, 'Revision history')
    },
  },
  // The revision history.
  {
    action: 'Revision history: into the dialog, on Close',
    opening: { article: illustrated },
    run: async (page) => (await openHistory(page)).getByRole('button', { name: 'Close' }),
  },
  {
    action: 'Close of the revision history: Revision history',
    opening: { article: illustrated },
    run: async (page) => {
      await press((await openHistory(page)).getByRole('button', { name: 'Close' }))
      return button(page, 'Revision history')
    },
  },
  {
    action: 'Escape in the revision history: Revision history',
    opening: { article: illustrated },
    run: async (page) => {
      await openHistory(page)
      await page.keyboard.press('Escape')
      return button(page, 'Revision history')
    },
  },
  // Edit mode, the SEO panel and the save menu.
  {
    action: 'Edit article: the Title field',
    opening: { article: illustrated },
    run: async (page) => {
      await press(button(page, 'Edit article'))
      return field(page, 'Title')
    },
  },
  {
    action: 'SEO: the SEO title field',
    opening: { article: illustrated },
    run: async (page) => {
      await edit(page)
      await press(button(page, 'SEO'))
      return field(page, 'SEO title')
    },
  },
  {
    action: 'Close SEO settings: SEO',
    opening: { article: illustrated },
    run: async (page) => {
      await edit(page)
      await press(button(page, 'SEO'))
      await press(button(page, 'Close SEO settings'))
      return button(page, 'SEO')
    },
  },
  {
    action: 'Edit article title with the SEO panel open: the Title field',
    opening: { article: illustrated },
    run: async (page) => {
      await edit(page)
      await press(button(page, 'SEO'))
      await press(button(page, 'Edit article title'))
      return field(page, 'Title')
    },
  },
  {
    action: 'Save options: Save as draft',
    opening: { article: illustrated },
    run: async (page) => {
      await edit(page)
      await press(button(page, 'Save options'))
      return page.getByRole('menuitem', { name: 'Save as draft' })
    },
  },
  {
    action: 'Escape in the save menu: Save options',
    opening: { article: illustrated },
    run: async (page) => {
      await edit(page)
      await press(button(page, 'Save options'))
      await page.keyboard.press('Escape')
      return button(page, 'Save options')
    },
  },
  {
    action: 'Save as draft: Save options, through the save',
    opening: { article: illustrated },
    run: async (page) => {
      await retitle(page)
      await press(button(page, 'Save options'))
      await page.keyboard.press('Enter')
      await page.getByText('Draft saved · revision 4').waitFor()
      return button(page, 'Save options')
    },
  },
  {
    action: 'Save: Saving… holds it, then the view’s first action',
    opening: { article: illustrated },
    run: async (page) => {
      await retitle(page)
      await press(button(page, 'Save'))
      await expectFocusOn(page, button(page, 'Saving…'), 0)
      return button(page, 'Revision history')
    },
  },
  {
    action: 'Ctrl+S in the Title field: the view’s first action',
    opening: { article: illustrated },
    run: async (page) => {
      await retitle(page)
      await page.keyboard.press('Control+s')
      return button(page, 'Revision history')
    },
  },
  {
    action: 'Ctrl+S in the Title field that fails: back in the Title field',
    opening: { article: illustrated, init: failCommandOnce },
    run: async (page) => {
      await retitle(page)
      await page.keyboard.press('Control+s')
      await page.getByText('The connection did not complete. Check the service and try again.').waitFor()
      return field(page, 'Title')
    },
  },
  {
    action: 'Ctrl+S in the body text: the view’s first action',
    opening: { article: illustrated },
    run: async (page) => {
      await edit(page)
      await page.getByRole('textbox', { name: 'Article body' }).locator('p').first().click()
      await page.keyboard.type(' Later.')
      await page.keyboard.press('Control+s')
      return button(page, 'Revision history')
    },
  },
  {
    action: 'Save into a conflict: Reload latest revision',
    opening: { article: illustrated, init: conflictOnSave },
    run: async (page) => {
      await retitle(page)
      await press(button(page, 'Save'))
      return button(page, 'Reload latest revision')
    },
  },
  // The banner.
  {
    action: 'Remove banner: the upload button that takes its place',
    opening: { article: illustrated },
    run: async (page) => {
      await edit(page)
      await press(button(page, 'Remove banner'))
      await button(page, 'Click to upload banner').waitFor()
      return button(page, 'Upload banner')
    },
  },
  {
    action: 'Cancel of the banner upload: the banner’s upload control',
    opening: {},
    run: async (page) => {
      await press((await bannerDialog(page)).getByRole('button', { name: 'Cancel' }))
      return button(page, 'Click to upload banner')
    },
  },
  {
    action: 'Escape in the banner upload: the banner’s upload control',
    opening: {},
    run: async (page) => {
      await bannerDialog(page)
      await page.keyboard.press('Escape')
      return button(page, 'Click to upload banner')
    },
  },
  {
    action: 'Enter in the alternative text, the upload refused: Upload image',
    opening: { init: refuseUpload },
    run: async (page) => {
      const dialog = await bannerDialog(page)
      await fillUpload(dialog)
      await page.keyboard.press('Enter')
      await dialog.getByText('Choose a valid JPEG, PNG or WebP image up to 6 MB.').waitFor()
      return dialog.getByRole('button', { name: 'Upload image' })
    },
  },
  {
    action: 'Upload image: the inspector’s banner button once the banner is in',
    opening: {},
    run: async (page) => {
      const dialog = await bannerDialog(page)
      await fillUpload(dialog)
      await press(dialog.getByRole('button', { name: 'Upload image' }))
      await dialog.waitFor({ state: 'detached' })
      return button(page, 'Replace banner')
    },
  },
  // The inline image.
  {
    action: 'Cancel of the inline image: Insert image',
    opening: { article: illustrated },
    run: async (page) => {
      await press((await inlineDialog(page)).getByRole('button', { name: 'Cancel' }))
      return button(page, 'Insert image')
    },
  },
  {
    action: 'Escape in the inline image: Insert image',
    opening: { article: illustrated },
    run: async (page) => {
      await inlineDialog(page)
      await page.keyboard.press('Escape')
      return button(page, 'Insert image')
    },
  },
  {
    action: 'Upload image of an inline image: the body text',
    opening: { article: illustrated },
    run: async (page) => {
      const dialog = await inlineDialog(page)
      await fillUpload(dialog)
      await page.keyboard.press('Enter')
      await dialog.waitFor({ state: 'detached' })
      return page.getByRole('textbox', { name: 'Article body' })
    },
  },
  // The workflow bar.
  {
    action: 'Publish article: the same button, now Publish revision',
    opening: { article: illustrated },
    run: async (page) => {
      await press(button(page, 'Publish article'))
      await page.getByText('Article published · revision 4').waitFor()
      return button(page, 'Publish revision')
    },
  },
  {
    action: 'Unpublish, which goes with the command: the workflow bar’s first button',
    opening: { article: live },
    run: async (page) => {
      await press(button(page, 'Unpublish'))
      await page.getByText(/Article unpublished · revision \d+/).waitFor()
      return button(page, 'Publish article')
    },
  },
  {
    action: 'Archive, which takes the bar away: the view’s first action',
    opening: { article: illustrated },
    run: async (page) => {
      await press(button(page, 'Archive'))
      await page.getByText('Article archived · revision 4').waitFor()
      return button(page, 'Revision history')
    },
  },
]

interface MessageCase {
  message: string | RegExp
  how: Saying | 'focus'
  /** The role of the live region that holds it (inside a dialog that holds the focus it is said as 'focus'). */
  region: 'status' | 'alert'
  opening: Opening
  /** Brings the page to just before the action. */
  prepare?: (page: Page) => Promise<void>
  /** The action, by keys. */
  act: (page: Page) => Promise<void>
}

const searchFor = (text: string) => async (page: Page) => {
  await press(page.getByRole('searchbox', { name: 'Search articles' }))
  await page.keyboard.type(text)
}

const messageCases: MessageCase[] = [
  {
    message: 'Loading articles…',
    how: 'polite',
    region: 'status',
    opening: {},
    prepare: searchFor('nothing like it'),
    act: (page) => page.keyboard.press('Enter'),
  },
  {
    message: 'No matching articles',
    how: 'polite',
    region: 'status',
    opening: {},
    prepare: searchFor('nothing like it'),
    act: (page) => page.keyboard.press('Enter'),
  },
  {
    message: '2 entries could not be read and are not shown.',
    how: 'polite',
    region: 'status',
    opening: { init: unreadableSearch },
    prepare: searchFor('broken'),
    act: (page) => page.keyboard.press('Enter'),
  },
  {
    message: '2 entries could not be read and are not shown.',
    how: 'focus',
    region: 'status',
    opening: { article: illustrated, init: unreadableHistory },
    act: (page) => press(button(page, 'Revision history')),
  },
  {
    message: 'Draft saved · revision 4',
    how: 'polite',
    region: 'status',
    opening: { article: illustrated },
    prepare: retitle,
    act: async (page) => {
      await press(button(page, 'Save options'))
      await page.keyboard.press('Enter')
    },
  },
  {
    message: 'Draft saved · revision 4',
    how: 'polite',
    region: 'status',
    opening: { article: illustrated },
    prepare: retitle,
    act: (page) => page.keyboard.press('Control+s'),
  },
  {
    message: 'Article published · revision 4',
    how: 'polite',
    region: 'status',
    opening: { article: illustrated },
    act: (page) => press(button(page, 'Publish article')),
  },
  {
    message: /Article unpublished · revision \d+/,
    how: 'polite',
    region: 'status',
    opening: { article: live },
    act: (page) => press(button(page, 'Unpublish')),
  },
  {
    message: 'Article archived · revision 4',
    how: 'polite',
    region: 'status',
    opening: { article: illustrated },
    act: (page) => press(button(page, 'Archive')),
  },
  {
    message: 'Uploading private image…',
    how: 'focus',
    region: 'status',
    opening: { init: holdUpload },
    prepare: async (page) => fillUpload(await bannerDialog(page)),
    act: (page) => page.keyboard.press('Enter'),
  },
  {
    message: 'Choose a valid JPEG, PNG or WebP image up to 6 MB.',
    how: 'focus',
    region: 'alert',
    opening: { init: refuseUpload },
    prepare: async (page) => fillUpload(await bannerDialog(page)),
    act: (page) => page.keyboard.press('Enter'),
  },
  {
    message: 'Loading private media…',
    how: 'polite',
    region: 'status',
    opening: { article: illustrated },
    act: (page) => press(button(page, 'Edit article')),
  },
  {
    message: 'Loading private media…',
    how: 'polite',
    region: 'status',
    opening: { article: illustrated },
    prepare: retitle,
    act: (page) => page.keyboard.press('Control+s'),
  },
  {
    message: 'Loading history…',
    how: 'focus',
    region: 'status',
    opening: { article: illustrated },
    act: (page) => press(button(page, 'Revision history')),
  },
]

/** The kinds of the live regions that hold the text: 'alert' for an assertive one, else 'status'. */
function regionsOf(page: Page, text: string): Promise<string[]> {
  return page.evaluate((wanted) => {
    const kinds: string[] = []
    for (const region of document.querySelectorAll('[role="status"], [role="alert"], [aria-live]')) {
      if (!(region.textContent ?? '').includes(wanted)) continue
      const assertive = region.getAttribute('role') === 'alert' || region.getAttribute('aria-live') === 'assertive'
      kinds.push(assertive ? 'alert' : 'status')
    }
    return kinds
  }, text)
}

/** The message's text as it stands in the page, for a pattern. */
async function textOf(page: Page, message: string | RegExp): Promise<string> {
  if (typeof message === 'string') return message
  const found = page.getByText(message).first()
  await found.waitFor()
  return (await found.textContent())?.match(message)?.[0] ?? ''
}

describe('the publishing page by keyboard: where the focus goes', () => {
  it.each(focusCases)('$action', async ({ opening, run }) => {
    const page = await open(opening)
    const expected = await run(page)
    await expectFocusOn(page, expected)
  })
})

describe('the publishing page by keyboard: what is said', () => {
  it.each(messageCases)(
    '"$message" is said ($how, $region)',
    async ({ message, how, region, opening, prepare, act }) => {
      const page = await open(opening)
      await prepare?.(page)
      await watchLiveRegions(page)
      await act(page)
      const text = await textOf(page, message)
      await expectSaid(page, text, how)
      // One region says it, of its kind: nothing is said twice.
      expect(await regionsOf(page, text)).toEqual([region])
      await page.evaluate(() => (window as unknown as { __held?: { release(): void } }).__held?.release())
    },
  )
})
