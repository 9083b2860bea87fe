// The local-data pages and the overview by keyboard, in Chromium on the harness page with the
// fake's answers 150 ms late: where the focus is after each action, and that each message an
// action shows is said (a live region that was in the page before, or the focus on it).
import type { Locator, Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { openPage, useBrowserSuite } from './browser'
import { monthBefore } from './months'
import { harnessUrl } from './harness'
import { expectFocusOn, expectSaid, watchLiveRegions, press } from './keyboard'

const suite = useBrowserSuite()

function month(count: number) {
  return {
    month: monthBefore(count),
    costs: { database: 900, compute: 100, storage: 50, delivery: 25, identity: 10, email: 5, other: 1 },
    reads: 1000,
    writes: 10,
    requests: 100,
    storageGB: 2.5,
    transferGB: 1.25,
    users: 40,
  }
}

const staffRow = (name: string, status: string) => ({ name, team: 'Support', role: 'Agent', assigned: 2, status })

/** Two months and four work records: what the file question counts. */
const workspaceFile = JSON.stringify({
  workspace: 'group',
  months: [month(2), month(1)],
  staff: [staffRow('Thandi Mokoena', 'Active'), staffRow('Pieter V.', 'Away'), staffRow('Ayesha K.', 'Away')],
  queues: [{ name: 'Access', route: 'Support', owner: 'Sipho', open: 3, waiting: 1, status: 'Active' }],
})

const fileQuestion = 'Replace this workspace’s session data with 2 months and 4 work records?'

/** The local-data harness on a page, after an optional device copy of monthly totals. */
async function localData(pageId: string, deviceMonths?: object[]): Promise<Page> {
  const init =
    deviceMonths === undefined
      ? undefined
      : `localStorage.setItem('qel-console.totals.v1.group.preview', ${JSON.stringify(JSON.stringify({ months: deviceMonths }))})`
  const { page } = await openPage(
    suite.browser,
    harnessUrl(suite.server.origin, 'localdata', { actor: 'preview', page: pageId, delay: '150' }),
    { init },
  )
  await page.locator('section.ops').waitFor()
  return page
}

const button = (scope: Page | Locator, name: string) => scope.getByRole('button', { name, exact: true })
const dataPanel = (page: Page) => page.getByRole('complementary', { name: 'Local data' })
const topSource = (page: Page) => page.locator('.ops-source')
const emptyBlock = (page: Page) => page.locator('.ops-empty')

/** Opens the Local data panel from the page top's button, by Enter. */
async function openData(page: Page): Promise<Locator> {
  await press(topSource(page))
  const panel = dataPanel(page)
  await expectFocusOn(page, panel)
  return panel
}

/** Chooses the workspace file through the chooser that Enter on "Open JSON file" opens. */
async function chooseByKey(page: Page, content: string): Promise<void> {
  const chooser = page.waitForEvent('filechooser')
  await press(button(dataPanel(page), 'Open JSON file'))
  await (await chooser).setFiles({ name: 'group.json', mimeType: 'application/json', buffer: Buffer.from(content) })
}

/** The staff page with the workspace file loaded by keyboard. */
async function staffLoaded(): Promise<Page> {
  const page = await localData('staff')
  const panel = await openData(page)
  await chooseByKey(page, workspaceFile)
  await press(button(panel, 'Load file'))
  await panel.waitFor({ state: 'detached' })
  await page.getByRole('table', { name: 'Staff' }).locator('tbody tr').first().waitFor()
  return page
}

/** The usage page holding one month in its device copy, with the month form open on it. */
async function editingOnlyMonth(): Promise<Page> {
  const page = await localData('usage', [month(1)])
  await press(button(page, 'Edit month'))
  await expectFocusOn(page, page.getByRole('complementary', { name: 'Edit month' }))
  return page
}

interface FocusRow {
  name: string
  start: () => Promise<Page>
  act: (page: Page) => Promise<void>
  /** The element that holds the focus afterwards. */
  focus: (page: Page) => Locator
}

const localDataFocus: FocusRow[] = [
  {
    name: '"Open JSON file" keeps the focus while "Reading file…" and after a refused file',
    start: async () => {
      const page = await localData('staff')
      await openData(page)
      return page
    },
    act: (page) => chooseByKey(page, '{"workspace": "zelvo"}'),
    focus: (page) => button(dataPanel(page), 'Open JSON file'),
  },
  {
    name: 'the file question takes the focus on "Load file"',
    start: async () => {
      const page = await localData('staff')
      await openData(page)
      return page
    },
    act: (page) => chooseByKey(page, workspaceFile),
    focus: (page) => button(dataPanel(page), 'Load file'),
  },
  {
    name: '"Cancel" of the file question gives the focus back to "Open JSON file"',
    start: async () => {
      const page = await localData('staff')
      await openData(page)
      await chooseByKey(page, workspaceFile)
      await button(dataPanel(page), 'Load file').waitFor()
      return page
    },
    act: (page) => press(button(dataPanel(page), 'Cancel')),
    focus: (page) => button(dataPanel(page), 'Open JSON file'),
  },
  {
    name: '"Load file" from the empty state\'s "Local data" leaves the focus on the page top\'s "Local data"',
    start: async () => {
      const page = await localData('staff')
      await press(button(emptyBlock(page), 'Local data'))
      await expectFocusOn(page, dataPanel(page))
      await chooseByKey(page, workspaceFile)
      return page
    },
    act: (page) => press(button(dataPanel(page), 'Load file')),
    focus: topSource,
  },
  {
    name: '"Clear local data" hands the focus to the question\'s "Remove data"',
    start: async () => {
      const page = await staffLoaded()
      await openData(page)
      return page
    },
    act: (page) => press(button(dataPanel(page), 'Clear local data')),
    focus: (page) => button(dataPanel(page), 'Remove data'),
  },
  {
    name: '"Cancel" of clearing gives the focus back to "Clear local data"',
    start: async () => {
      const page = await staffLoaded()
      await openData(page)
      await press(button(dataPanel(page), 'Clear local data'))
      await button(dataPanel(page), 'Remove data').waitFor()
      return page
    },
    act: (page) => press(button(dataPanel(page), 'Cancel')),
    focus: (page) => button(dataPanel(page), 'Clear local data'),
  },
  {
    name: '"Remove data" closes the panel and gives the focus back to "Local data"',
    start: async () => {
      const page = await staffLoaded()
      await openData(page)
      await press(button(dataPanel(page), 'Clear local data'))
      return page
    },
    act: (page) => press(button(dataPanel(page), 'Remove data')),
    focus: topSource,
  },
  {
    name: '"Remove data" opened from the empty state leaves the focus on the page top\'s "Local data"',
    start: async () => {
      // Monthly totals on the device and no staff: the staff page is empty but has data to clear.
      const page = await localData('staff', [month(1)])
      await press(button(emptyBlock(page), 'Local data'))
      await press(button(dataPanel(page), 'Clear local data'))
      return page
    },
    act: (page) => press(button(dataPanel(page), 'Remove data')),
    focus: topSource,
  },
  {
    name: 'saving the first month gives the focus to the page top\'s "Add month" that replaces the empty state\'s',
    start: async () => {
      const page = await localData('usage')
      await press(button(emptyBlock(page), 'Add month'))
      const form = page.getByRole('complementary', { name: 'Add month' })
      await expectFocusOn(page, form)
      await press(button(form, 'Fill unused fields with zero'))
      return page
    },
    act: (page) => press(button(page.getByRole('complementary', { name: 'Add month' }), 'Save month')),
    focus: (page) => page.locator('header.publishing-top').getByRole('button', { name: 'Add month', exact: true }),
  },
  {
    name: '"Remove" hands the focus to "Confirm removal"',
    start: editingOnlyMonth,
    act: (page) => press(button(page.getByRole('complementary'), 'Remove')),
    focus: (page) => button(page.getByRole('complementary'), 'Confirm removal'),
  },
  {
    name: '"Cancel" of removing a month gives the focus back to "Remove"',
    start: async () => {
      const page = await editingOnlyMonth()
      await press(button(page.getByRole('complementary'), 'Remove'))
      await button(page.getByRole('complementary'), 'Confirm removal').waitFor()
      return page
    },
    act: (page) => press(button(page.getByRole('complementary'), 'Cancel')),
    focus: (page) => button(page.getByRole('complementary'), 'Remove'),
  },
  {
    name: 'removing the only month gives the focus to the empty state\'s "Add month" in place of "Edit month"',
    start: async () => {
      const page = await editingOnlyMonth()
      await press(button(page.getByRole('complementary'), 'Remove'))
      return page
    },
    act: (page) => press(button(page.getByRole('complementary'), 'Confirm removal')),
    focus: (page) => button(emptyBlock(page), 'Add month'),
  },
  {
    name: '"Preview example" hands the focus to "Exit example"',
    start: () => localData('staff'),
    act: (page) => press(button(emptyBlock(page), 'Preview example')),
    focus: (page) => button(page, 'Exit example'),
  },
  {
    name: '"Exit example" hands the focus back to "Preview example"',
    start: async () => {
      const page = await localData('staff')
      await press(button(emptyBlock(page), 'Preview example'))
      return page
    },
    act: (page) => press(button(page, 'Exit example')),
    focus: (page) => button(emptyBlock(page), 'Preview example'),
  },
  {
    name: '"Clear filters" gives the focus to the emptied search box',
    start: async () => {
      const page = await staffLoaded()
      await page.getByRole('searchbox', { name: 'Search staff' }).focus()
      await page.keyboard.type('nobody')
      await button(page, 'Clear filters').waitFor()
      return page
    },
    act: (page) => press(button(page, 'Clear filters')),
    focus: (page) => page.getByRole('searchbox', { name: 'Search staff' }),
  },
  {
    name: 'a filter tab keeps the focus',
    start: staffLoaded,
    act: (page) => press(page.getByRole('group', { name: 'Filter by status' }).getByRole('button', { name: 'Away' })),
    focus: (page) => page.getByRole('group', { name: 'Filter by status' }).getByRole('button', { name: 'Away' }),
  },
  {
    name: 'a row opens its record panel, which takes the focus',
    start: staffLoaded,
    act: (page) => press(page.locator('tbody tr').first().locator('button.ops-open')),
    focus: (page) => page.getByRole('complementary', { name: 'Staff member' }),
  },
  {
    name: 'Escape closes the record panel and gives the focus back to its row',
    start: async () => {
      const page = await staffLoaded()
      await press(page.locator('tbody tr').first().locator('button.ops-open'))
      await page.getByRole('complementary', { name: 'Staff member' }).waitFor()
      return page
    },
    act: (page) => page.keyboard.press('Escape'),
    focus: (page) => page.locator('tbody tr').first().locator('button.ops-open'),
  },
  {
    name: 'Escape closes the Local data panel and gives the focus back to "Local data"',
    start: async () => {
      const page = await localData('staff')
      await openData(page)
      return page
    },
    act: (page) => page.keyboard.press('Escape'),
    focus: topSource,
  },
  {
    name: 'the page top\'s "Add month" opens the month form, which takes the focus',
    start: () => localData('forecast'),
    act: (page) => press(page.locator('header.publishing-top').getByRole('button', { name: 'Add month' })),
    focus: (page) => page.getByRole('complementary', { name: 'Add month' }),
  },
  {
    name: 'the panel\'s "Preview example" closes it and gives the focus back to "Local data"',
    start: async () => {
      const page = await localData('costs', [month(1)])
      await openData(page)
      return page
    },
    act: (page) => press(button(dataPanel(page), 'Preview example')),
    focus: topSource,
  },
  {
    name: 'a forecast period keeps the focus',
    start: async () => {
      const page = await localData('forecast', [month(2), month(1)])
      await page.getByRole('group', { name: 'Forecast period' }).waitFor()
      return page
    },
    act: (page) => press(button(page.getByRole('group', { name: 'Forecast period' }), '12 months')),
    focus: (page) => button(page.getByRole('group', { name: 'Forecast period' }), '12 months'),
  },
  {
    name: '"Close panel" gives the focus back to "Local data"',
    start: async () => {
      const page = await localData('usage')
      await openData(page)
      return page
    },
    act: (page) => press(button(dataPanel(page), 'Close panel')),
    focus: topSource,
  },
]

describe('local data by keyboard: where the focus goes', () => {
  for (const row of localDataFocus) {
    it(row.name, async () => {
      const page = await row.start()
      await row.act(page)
      await expectFocusOn(page, row.focus(page))
    })
  }
})

interface SayRow {
  name: string
  start: () => Promise<Page>
  act: (page: Page) => Promise<void>
  text: string
  how: 'polite' | 'assertive' | 'focus'
  /** Further checks once the text was said. */
  then?: (page: Page) => Promise<void>
}

const localDataSaid: SayRow[] = [
  {
    name: 'the file question',
    start: async () => {
      const page = await localData('staff')
      await openData(page)
      return page
    },
    act: (page) => chooseByKey(page, workspaceFile),
    text: fileQuestion,
    how: 'focus',
  },
  {
    name: 'the clearing question',
    start: async () => {
      const page = await staffLoaded()
      await openData(page)
      return page
    },
    act: (page) => press(button(dataPanel(page), 'Clear local data')),
    text: 'Remove this workspace’s local data, including saved totals?',
    how: 'focus',
  },
  {
    name: '"No monthly figures yet" once the only month is removed',
    start: async () => {
      const page = await editingOnlyMonth()
      await press(button(page.getByRole('complementary'), 'Remove'))
      return page
    },
    act: (page) => press(button(page.getByRole('complementary'), 'Confirm removal')),
    text: 'No monthly figures yet',
    how: 'polite',
  },
  {
    name: '"No monthly figures yet" once the data is cleared',
    start: async () => {
      const page = await localData('costs', [month(1)])
      await openData(page)
      await press(button(dataPanel(page), 'Clear local data'))
      return page
    },
    act: (page) => press(button(dataPanel(page), 'Remove data')),
    text: 'No monthly figures yet',
    how: 'polite',
  },
  {
    name: '"No staff loaded" once the data is cleared',
    start: async () => {
      const page = await staffLoaded()
      await openData(page)
      await press(button(dataPanel(page), 'Clear local data'))
      return page
    },
    act: (page) => press(button(dataPanel(page), 'Remove data')),
    text: 'No staff loaded',
    how: 'polite',
  },
  {
    name: 'the count of a search',
    start: staffLoaded,
    act: async (page) => {
      await page.getByRole('searchbox', { name: 'Search staff' }).focus()
      await page.keyboard.type('thandi')
    },
    text: '1 record',
    how: 'polite',
  },
  {
    name: '"No matching records" of a search that finds nothing',
    start: staffLoaded,
    act: async (page) => {
      await page.getByRole('searchbox', { name: 'Search staff' }).focus()
      await page.keyboard.type('nobody')
    },
    text: 'No matching records',
    how: 'polite',
  },
  {
    name: 'the count of a filter tab',
    start: staffLoaded,
    act: (page) => press(page.getByRole('group', { name: 'Filter by status' }).getByRole('button', { name: 'Away' })),
    text: '2 records',
    how: 'polite',
  },
  {
    name: 'the count once the example is on',
    start: () => localData('staff'),
    act: (page) => press(button(emptyBlock(page), 'Preview example')),
    text: '5 records',
    how: 'polite',
  },
  {
    name: '"No staff loaded" once the example is off',
    start: async () => {
      const page = await localData('staff')
      await press(button(emptyBlock(page), 'Preview example'))
      await button(page, 'Exit example').waitFor()
      return page
    },
    act: (page) => press(button(page, 'Exit example')),
    text: 'No staff loaded',
    how: 'polite',
  },
]

describe('local data by keyboard: what is said', () => {
  for (const row of localDataSaid) {
    it(row.name, async () => {
      const page = await row.start()
      await watchLiveRegions(page)
      await row.act(page)
      await expectSaid(page, row.text, row.how)
      await row.then?.(page)
    })
  }
})

/** The whole console for the full actor, landed on the group's overview with its counts in. */
async function overviewInConsole(): Promise<Page> {
  const { page } = await openPage(
    suite.browser,
    harnessUrl(suite.server.origin, 'console', { actor: 'full', workspace: 'group', delay: '150' }),
    // Pages reached from the overview read the website's stories, which the production policy refuses.
    { allowProblems: true },
  )
  await page.getByRole('heading', { level: 1, name: 'Operations overview' }).waitFor()
  await page.waitForFunction(() => !document.body.innerText.includes('Loading…'))
  return page
}

const heading = (page: Page, name: string) => page.getByRole('heading', { level: 1, name, exact: true })
const summary = (page: Page) => page.getByRole('region', { name: 'Operational summary' })

const overviewFocus: FocusRow[] = [
  {
    name: '"Open open inquiries" moves the focus to the Support heading',
    start: overviewInConsole,
    act: (page) => press(button(page, 'Open open inquiries')),
    focus: (page) => heading(page, 'Support'),
  },
  {
    name: '"Open editorial drafts" moves the focus to the Publishing heading',
    start: overviewInConsole,
    act: (page) => press(button(page, 'Open editorial drafts')),
    focus: (page) => heading(page, 'Publishing'),
  },
  {
    name: '"Open Support" moves the focus to the Support heading',
    start: overviewInConsole,
    act: (page) => press(button(summary(page), 'Open Support')),
    focus: (page) => heading(page, 'Support'),
  },
  {
    name: '"Review deletion requests" moves the focus to the Support heading',
    start: overviewInConsole,
    act: (page) => press(button(summary(page), 'Review deletion requests')),
    focus: (page) => heading(page, 'Support'),
  },
  {
    name: "a product workspace moves the focus to its landing page's heading",
    start: overviewInConsole,
    act: (page) =>
      press(page.getByRole('region', { name: 'Product workspaces' }).getByRole('button', { name: 'ZELVO' })),
    // ZELVO has no overview: its landing page is Publishing.
    focus: (page) => heading(page, 'Publishing'),
  },
  {
    name: '"Refresh" keeps the focus',
    start: overviewInConsole,
    act: (page) => press(button(summary(page), 'Refresh')),
    focus: (page) => button(summary(page), 'Refresh'),
  },
]

describe('the overview by keyboard: where the focus goes', () => {
  for (const row of overviewFocus) {
    it(row.name, async () => {
      const page = await row.start()
      await row.act(page)
      await expectFocusOn(page, row.focus(page))
    })
  }
})

/** The overview alone for an actor, after an optional setup of the fake. */
async function overviewAlone(actor: string, setup = ''): Promise<Page> {
  const init = setup === '' ? undefined : `window.__QEL_HARNESS_SETUP__ = (fake) => { ${setup} }`
  const { page } = await openPage(suite.browser, harnessUrl(suite.server.origin, 'overview', { actor, delay: '150' }), {
    init,
  })
  await heading(page, 'Operations overview').waitFor()
  await page.waitForFunction(() => !document.body.innerText.includes('Loading…'))
  return page
}

const unreadable = `
  const entry = (id) => ({ messageId: id, subject: 'Question ' + id, category: 'qel_contact', status: 'open',
    text: 'Hi', source: 'website', from: 'Noor <noor@example.com>', attachmentCount: 0,
    receivedAt: '2026-03-01T08:00:00.000Z' })
  fake.answerWith('/staff/inbox/search', { messages: [entry('a'), entry('b'), { messageId: 'c' }, null] })`

const overviewSaid: SayRow[] = [
  {
    name: '"Loading…" once per refresh, in one line for all cards',
    start: () => overviewAlone('full'),
    act: async (page) => {
      // The inquiries are held, so that the loading state lasts while it is looked at.
      await page.evaluate(() => {
        const held = window.__QEL_HARNESS__?.fake.hold('/staff/inbox/search')
        Object.assign(window, { __held: held })
      })
      await press(button(summary(page), 'Refresh'))
    },
    text: 'Loading…',
    how: 'polite',
    then: async (page) => {
      const regions = page.locator('[role="status"], [role="alert"], [aria-live]').filter({ hasText: 'Loading…' })
      expect(await regions.count()).toBe(1)
      await page.evaluate(() => (window as unknown as { __held: { release(): void } }).__held.release())
      await expectSaid(page, 'Open inquiries: ', 'polite')
      expect(await regions.count()).toBe(0)
    },
  },
  {
    name: 'the counts a refresh brings',
    start: () => overviewAlone('support', unreadable),
    act: (page) => press(button(summary(page), 'Refresh')),
    text: 'Open inquiries: 2',
    how: 'polite',
  },
  {
    name: '"Unavailable" when a refresh fails',
    start: () => overviewAlone('publisher'),
    act: async (page) => {
      await page.evaluate(() => window.__QEL_HARNESS__?.fake.fail('/staff/articles', 'network'))
      await press(button(summary(page), 'Refresh'))
    },
    text: 'Editorial drafts: Unavailable',
    how: 'polite',
  },
  {
    name: 'the failure text of a refresh',
    start: () => overviewAlone('publisher'),
    act: async (page) => {
      await page.evaluate(() => window.__QEL_HARNESS__?.fake.fail('/staff/articles', 'network'))
      await press(button(summary(page), 'Refresh'))
    },
    text: 'The connection did not complete. Check the service and try again.',
    how: 'assertive',
  },
  {
    name: '"N entries could not be read" after a refresh',
    start: () => overviewAlone('support', unreadable),
    act: (page) => press(button(summary(page), 'Refresh')),
    text: '2 entries could not be read and are not shown.',
    how: 'polite',
  },
]

describe('the overview by keyboard: what is said', () => {
  for (const row of overviewSaid) {
    it(row.name, async () => {
      const page = await row.start()
      await watchLiveRegions(page)
      await row.act(page)
      await expectSaid(page, row.text, row.how)
      await row.then?.(page)
    })
  }
})
