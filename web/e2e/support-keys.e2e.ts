// The support page by keyboard in Chromium, its answers 150 ms late as over a network: where the
// focus is after each action, and that each message the page shows is said by a live region that
// was already in the page (or by the focus).
import type { Locator, Page } from 'playwright-core'
import { describe, it } from 'vitest'
import { openPage, useBrowserSuite } from './browser'
import { harnessUrl } from './harness'
import { expectFocusOn, expectSaid, watchLiveRegions, type Saying, press } from './keyboard'

const suite = useBrowserSuite()

type Scenario = 'support' | 'support-attachments'

async function open(scenario: Scenario, init?: string): Promise<Page> {
  const { page } = await openPage(
    suite.browser,
    harnessUrl(suite.server.origin, scenario, { actor: 'full', delay: '150' }),
    init === undefined ? {} : { init },
  )
  page.setDefaultTimeout(10_000)
  // Every confirmation ("Save this sample reply locally?") is accepted.
  page.on('dialog', (dialog) => void dialog.accept())
  if (scenario === 'support') await page.locator('.support-list tbody tr').nth(19).waitFor()
  else await page.locator('.support-attachments[aria-busy="false"]').waitFor()
  return page
}

const rowOpen = (page: Page, key: string) => page.locator(`.support-list tr[data-key="${key}"] button.ops-open`)
const firstKey = async (page: Page) =>
  (await page.locator('.support-list tbody tr').first().getAttribute('data-key')) ?? ''
const inquiry = (page: Page) => page.locator('section.support-case')
const caseHeading = (page: Page) => inquiry(page).locator('h1')
const replyInput = (page: Page) => page.getByRole('textbox', { name: 'Reply message' })
const sendButton = (page: Page) => page.locator('.support-reply-form button[type="submit"]')
const strip = (page: Page) => page.getByRole('region', { name: 'Attachments' })
const previewPanel = (page: Page) => page.getByRole('region', { name: 'Attachment preview' })
const chip = (page: Page, name: string) => strip(page).getByRole('button', { name, exact: true })

/** Runs in the page against its fake service. */
function onFake(page: Page, script: string): Promise<void> {
  return page.evaluate(`(() => { const fake = window.__QEL_HARNESS__.fake; ${script} })()`)
}

/** Opens the first listed case by Enter on its row. */
async function openFirstCase(page: Page): Promise<string> {
  const key = await firstKey(page)
  await press(rowOpen(page, key))
  await page.getByRole('region', { name: 'Message history' }).waitFor()
  return key
}

async function openTool(page: Page, name: 'Reply' | 'Inquiry status'): Promise<void> {
  await press(inquiry(page).getByRole('button', { name, exact: true }))
}

/** Chooses a status other than the shown one in the status tool, by keys on its select. */
async function chooseOtherStatus(page: Page): Promise<void> {
  await openTool(page, 'Inquiry status')
  const trigger = page.getByRole('button', { name: /^Inquiry status / })
  await press(trigger, 'ArrowDown')
  await page.keyboard.press('ArrowDown')
  await page.keyboard.press('Enter')
  await page.locator('.support-status-editor button[aria-label="Save inquiry status"]:not([aria-disabled])').waitFor()
}

async function typeReply(page: Page, text: string): Promise<void> {
  await openTool(page, 'Reply')
  await replyInput(page).fill(text)
}

interface FocusRow {
  name: string
  scenario: Scenario
  init?: string
  /** Takes the action by key and gives the element that must hold the focus afterwards. */
  act: (page: Page) => Promise<Locator>
}

