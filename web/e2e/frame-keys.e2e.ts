// The frame by keyboard in Chromium, the service's answers arriving late: where the focus is after
// each action of the settings area, the sign-in frame, the desk (palette, history, page changes)
// and its chrome (window bar, sidebar, workspace menu), and how each message of theirs is said.
import type { Locator, Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { openPage, useBrowserSuite, type OpenOptions } from './browser'
import { harnessUrl } from './harness'
import { expectFocusOn, expectSaid, watchLiveRegions, type Saying, press } from './keyboard'

const suite = useBrowserSuite()

const delayed = { delay: '150' }

async function open(url: string, options: OpenOptions = {}): Promise<Page> {
  const { page } = await openPage(suite.browser, url, options)
  page.setDefaultTimeout(8000)
  return page
}

/** A harness scenario with the answers 150 ms late; `setup` prepares the fake before the page mounts. */
async function harness(scenario: string, params: Record<string, string> = {}, setup = ''): Promise<Page> {
  const init = setup === '' ? undefined : `window.__QEL_HARNESS_SETUP__ = (fake) => { ${setup} }`
  const page = await open(harnessUrl(suite.server.origin, scenario, { ...delayed, ...params }), { init })
  await page.locator('[data-harness]').waitFor({ state: 'attached' })
  return page
}

/** The whole console; `publishing` when the test opens publishing, whose website stories the policy refuses. */
async function console_(publishing = false): Promise<Page> {
  const url = harnessUrl(suite.server.origin, 'console', { ...delayed, actor: 'full' })
  const page = await open(url, { allowProblems: publishing })
  await heading(page, 'Operations overview').waitFor()
  return page
}

/** The shipped offline preview. */
async function preview(): Promise<Page> {
  const page = await open(`${suite.server.origin}/index.html`)
  await heading(page, 'Operations overview').waitFor()
  return page
}

async function settingsItem(item: string, setup = ''): Promise<Page> {
  const page = await harness('settings', { actor: 'preview', item }, setup)
  await page.locator('#console-settings-heading').waitFor()
  return page
}

const heading = (page: Page, name: string) => page.getByRole('heading', { level: 1, name, exact: true })
const button = (page: Page, name: string) => page.getByRole('button', { name, exact: true })
const sidebar = (page: Page) => page.locator('#console-sidebar')
const sidebarRow = (page: Page, name: string) => sidebar(page).getByRole('button', { name: new RegExp(`^${name}`) })
const railRow = (page: Page, name: string) =>
  page.getByRole('navigation', { name: 'Settings sections' }).getByRole('button', { name, exact: true })
const palette = (page: Page) => page.getByRole('dialog', { name: 'Console commands' })

/** Puts the focus on a page heading, as a page change does (focusable by script only). */
async function focusHeading(page: Page, name: string): Promise<Locator> {
  const target = heading(page, name)
  await target.evaluate((element) => {
    ;(element as HTMLElement).tabIndex = -1
    ;(element as HTMLElement).focus()
  })
  return target
}

/** Settings by key from the sidebar, once their first item shows. */
async function openSettings(page: Page): Promise<void> {
  await press(sidebarRow(page, 'Settings'), 'Enter')
  await heading(page, 'Account').waitFor()
}

/** Opens the palette from the element, runs the one command matching the text by Enter. */
async function runCommand(page: Page, origin: Locator, text: string): Promise<void> {
  await press(origin, 'Control+k')
  await palette(page).waitFor()
  await page.keyboard.type(text)
  await page.keyboard.press('Enter')
  await palette(page).waitFor({ state: 'detached' })
}

/** Hides the Orders section in the chooser, by Space on its switch. */
async function hideOrders(page: Page): Promise<void> {
  await press(page.getByRole('switch', { name: 'Orders', exact: true }), 'Space')
}

const failed = 'The connection did not complete. Check the service and try again.'

interface FocusRow {
  action: string
  /** Opens the page and takes the action by key; gives where the focus must be afterwards. */
  run: () => Promise<{ page: Page; expected: Locator }>
}

const focusRows: FocusRow[] = [
  // Settings: busy controls keep the focus, and so do those that stay unavailable afterwards.
  {
    action: 'settings "Save" that succeeds keeps the focus on "Save" (unavailable once saved)',
    run: async () => {
      const page = await settingsItem('sections')
      await hideOrders(page)
      await press(button(page, 'Save'), 'Enter')
      await page.getByText('Sections saved.').waitFor()
      return { page, expected: button(page, 'Save') }
    },
  },
  {
    action: 'settings "Save" that fails keeps the focus on "Save"',
    run: async () => {
      const page = await settingsItem('sections', `fake.fail('/staff/sections', 'network')`)
      await hideOrders(page)
      await press(button(page, 'Save'), 'Enter')
      await page.getByText(failed).waitFor()
      return { page, expected: button(page, 'Save') }
    },
  },
  {
    action: 'settings "Show all" keeps the focus once all are shown',
    run: async () => {
      const page = await settingsItem('sections')
      await hideOrders(page)
      await press(button(page, 'Show all'), 'Space')
      return { page, expected: button(page, 'Show all') }
    },
  },
  {
    action: 'settings "Check connection" keeps the focus while it checks',
    run: async () => {
      const page = await settingsItem('connection')
      await page.getByText('Verified', { exact: true }).waitFor()
      await press(button(page, 'Check connection'), 'Enter')
      await page.getByText('Verified', { exact: true }).waitFor()
      return { page, expected: button(page, 'Check connection') }
    },
  },
  {
    action: 'settings "Check connection" that fails keeps the focus',
    run: async () => {
      const page = await settingsItem('connection', `fake.fail('/staff/session', 'network')`)
      await page.getByText(failed).waitFor()
      await press(button(page, 'Check connection'), 'Enter')
      await page.getByText(failed).waitFor()
      return { page, expected: button(page, 'Check connection') }
    },
  },
  {
    action: 'settings rail row "Appearance" keeps the focus on the row',
    run: async () => {
      const page = await settingsItem('account')
      await press(railRow(page, 'Appearance'), 'Enter')
      await heading(page, 'Appearance').waitFor()
      return { page, expected: railRow(page, 'Appearance') }
    },
  },
  {
    action: 'settings "Back to workspace" with unsaved sections, declined, keeps the focus on it',
    run: async () => {
      const page = await console_()
      await press(sidebarRow(page, 'Choose sections'), 'Enter')
      await heading(page, 'Sections').waitFor()
      await hideOrders(page)
      page.once('dialog', (dialog) => void dialog.dismiss())
      await press(button(page, 'Back to workspace'), 'Enter')
      return { page, expected: button(page, 'Back to workspace') }
    },
  },
  {
    action: 'settings rail row with unsaved sections, declined, keeps the focus on the row',
    run: async () => {
      const page = await settingsItem('sections')
      await hideOrders(page)
      page.once('dialog', (dialog) => void dialog.dismiss())
      await press(railRow(page, 'Appearance'), 'Enter')
      return { page, expected: railRow(page, 'Appearance') }
    },
  },
  // Sign-in: a refused attempt leaves the focus where the user sent it from.
  {
    action: '"Sign in" refused keeps the focus on the button',
    run: async () => {
      const page = await harness('signin')
      await page.getByLabel('Qel Account email').fill('staff@example.com')
      await page.getByLabel('Password').fill('wrong')
      await press(button(page, 'Sign in'), 'Enter')
      await page.getByText('That Qel Account and password do not match.').waitFor()
      return { page, expected: button(page, 'Sign in') }
    },
  },
  {
    action: 'Enter in the password field, refused, keeps the focus in the password field',
    run: async () => {
      const page = await harness('signin')
      await page.getByLabel('Qel Account email').fill('staff@example.com')
      await page.getByLabel('Password').fill('wrong')
      await press(page.getByLabel('Password'), 'Enter')
      await page.getByText('That Qel Account and password do not match.').waitFor()
      return { page, expected: page.getByLabel('Password') }
    },
  },
  // The window bar's history at its ends.
  {
    action: '"Previous view" reaching the start of the history keeps the focus',
    run: async () => {
      const page = await console_()
      await press(sidebarRow(page, 'Support'), 'Enter')
      await heading(page, 'Support').waitFor()
      await press(button(page, 'Previous view'), 'Enter')
      await heading(page, 'Operations overview').waitFor()
      return { page, expected: button(page, 'Previous view') }
    },
  },
  {
    action: '"Next view" reaching the end of the history keeps the focus',
    run: async () => {
      const page = await console_()
      await press(sidebarRow(page, 'Support'), 'Enter')
      await heading(page, 'Support').waitFor()
      await press(button(page, 'Previous view'), 'Enter')
      await heading(page, 'Operations overview').waitFor()
      await press(button(page, 'Next view'), 'Enter')
      await heading(page, 'Support').waitFor()
      return { page, expected: button(page, 'Next view') }
    },
  },
  // Chrome: the sidebar, its toggle, the layer switch and the workspace menu.
  {
    action: 'a sidebar row keeps the focus while its page opens',
    run: async () => {
      const page = await console_()
      await press(sidebarRow(page, 'Support'), 'Enter')
      await heading(page, 'Support').waitFor()
      return { page, expected: sidebarRow(page, 'Support') }
    },
  },
  {
    action: '"Hide sidebar" keeps the focus on the toggle, now "Show sidebar"',
    run: async () => {
      const page = await console_()
      await press(button(page, 'Hide sidebar'), 'Enter')
      return { page, expected: button(page, 'Show sidebar') }
    },
  },
  {
    action: 'the layer switch keeps the focus on the pressed layer',
    run: async () => {
      const page = await console_()
      const operations = page.getByRole('group', { name: 'Operations or Management' }).getByRole('button', {
        name: 'Operations',
      })
      await press(operations, 'Enter')
      await heading(page, 'Today').waitFor()
      return { page, expected: operations }
    },
  },
  {
    action: 'the workspace menu opened by ArrowDown focuses the checked item',
    run: async () => {
      const page = await console_()
      await press(button(page, 'Workspace: Qel Group'), 'ArrowDown')
      return { page, expected: page.getByRole('menuitemradio', { name: 'Qel Group' }) }
    },
  },
  {
    action: 'the workspace menu closed by Escape gives the focus back to its trigger',
    run: async () => {
      const page = await console_()
      await press(button(page, 'Workspace: Qel Group'), 'ArrowDown', 'Escape')
      return { page, expected: button(page, 'Workspace: Qel Group') }
    },
  },
  {
    action: 'a workspace chosen in the menu by Enter gives the focus back to its trigger',
    run: async () => {
      const page = await console_()
      await press(button(page, 'Workspace: Qel Group'), 'ArrowDown', 'End', 'Enter')
      return { page, expected: button(page, 'Workspace: Pendrel Works') }
    },
  },
  // Page changes that take the focused control away land on the new page's heading.
  {
    action: 'sidebar "Settings" lands on the settings heading',
    run: async () => {
      const page = await console_()
      await press(sidebarRow(page, 'Settings'), 'Enter')
      return { page, expected: heading(page, 'Account') }
    },
  },
  {
    action: 'sidebar "Choose sections" lands on the chooser heading',
    run: async () => {
      const page = await console_()
      await press(sidebarRow(page, 'Choose sections'), 'Enter')
      return { page, expected: heading(page, 'Sections') }
    },
  },
  {
    action: '"Back to workspace" from settings lands on the page heading',
    run: async () => {
      const page = await console_()
      await press(sidebarRow(page, 'Support'), 'Enter')
      await heading(page, 'Support').waitFor()
      await openSettings(page)
      await press(button(page, 'Back to workspace'), 'Enter')
      return { page, expected: heading(page, 'Support') }
    },
  },
  {
    action: '"Back to workspace" from settings to an open case lands on the case heading, not the inbox kept behind it',
    run: async () => {
      const page = await console_()
      await press(sidebarRow(page, 'Support'), 'Enter')
      await heading(page, 'Support').waitFor()
      await press(page.locator('tbody tr').first().locator('button.ops-open'), 'Enter')
      const caseHeading = page.locator('main h1:visible')
      await expect
        .poll(async () => (await caseHeading.count()) === 1 && (await caseHeading.textContent()) !== 'Support')
        .toBe(true)
      const title = (await caseHeading.textContent()) ?? ''
      await openSettings(page)
      await press(button(page, 'Back to workspace'), 'Enter')
      return { page, expected: heading(page, title) }
    },
  },
  {
    action: '"Back to workspace" in the settings header (rail hidden) lands on the page heading',
    run: async () => {
      const page = await console_()
      await openSettings(page)
      await press(button(page, 'Hide sidebar'), 'Enter')
      await press(page.getByRole('main').getByRole('button', { name: 'Back to workspace' }), 'Enter')
      return { page, expected: heading(page, 'Operations overview') }
    },
  },
  // The palette: back to its origin while it stands, else the new page's heading.
  ...(['Escape', 'Control+k'] as const).map((key): FocusRow => ({
    action: `the palette closed by ${key} gives the focus back to its origin`,
    run: async () => {
      const page = await console_()
      await press(sidebarRow(page, 'Support'), 'Control+k')
      await palette(page).waitFor()
      await page.keyboard.press(key)
      return { page, expected: sidebarRow(page, 'Support') }
    },
  })),
  {
    action: 'a palette command that leaves its origin standing gives the focus back to it',
    run: async () => {
      const page = await console_()
      await runCommand(page, sidebarRow(page, 'Overview'), 'open support')
      await heading(page, 'Support').waitFor()
      return { page, expected: sidebarRow(page, 'Overview') }
    },
  },
  {
    action: 'a palette command that replaces the page of its origin (sidebar) lands on the new heading',
    run: async () => {
      const page = await console_()
      await runCommand(page, sidebarRow(page, 'Overview'), 'open settings')
      return { page, expected: heading(page, 'Account') }
    },
  },
  {
    action: 'a palette command that replaces the page of its origin (page heading) lands on the new heading',
    run: async () => {
      const page = await console_()
      await runCommand(page, await focusHeading(page, 'Operations overview'), 'open support')
      return { page, expected: heading(page, 'Support') }
    },
  },
  {
    action: 'a palette command that starts settings afresh ("Choose sections") lands on its heading',
    run: async () => {
      const page = await console_()
      await openSettings(page)
      await runCommand(page, railRow(page, 'Account'), 'choose sections')
      return { page, expected: heading(page, 'Sections') }
    },
  },
  {
    action: 'a palette command that switches the workspace under settings lands on its heading',
    run: async () => {
      const page = await console_()
      await openSettings(page)
      await press(railRow(page, 'Appearance'), 'Enter')
      await heading(page, 'Appearance').waitFor()
      await runCommand(page, railRow(page, 'Appearance'), 'switch to zelvo')
      await page.getByRole('heading', { level: 2, name: 'Access in ZELVO' }).waitFor()
      return { page, expected: heading(page, 'Account') }
    },
  },
  // Page changes across the whole console: back from settings to each kind of page, and palette
  // commands run from one page's heading to another page.
  ...(
    [
      ['Publishing', 'Publishing'],
      ['Teams', 'Teams'],
      ['Staff', 'Staff'],
    ] as const
  ).map(([row, title]): FocusRow => ({
    action: `"Back to workspace" from settings lands on the heading of ${title}`,
    run: async () => {
      const page = await console_(row === 'Publishing')
      await press(sidebarRow(page, row), 'Enter')
      await heading(page, title).waitFor()
      await openSettings(page)
      await press(button(page, 'Back to workspace'), 'Enter')
      return { page, expected: heading(page, title) }
    },
  })),
  {
    action: '"Back to workspace" from settings lands on the heading of a planned section (Today)',
    run: async () => {
      const page = await console_()
      const layers = page.getByRole('group', { name: 'Operations or Management' })
      await press(layers.getByRole('button', { name: 'Operations' }), 'Enter')
      await heading(page, 'Today').waitFor()
      await openSettings(page)
      await press(button(page, 'Back to workspace'), 'Enter')
      return { page, expected: heading(page, 'Today') }
    },
  },
  ...(
    [
      ['Support', 'open teams', 'Teams'],
      ['Teams', 'open support', 'Support'],
      ['Publishing', 'open teams', 'Teams'],
      ['Staff', 'open overview', 'Operations overview'],
    ] as const
  ).map(([from, command, title]): FocusRow => ({
    action: `a palette command from the heading of ${from} lands on the heading of ${title}`,
    run: async () => {
      const page = await console_(from === 'Publishing')
      await press(sidebarRow(page, from), 'Enter')
      await heading(page, from).waitFor()
      await runCommand(page, await focusHeading(page, from), command)
      return { page, expected: heading(page, title) }
    },
  })),
  {
    action: 'a palette command that switches the workspace lands on the heading of its landing page',
    run: async () => {
      const page = await console_(true)
      await runCommand(page, await focusHeading(page, 'Operations overview'), 'switch to zelvo')
      await button(page, 'Workspace: ZELVO').waitFor()
      return { page, expected: heading(page, 'Publishing') }
    },
  },
  // The shipped page, whose modules load as in the window.
  {
    action: 'shipped page: sidebar "Settings", then "Back to workspace", land on each heading',
    run: async () => {
      const page = await preview()
      await press(sidebarRow(page, 'Settings'), 'Enter')
      await expectFocusOn(page, heading(page, 'Account'))
      await press(button(page, 'Back to workspace'), 'Enter')
      return { page, expected: heading(page, 'Operations overview') }
    },
  },
  {
    action: 'shipped page: a palette command from the page heading lands on the new heading',
    run: async () => {
      const page = await preview()
      await runCommand(page, await focusHeading(page, 'Operations overview'), 'unresolved')
      return { page, expected: heading(page, 'Support') }
    },
  },
  {
    action: 'shipped page: a palette command from the sidebar that opens settings lands on its heading',
    run: async () => {
      const page = await preview()
      await runCommand(page, sidebarRow(page, 'Support'), 'choose sections')
      return { page, expected: heading(page, 'Sections') }
    },
  },
]

describe('where the focus is after each keyboard action of the frame', () => {
  it.each(focusRows.map((row) => [row.action, row] as const))('%s', async (_, row) => {
    const { page, expected } = await row.run()
    await expectFocusOn(page, expected)
  })
})

interface MessageRow {
  message: string
  /** Opens the page; the regions are watched from its return on. */
  open: () => Promise<Page>
  /** Takes the action by key and checks how each of its messages is said. */
  act: (page: Page, said: (text: string, how: Saying | 'focus') => Promise<void>) => Promise<void>
}

const releaseHeld = (page: Page) =>
  page.evaluate(() => (window as unknown as { __held: { release(): void } }).__held.release())

const messageRows: MessageRow[] = [
  {
    message: 'settings "Saving…" on the focused button, then "Sections saved."',
    open: async () => {
      const page = await settingsItem('sections', `window.__held = fake.hold('/staff/sections')`)
      await hideOrders(page)
      return page
    },
    act: async (page, said) => {
      await press(button(page, 'Save'), 'Enter')
      await said('Saving…', 'focus')
      await releaseHeld(page)
      await said('Sections saved.', 'polite')
    },
  },
  {
    message: 'settings: a failed save',
    open: async () => {
      const page = await settingsItem('sections', `fake.fail('/staff/sections', 'network')`)
      await hideOrders(page)
      return page
    },
    act: async (page, said) => {
      await press(button(page, 'Save'), 'Enter')
      await said(failed, 'assertive')
    },
  },
  {
    message: 'settings "Check connection": "Checking…", then "Verified"',
    open: async () => {
      const page = await settingsItem('connection')
      await page.getByText('Verified', { exact: true }).waitFor()
      await page.evaluate(() => {
        const fake = window.__QEL_HARNESS__!.fake
        ;(window as unknown as { __held: unknown }).__held = fake.hold('/staff/session')
      })
      return page
    },
    act: async (page, said) => {
      await press(button(page, 'Check connection'), 'Enter')
      await said('Checking…', 'polite')
      await releaseHeld(page)
      await said('Verified', 'polite')
    },
  },
  {
    message: 'settings "Check connection" that fails, and the retry that succeeds',
    open: async () => {
      const page = await settingsItem('connection')
      await page.getByText('Verified', { exact: true }).waitFor()
      await page.evaluate(() => window.__QEL_HARNESS__!.fake.failOnce('/staff/session', 'network'))
      return page
    },
    act: async (page, said) => {
      await press(button(page, 'Check connection'), 'Enter')
      await said(failed, 'assertive')
      await page.keyboard.press('Enter')
      await said('Verified', 'polite')
    },
  },
  {
    message: 'the sign-in refusal',
    open: async () => {
      const page = await harness('signin')
      await page.getByLabel('Qel Account email').fill('staff@example.com')
      return page
    },
    act: async (page, said) => {
      await page.getByLabel('Password').fill('wrong')
      await press(page.getByLabel('Password'), 'Enter')
      await said('That Qel Account and password do not match.', 'assertive')
    },
  },
  {
    message: 'the sign-in refusal of a second attempt',
    open: async () => {
      const page = await harness('signin')
      await page.getByLabel('Qel Account email').fill('staff@example.com')
      await page.getByLabel('Password').fill('wrong')
      await press(button(page, 'Sign in'), 'Enter')
      await page.getByText('That Qel Account and password do not match.').waitFor()
      return page
    },
    act: async (page, said) => {
      await page.getByLabel('Password').fill('still wrong')
      await press(button(page, 'Sign in'), 'Enter')
      await page.getByRole('button', { name: 'Signing in…' }).waitFor()
      await said('That Qel Account and password do not match.', 'assertive')
    },
  },
  {
    message: 'the window bar\'s "Window control unavailable"',
    open: async () => {
      const { page } = await openPage(suite.browser, harnessUrl(suite.server.origin, 'console', { actor: 'full' }), {
        bridge: { failing: { 'plugin:window|minimize': 'no window' } },
      })
      await heading(page, 'Operations overview').waitFor()
      return page
    },
    act: async (page, said) => {
      await press(button(page, 'Minimize window'), 'Enter')
      await said('Window control unavailable', 'polite')
      await expectFocusOn(page, button(page, 'Minimize window'))
    },
  },
]

describe('how each message of the frame is said', () => {
  it.each(messageRows.map((row) => [row.message, row] as const))('%s', async (_, row) => {
    const page = await row.open()
    await watchLiveRegions(page)
    await row.act(page, (text, how) => expectSaid(page, text, how))
  })
})