const focusRows: FocusRow[] = [
  {
    name: '"Refresh inbox" keeps the focus while the inbox reloads',
    scenario: 'support',
    act: async (page) => {
      const refresh = page.getByRole('button', { name: 'Refresh inbox' })
      await press(refresh)
      await page.locator('.support-results[aria-busy="true"]').waitFor()
      await page.locator('.support-results[aria-busy="false"]').waitFor()
      return refresh
    },
  },
  {
    name: 'inbox "Retry" hands the focus to the results it reloads',
    scenario: 'support',
    act: async (page) => {
      await onFake(page, "fake.failOnce('/staff/inbox/search', { status: 500 })")
      await press(page.getByRole('button', { name: 'Refresh inbox' }))
      await press(page.getByRole('button', { name: 'Retry', exact: true }))
      await page.locator('.support-list tbody tr').nth(19).waitFor()
      return page.locator('.support-results')
    },
  },
  {
    name: '"Filters" moves the focus to the Status select; "Close filters" returns it to "Filters"',
    scenario: 'support',
    act: async (page) => {
      const filters = page.getByRole('button', { name: 'Filters', exact: true })
      await press(filters)
      await expectFocusOn(page, page.locator('#support-inbox-status'))
      await press(page.getByRole('button', { name: 'Close filters' }))
      return filters
    },
  },
  {
    name: '"Clear filters" moves the focus to the search field',
    scenario: 'support',
    act: async (page) => {
      const search = page.getByRole('searchbox', { name: 'Search inquiries' })
      await search.fill('no such words anywhere')
      await search.press('Enter')
      await press(page.getByRole('button', { name: 'Clear filters' }))
      await page.locator('.support-list tbody tr').nth(19).waitFor()
      return search
    },
  },
  {
    name: 'opening a case from the inbox goes to its heading',
    scenario: 'support',
    act: async (page) => {
      await openFirstCase(page)
      return caseHeading(page)
    },
  },
  {
    name: '"Back to Support" returns to the row of the case just left',
    scenario: 'support',
    act: async (page) => {
      const key = await openFirstCase(page)
      await press(page.getByRole('button', { name: 'Back to Support' }))
      return rowOpen(page, key)
    },
  },
  {
    name: '"Back to Support" goes to the page heading when the row is no longer shown',
    scenario: 'support',
    act: async (page) => {
      await page.getByRole('searchbox', { name: 'Search inquiries' }).fill('Question 2 about')
      await page.getByRole('searchbox', { name: 'Search inquiries' }).press('Enter')
      await page.locator('.support-list tbody tr').nth(1).waitFor({ state: 'detached' })
      await openFirstCase(page)
      // The list's search changes under the hidden list: the row of the case is gone.
      await onFake(page, "fake.answerWith('/staff/inbox/search', { messages: [] })")
      await press(page.getByRole('button', { name: 'Reply', exact: true }))
      await replyInput(page).fill('Checked.')
      await replyInput(page).press('Control+Enter')
      await page.getByText('Saved locally. No email sent.').waitFor()
      await page.locator('.support-list tbody tr').first().waitFor({ state: 'detached' })
      await press(page.getByRole('button', { name: 'Back to Support' }))
      return page.locator('#support-heading')
    },
  },
  {
    name: 'the "Reply" tool puts the focus in its text area',
    scenario: 'support',
    act: async (page) => {
      await openFirstCase(page)
      await openTool(page, 'Reply')
      return replyInput(page)
    },
  },
  {
    name: '"Save inquiry status" keeps the focus while it saves and after',
    scenario: 'support',
    act: async (page) => {
      await openFirstCase(page)
      await chooseOtherStatus(page)
      const save = page.getByRole('button', { name: 'Save inquiry status' })
      await press(save)
      await page.getByText('Inquiry status saved.').waitFor()
      await page.locator('.support-status-editor [aria-disabled="true"]').waitFor()
      return save
    },
  },
  {
    name: '"Send reply" by its button keeps the focus on the button',
    scenario: 'support',
    act: async (page) => {
      await openFirstCase(page)
      await typeReply(page, 'We are on it.')
      await press(sendButton(page))
      await page.getByText('Saved locally. No email sent.').waitFor()
      return sendButton(page)
    },
  },
  {
    name: '"Send reply" by Ctrl+Enter keeps the focus in the text area',
    scenario: 'support',
    act: async (page) => {
      await openFirstCase(page)
      await typeReply(page, 'We are on it.')
      await replyInput(page).press('Control+Enter')
      await page.getByText('Saved locally. No email sent.').waitFor()
      return replyInput(page)
    },
  },
  {
    name: '"Send reply" that fails and is retried by its button keeps the focus on the button',
    scenario: 'support',
    act: async (page) => {
      const key = await openFirstCase(page)
      await onFake(page, `fake.failOnce('/staff/inbox/${key}/reply', 'network')`)
      await typeReply(page, 'Second try.')
      await press(sendButton(page))
      await page.getByText('The connection did not complete. Check the service and try again.').waitFor()
      await expectFocusOn(page, sendButton(page))
      await page.keyboard.press('Enter')
      await page.getByText('Saved locally. No email sent.').waitFor()
      return sendButton(page)
    },
  },
  {
    name: '"Send reply" that fails and is retried by Ctrl+Enter keeps the focus in the text area',
    scenario: 'support',
    act: async (page) => {
      const key = await openFirstCase(page)
      await onFake(page, `fake.failOnce('/staff/inbox/${key}/reply', 'network')`)
      await typeReply(page, 'Second try.')
      await replyInput(page).press('Control+Enter')
      await page.getByText('The connection did not complete. Check the service and try again.').waitFor()
      await expectFocusOn(page, replyInput(page))
      await page.keyboard.press('Control+Enter')
      await page.getByText('Saved locally. No email sent.').waitFor()
      return replyInput(page)
    },
  },
  {
    name: '"Send reply" with an empty text keeps the focus',
    scenario: 'support',
    act: async (page) => {
      await openFirstCase(page)
      await openTool(page, 'Reply')
      await page.keyboard.press('Tab')
      await expectFocusOn(page, sendButton(page))
      await page.keyboard.press('Enter')
      return sendButton(page)
    },
  },
  {
    name: '"Retry history" hands the focus to the history pane it reloads',
    scenario: 'support',
    act: async (page) => {
      const key = await firstKey(page)
      await onFake(page, `fake.failOnce('/staff/inbox/${key}', { status: 500 })`)
      await press(rowOpen(page, key))
      await press(page.getByRole('button', { name: 'Retry history' }))
      await page.getByRole('region', { name: 'Message history' }).waitFor()
      return page.locator('.support-message-pane')
    },
  },
  {
    name: 'a chip opens its preview with the focus',
    scenario: 'support-attachments',
    act: async (page) => {
      await press(chip(page, 'notes.txt'))
      await previewPanel(page).locator('pre.support-resource-text').waitFor()
      return previewPanel(page)
    },
  },
  {
    name: '"Close attachment" returns the focus to the chip',
    scenario: 'support-attachments',
    act: async (page) => {
      await press(chip(page, 'notes.txt'))
      await previewPanel(page).locator('pre.support-resource-text').waitFor()
      await press(previewPanel(page).getByRole('button', { name: 'Close attachment' }))
      return chip(page, 'notes.txt')
    },
  },
  {
    name: '"Retry preview" hands the focus to the preview it reloads',
    scenario: 'support-attachments',
    act: async (page) => {
      await onFake(
        page,
        "fake.failOnce((call) => call.method === 'blob', { status: 404, code: 'ATTACHMENT_UNAVAILABLE' })",
      )
      await press(chip(page, 'notes.txt'))
      await press(previewPanel(page).getByRole('button', { name: 'Retry preview' }))
      await previewPanel(page).locator('pre.support-resource-text').waitFor()
      return previewPanel(page)
    },
  },
  {
    name: '"Retry unavailable attachments" hands the focus to the strip it reloads',
    scenario: 'support-attachments',
    init: "window.__QEL_HARNESS_SETUP__ = (fake) => { fake.failOnce(/case-files-f1\\/attachments$/, 'network') }",
    act: async (page) => {
      await press(strip(page).getByRole('button', { name: 'Retry unavailable attachments' }))
      await chip(page, 'export.csv').waitFor()
      return strip(page)
    },
  },
]

describe('support actions by keyboard', () => {
  it.each(focusRows)('$name', async ({ scenario, init, act }) => {
    const page = await open(scenario, init)
    const expected = await act(page)
    await expectFocusOn(page, expected)
  })
})

/** Entries that read, for an inbox answer of that many. */
function entriesScript(count: number): string {
  return `Array.from({ length: ${count} }, (_, index) => ({
    messageId: 'bulk-' + index, subject: 'Bulk ' + index, category: 'zelvo_support', status: 'open',
    text: 'Text', source: 'website', from: 'a@example.com', attachmentCount: 0,
    receivedAt: new Date(Date.UTC(2026, 0, 1) + index * 60000).toISOString(),
  }))`
}

type Step = [string, Saying | 'focus'] | ((page: Page) => Promise<void>)

interface MessageRow {
  name: string
  scenario: Scenario
  init?: string
  /** Gets the page ready for the action. */
  before?: (page: Page) => Promise<void>
  /** The action, by key, after the live regions are watched. */
  act: (page: Page) => Promise<void>
  /** Texts and how each is said, in order, with steps between them (releasing a held answer). */
  said: Step[]
  /**
   * A control to focus, without a key, before asking how the texts are said: the focus that the
   * action moved onto a region would otherwise count for every text inside it.
   */
  away?: (page: Page) => Locator
}

const refresh = (page: Page) => press(page.getByRole('button', { name: 'Refresh inbox' }))
const searchBox = (page: Page) => page.getByRole('searchbox', { name: 'Search inquiries' })
/** Holds the next answers of the matching calls until `release` (the matcher is page script). */
const hold = (matcher: string) => (page: Page) => onFake(page, `window.__held = fake.hold(${matcher})`)
const release = (page: Page) => page.evaluate('window.__held.release()') as Promise<void>
const holdSearch = hold("'/staff/inbox/search'")

const messageRows: MessageRow[] = [
  {
    name: '"Refresh inbox": its loading label, then the rows\' range',
    scenario: 'support',
    before: holdSearch,
    act: refresh,
    said: [['Loading inquiries…', 'polite'], release, ['1–20 of 28', 'polite']],
  },
  {
    name: 'inbox "Retry": its loading label, then the rows\' range',
    scenario: 'support',
    before: async (page) => {
      await onFake(page, "fake.failOnce('/staff/inbox/search', { status: 500 })")
      await refresh(page)
      await page.getByRole('button', { name: 'Retry', exact: true }).waitFor()
      await holdSearch(page)
    },
    act: (page) => press(page.getByRole('button', { name: 'Retry', exact: true })),
    away: searchBox,
    said: [['Loading inquiries…', 'polite'], release, ['1–20 of 28', 'polite']],
  },
  {
    name: 'a search that finds nothing: its empty state',
    scenario: 'support',
    act: async (page) => {
      await searchBox(page).fill('no such words anywhere')
      await searchBox(page).press('Enter')
    },
    said: [['No matching inquiries', 'polite']],
  },
  {
    name: '"Clear filters": the rows\' range',
    scenario: 'support',
    before: async (page) => {
      await searchBox(page).fill('no such words anywhere')
      await searchBox(page).press('Enter')
      await page.getByRole('button', { name: 'Clear filters' }).waitFor()
    },
    act: (page) => press(page.getByRole('button', { name: 'Clear filters' })),
    said: [['1–20 of 28', 'polite']],
  },
  {
    name: 'a full result window: the range and the notice',
    scenario: 'support',
    before: (page) => onFake(page, `fake.answerWith('/staff/inbox/search', { messages: ${entriesScript(100)} })`),
    act: refresh,
    said: [
      ['1–20 of 100', 'polite'],
      ['100 results. Use search or filters to narrow the list.', 'polite'],
    ],
  },
  {
    name: 'an inbox whose rows are all unreadable: the unread line',
    scenario: 'support',
    before: (page) =>
      onFake(page, "fake.answerWith('/staff/inbox/search', { messages: [{ messageId: 7 }, { subject: null }] })"),
    act: refresh,
    said: [['2 entries could not be read and are not shown.', 'polite']],
  },
  {
    name: '"Save inquiry status": its outcome',
    scenario: 'support',
    before: async (page) => {
      await openFirstCase(page)
      await chooseOtherStatus(page)
    },
    act: (page) => press(page.getByRole('button', { name: 'Save inquiry status' })),
    said: [['Inquiry status saved.', 'polite']],
  },
  {
    name: '"Send reply": its outcome',
    scenario: 'support',
    before: async (page) => {
      await openFirstCase(page)
      await typeReply(page, 'We are on it.')
    },
    act: (page) => replyInput(page).press('Control+Enter'),
    said: [['Saved locally. No email sent.', 'polite']],
  },
  {
    name: 'a chip: the preview opens with the focus on its loading line',
    scenario: 'support-attachments',
    before: hold("(call) => call.method === 'blob'"),
    act: (page) => press(chip(page, 'screenshot.png')),
    said: [['Loading attachment…', 'focus'], release],
  },
  {
    name: '"Retry preview" of an unavailable file: loading, then the failure again',
    scenario: 'support-attachments',
    before: async (page) => {
      await onFake(
        page,
        "fake.fail((call) => call.method === 'blob', { status: 404, code: 'ATTACHMENT_UNAVAILABLE' }, { times: 2 })",
      )
      await press(chip(page, 'notes.txt'))
      await page.getByRole('button', { name: 'Retry preview' }).waitFor()
      await hold("(call) => call.method === 'blob'")(page)
    },
    act: (page) => press(page.getByRole('button', { name: 'Retry preview' })),
    away: (page) => chip(page, 'notes.txt'),
    said: [['Loading attachment…', 'polite'], release, ['This attachment is unavailable.', 'assertive']],
  },
  {
    name: '"Retry unavailable attachments": the strip\'s loading line',
    scenario: 'support-attachments',
    init: "window.__QEL_HARNESS_SETUP__ = (fake) => { fake.failOnce(/case-files-f1\\/attachments$/, 'network') }",
    before: hold('/\\/attachments$/'),
    act: (page) => press(strip(page).getByRole('button', { name: 'Retry unavailable attachments' })),
    away: (page) => page.getByRole('button', { name: 'Back to Support' }),
    said: [['Loading attachments…', 'polite'], release],
  },
]

describe('support messages are said', () => {
  it.each(messageRows)('$name', async ({ scenario, init, before, act, away, said }) => {
    const page = await open(scenario, init)
    await before?.(page)
    await watchLiveRegions(page)
    await act(page)
    for (const step of said) {
      if (typeof step === 'function') {
        await step(page)
        continue
      }
      const [text, how] = step
      if (how !== 'focus' && away) {
        await page.getByText(text, { exact: true }).first().waitFor({ state: 'attached' })
        await away(page).focus()
      }
      await expectSaid(page, text, how)
    }
  })
})

describe('a file list with a file that does not read', () => {
  it.each([
    ['whose id is a number', "{ id: 7, filename: 'a.txt', contentType: 'text/plain' }"],
    ['whose type is null', "{ id: 'a', filename: 'a.txt', contentType: null }"],
  ])('shows the files that read beside the one %s, and offers the retry', async (_name, broken) => {
    const init = `window.__QEL_HARNESS_SETUP__ = (fake) => {
      fake.answerWith((call) => call.path.endsWith('/messages/case-files/attachments'), {
        attachments: [${broken}, { id: 'b', filename: 'b.txt', contentType: 'text/plain' }],
      })
    }`
    const page = await open('support-attachments', init)
    await chip(page, 'b.txt').waitFor()
    await strip(page).getByText('1 attachment could not be read and is not shown.').waitFor()
    await strip(page).getByRole('button', { name: 'Retry unavailable attachments' }).waitFor()
    // The files of the follow-up's list stay too.
    await chip(page, 'export.csv').waitFor()
  })
})
