// The teams page by keyboard in Chromium, its answers 150 ms late as over a network: where the
// focus is after each action, and that each message the page shows is spoken (it lands in a live
// region that was already there, or the focus moved onto it).
import type { Locator, Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { openPage, useBrowserSuite } from './browser'
import { harnessUrl } from './harness'
import { expectFocusOn, expectSaid, watchLiveRegions, type Saying, press } from './keyboard'

const suite = useBrowserSuite()

const connectionText = 'The connection did not complete. Check the service and try again.'
const conflictText = 'Membership changed. Close the panel, refresh and try again.'
const inUseText = 'Move everyone out of this team before removing it.'

// Two empty teams after the sample ones, so that a removal can succeed in the middle and at the end.
const emptyTeams = `
  const data = fake.store.teams.get('group')
  data.teams.push({ id: 'team-field', name: 'Field', description: '' }, { id: 'team-archive', name: 'Archive', description: '' })
`
// The second members page answered with a member whose inbox role the console does not know.
const unreadablePage2 = `
  window.__page2 = fake.answerWith((call) => call.body === undefined && call.path.includes('after='), {
    members: [{ uid: 'staff-x', label: 'Xavier Unknown', email: 'x@example.com', active: true, access: { inbox: 'sales' } }],
    teams: [], activity: [], owner: true, revision: 'teams-r1',
  })
`
// Every activity record of the answer without a readable time.
const unreadableActivity = `
  fake.store.teams.get('group').activity = [
    { action: 'Member added', subject: 'A', actor: 'x', at: 5 },
    { action: 'Member added', subject: 'B', actor: 'x', at: null },
  ]
`

async function teamsPage(setup = ''): Promise<Page> {
  const init = setup === '' ? undefined : `window.__QEL_HARNESS_SETUP__ = (fake) => { ${setup} }`
  const { page } = await openPage(
    suite.browser,
    harnessUrl(suite.server.origin, 'teams', { actor: 'manager', delay: '150' }),
    {
      init,
    },
  )
  page.setDefaultTimeout(6000)
  await page.getByRole('heading', { level: 1, name: 'Teams' }).waitFor()
  return page
}

/** Runs in the page against its fake service. */
function onFake(page: Page, script: string): Promise<void> {
  return page.evaluate((body) => {
    const fake = (window as unknown as { __QEL_HARNESS__: { fake: unknown } }).__QEL_HARNESS__.fake
    new Function('fake', body)(fake)
  }, script)
}

const failNextWrite = (failure: string) => `fake.failOnce((call) => call.body !== undefined, ${failure})`

const members = (page: Page) => page.getByRole('table', { name: 'Members' })
const teamsTable = (page: Page) => page.getByRole('table', { name: 'Teams' })
const opener = (table: Locator, name: string) => table.getByRole('button', { name, exact: true })
const memberPanel = (page: Page) => page.getByRole('complementary', { name: 'Member' })
const teamPanel = (page: Page) => page.getByRole('complementary', { name: 'Team' })
const button = (scope: Page | Locator, name: string) => scope.getByRole('button', { name, exact: true })
const tab = (page: Page, name: string) =>
  page.getByRole('group', { name: 'Team sections' }).getByRole('button', { name, exact: true })

async function membersLoaded(page: Page): Promise<void> {
  await opener(members(page), 'Amina Diallo 1').waitFor()
}

/** The member's panel, opened by Enter on its row. */
async function openMember(page: Page, name: string): Promise<Locator> {
  await opener(members(page), name).waitFor()
  await press(opener(members(page), name))
  await expectFocusOn(page, memberPanel(page), 0)
  return memberPanel(page)
}

async function openTeam(page: Page, name: string): Promise<Locator> {
  await membersLoaded(page)
  await press(tab(page, 'Teams'), ' ')
  await press(opener(teamsTable(page), name))
  await expectFocusOn(page, teamPanel(page), 0)
  return teamPanel(page)
}

/** Answers the question the next action asks: yes, or no. */
function answerQuestion(page: Page, accept: boolean): void {
  page.once('dialog', (dialog) => void (accept ? dialog.accept() : dialog.dismiss()))
}

async function secondMembersPage(page: Page): Promise<void> {
  await membersLoaded(page)
  await press(button(page, 'Next members page'))
  await page.getByText('Page 2').waitFor()
}

interface FocusCase {
  action: string
  setup?: string
  /** Takes the action by key and gives the element that must hold the focus afterwards. */
  run: (page: Page) => Promise<Locator>
}

const focusCases: FocusCase[] = [
  {
    action: 'Enter on a member row opens its panel, which takes the focus',
    run: async (page) => {
      await membersLoaded(page)
      await press(opener(members(page), 'Bo Lindqvist 2'))
      return memberPanel(page)
    },
  },
  {
    action: 'Escape closes the panel, back to its row',
    run: async (page) => {
      await openMember(page, 'Bo Lindqvist 2')
      await page.keyboard.press('Escape')
      return opener(members(page), 'Bo Lindqvist 2')
    },
  },
  {
    action: '"Close panel" by Enter, back to the row',
    run: async (page) => {
      const panel = await openMember(page, 'Bo Lindqvist 2')
      await press(button(panel, 'Close panel'))
      return opener(members(page), 'Bo Lindqvist 2')
    },
  },
  {
    action: '"Add member" by Enter, then Escape, back to "Add member"',
    run: async (page) => {
      await membersLoaded(page)
      await press(button(page, 'Add member'))
      await expectFocusOn(page, page.getByRole('complementary', { name: 'Add member' }), 0)
      await page.keyboard.press('Escape')
      return button(page, 'Add member')
    },
  },
  {
    action: '"Filters" by Enter, then Escape, back to "Filters"',
    run: async (page) => {
      await membersLoaded(page)
      await press(button(page, 'Filters'))
      await expectFocusOn(page, page.getByRole('complementary', { name: 'Filters' }), 0)
      await page.keyboard.press('Escape')
      return button(page, 'Filters')
    },
  },
  {
    action: 'a tab by Space with a panel open closes the panel and keeps the tab',
    run: async (page) => {
      await openMember(page, 'Bo Lindqvist 2')
      await press(tab(page, 'Roles'), ' ')
      await page.getByRole('table', { name: 'Roles' }).waitFor()
      return tab(page, 'Roles')
    },
  },
  {
    action: '"Refresh teams" by Enter keeps its focus',
    run: async (page) => {
      await membersLoaded(page)
      await press(button(page, 'Refresh teams'))
      return button(page, 'Refresh teams')
    },
  },
  {
    action: '"Save access" by Enter holds the focus while busy, then the row',
    run: async (page) => {
      const panel = await openMember(page, 'Bo Lindqvist 2')
      await panel.getByRole('combobox', { name: /^Publishing/ }).selectOption('publisher')
      const save = button(panel, 'Save access')
      await press(save)
      await expect.poll(() => save.getAttribute('aria-disabled')).toBe('true')
      await expectFocusOn(page, save, 0)
      await panel.waitFor({ state: 'detached' })
      return opener(members(page), 'Bo Lindqvist 2')
    },
  },
  {
    action: '"Save access" that fails keeps the focus on it',
    run: async (page) => {
      const panel = await openMember(page, 'Bo Lindqvist 2')
      await onFake(page, failNextWrite(`{ status: 409, code: 'TEAM_CONFLICT' }`))
      await press(button(panel, 'Save access'))
      await panel.getByText(conflictText).waitFor()
      return button(panel, 'Save access')
    },
  },
  {
    action: 'Enter in a team name creates the team, the focus held in the field, then "Create team"',
    run: async (page) => {
      await membersLoaded(page)
      await press(tab(page, 'Teams'), ' ')
      await press(button(page, 'Create team'))
      const panel = page.getByRole('complementary', { name: 'Create team' })
      await expectFocusOn(page, panel, 0)
      const name = panel.getByRole('textbox', { name: 'Name' })
      await name.focus()
      await page.keyboard.type('Field sales')
      await page.keyboard.press('Enter')
      await panel.getByText('Saving…').waitFor()
      await expectFocusOn(page, name, 0)
      await panel.waitFor({ state: 'detached' })
      await opener(teamsTable(page), 'Field sales').waitFor()
      return button(page, 'Create team')
    },
  },
  {
    action: 'Enter in the new member\'s email adds the member, the focus held there, then "Add member"',
    run: async (page) => {
      await membersLoaded(page)
      await press(button(page, 'Add member'))
      const panel = page.getByRole('complementary', { name: 'Add member' })
      await panel.getByRole('combobox', { name: /^Support/ }).selectOption('support')
      const email = panel.getByRole('textbox', { name: 'Qel Account email' })
      await email.focus()
      await page.keyboard.type('ines@example.com')
      await page.keyboard.press('Enter')
      await panel.getByText('Saving…').waitFor()
      await expectFocusOn(page, email, 0)
      await panel.waitFor({ state: 'detached' })
      return button(page, 'Add member')
    },
  },
  {
    action: '"Remove team" refused by the service keeps the focus',
    run: async (page) => {
      const panel = await openTeam(page, 'Customer care')
      answerQuestion(page, true)
      await press(button(panel, 'Remove team'))
      await panel.getByText(inUseText).waitFor()
      return button(panel, 'Remove team')
    },
  },
  {
    action: '"Remove team" whose question is declined keeps the focus',
    run: async (page) => {
      const panel = await openTeam(page, 'Customer care')
      answerQuestion(page, false)
      await press(button(panel, 'Remove team'))
      return button(panel, 'Remove team')
    },
  },
  {
    action: '"Remove team" confirmed: the next row',
    setup: emptyTeams,
    run: async (page) => {
      const panel = await openTeam(page, 'Field')
      answerQuestion(page, true)
      await press(button(panel, 'Remove team'))
      await opener(teamsTable(page), 'Field').waitFor({ state: 'detached' })
      return opener(teamsTable(page), 'Archive')
    },
  },
  {
    action: '"Remove team" confirmed on the last row: the previous row',
    setup: emptyTeams,
    run: async (page) => {
      const panel = await openTeam(page, 'Archive')
      answerQuestion(page, true)
      await press(button(panel, 'Remove team'))
      await opener(teamsTable(page), 'Archive').waitFor({ state: 'detached' })
      return opener(teamsTable(page), 'Field')
    },
  },
  {
    action: '"Remove access" whose question is declined keeps the focus',
    run: async (page) => {
      const panel = await openMember(page, 'Carmen Ruiz 3')
      answerQuestion(page, false)
      await press(button(panel, 'Remove access'))
      return button(panel, 'Remove access')
    },
  },
  {
    action: '"Remove access" confirmed: the next row',
    run: async (page) => {
      const panel = await openMember(page, 'Carmen Ruiz 3')
      answerQuestion(page, true)
      await press(button(panel, 'Remove access'))
      await opener(members(page), 'Carmen Ruiz 3').waitFor({ state: 'detached' })
      return opener(members(page), 'Dmitri Volkov 4')
    },
  },
  {
    action: '"Remove access" confirmed on the last row of the rows page: the row that takes its place',
    run: async (page) => {
      await membersLoaded(page)
      await press(button(page, 'Next rows'))
      const panel = await openMember(page, 'Amina Diallo 25')
      answerQuestion(page, true)
      await press(button(panel, 'Remove access'))
      await opener(members(page), 'Amina Diallo 25').waitFor({ state: 'detached' })
      // The first member of the next service page moves up into the place.
      return opener(members(page), 'Bo Lindqvist 26')
    },
  },
  {
    action: '"Remove access" confirmed on the last member: the previous row',
    run: async (page) => {
      await secondMembersPage(page)
      const panel = await openMember(page, 'Farah Khan 30')
      answerQuestion(page, true)
      await press(button(panel, 'Remove access'))
      await opener(members(page), 'Farah Khan 30').waitFor({ state: 'detached' })
      return opener(members(page), 'Esi Mensah 29')
    },
  },
  {
    action: '"Remove access" confirmed on the only row shown: the empty state\'s action',
    run: async (page) => {
      await membersLoaded(page)
      await page.getByRole('searchbox', { name: 'Search members' }).fill('staff3@example')
      const panel = await openMember(page, 'Carmen Ruiz 3')
      answerQuestion(page, true)
      await press(button(panel, 'Remove access'))
      await page.locator('.ops-empty').getByText('No matching records').waitFor()
      return button(page, 'Clear filters')
    },
  },
  {
    action: '"Clear filters" by Enter: the search box',
    run: async (page) => {
      await membersLoaded(page)
      await page.getByRole('searchbox', { name: 'Search members' }).fill('nobody at all')
      await press(button(page, 'Clear filters'))
      return page.getByRole('searchbox', { name: 'Search members' })
    },
  },
  {
    action: '"Retry" of a failed read: the list it reloads',
    setup: `fake.failOnce('/staff/teams', 'network')`,
    run: async (page) => {
      await press(button(page, 'Retry'))
      await membersLoaded(page)
      return members(page)
    },
  },
  {
    action: '"Next members page" by Enter: the pager, then "Previous members page" on the last page',
    run: async (page) => {
      await secondMembersPage(page)
      await opener(members(page), 'Farah Khan 30').waitFor()
      return button(page, 'Previous members page')
    },
  },
  {
    action: '"Previous members page" by Enter: "Next members page" on the first page',
    run: async (page) => {
      await secondMembersPage(page)
      await opener(members(page), 'Farah Khan 30').waitFor()
      await press(button(page, 'Previous members page'))
      await page.getByText('Page 1').waitFor()
      await membersLoaded(page)
      return button(page, 'Next members page')
    },
  },
  {
    action: 'a members page that fails: "Previous members page"',
    setup: unreadablePage2,
    run: async (page) => {
      await secondMembersPage(page)
      await page.getByText(connectionText).waitFor()
      return button(page, 'Previous members page')
    },
  },
  {
    action: '"Retry" of a members page that fails again: the list',
    setup: unreadablePage2,
    run: async (page) => {
      await secondMembersPage(page)
      await page.getByText(connectionText).waitFor()
      await press(button(page, 'Retry'))
      await page.getByText(connectionText).waitFor()
      return members(page)
    },
  },
  {
    action: '"Previous members page" from a members page that failed: page 1 and "Next members page"',
    setup: unreadablePage2,
    run: async (page) => {
      await secondMembersPage(page)
      await page.getByText(connectionText).waitFor()
      await press(button(page, 'Previous members page'))
      await page.getByText('Page 1').waitFor()
      await membersLoaded(page)
      return button(page, 'Next members page')
    },
  },
]

describe('the teams page by keyboard: where the focus goes', () => {
  it.each(focusCases)('$action', async ({ setup, run }) => {
    const page = await teamsPage(setup)
    const expected = await run(page)
    await expectFocusOn(page, expected)
  })
})

interface MessageCase {
  message: string
  how: Saying | 'focus'
  setup?: string
  /** The answers the fake holds back while the message is looked for, so that a passing state stays. */
  hold?: 'reads' | 'writes'
  /** Brings the page to where the action is taken. */
  before?: (page: Page) => Promise<void>
  /** The action itself, by key. */
  act: (page: Page) => Promise<void>
}

const saveBo = async (page: Page) => {
  await press(button(memberPanel(page), 'Save access'))
}
const openBo = async (page: Page) => {
  await openMember(page, 'Bo Lindqvist 2')
}

const messageCases: MessageCase[] = [
  { message: 'Saving…', how: 'polite', hold: 'writes', before: openBo, act: saveBo },
  { message: 'Changes saved.', how: 'polite', before: openBo, act: saveBo },
  {
    message: connectionText,
    how: 'assertive',
    before: async (page) => {
      await openBo(page)
      await onFake(page, failNextWrite(`'network'`))
    },
    act: saveBo,
  },
  {
    message: conflictText,
    how: 'assertive',
    before: async (page) => {
      await openBo(page)
      await onFake(page, failNextWrite(`{ status: 409, code: 'TEAM_CONFLICT' }`))
    },
    act: saveBo,
  },
  {
    message: 'Saving…',
    how: 'polite',
    hold: 'writes',
    before: async (page) => {
      await openBo(page)
      await onFake(page, failNextWrite(`{ status: 409, code: 'TEAM_CONFLICT' }`))
      await saveBo(page)
      await memberPanel(page).getByText(conflictText).waitFor()
    },
    act: saveBo,
  },
  {
    message: inUseText,
    how: 'assertive',
    before: async (page) => {
      await openTeam(page, 'Customer care')
    },
    act: async (page) => {
      answerQuestion(page, true)
      await press(button(teamPanel(page), 'Remove team'))
    },
  },
  {
    message: 'Loading teams…',
    how: 'polite',
    hold: 'reads',
    setup: `fake.failOnce('/staff/teams', 'network')`,
    before: async (page) => {
      await button(page, 'Retry').waitFor()
    },
    act: (page) => press(button(page, 'Retry')),
  },
  {
    message: '1–20 of 25',
    how: 'polite',
    setup: `fake.failOnce('/staff/teams', 'network')`,
    before: async (page) => {
      await button(page, 'Retry').waitFor()
    },
    act: (page) => press(button(page, 'Retry')),
  },
  {
    message: 'Loading teams…',
    how: 'polite',
    hold: 'reads',
    before: membersLoaded,
    act: (page) => press(button(page, 'Next members page')),
  },
  {
    message: '1–20 of 25',
    how: 'polite',
    before: async (page) => {
      await secondMembersPage(page)
      await opener(members(page), 'Farah Khan 30').waitFor()
    },
    act: (page) => press(button(page, 'Previous members page')),
  },
  {
    message: 'No matching records',
    how: 'polite',
    before: membersLoaded,
    act: async (page) => {
      await page.getByRole('searchbox', { name: 'Search members' }).focus()
      await page.keyboard.type('nobody at all')
    },
  },
  {
    message: '2 entries could not be read and are not shown.',
    how: 'polite',
    setup: unreadableActivity,
    before: membersLoaded,
    act: (page) => press(tab(page, 'Activity'), ' '),
  },
]

describe('the teams page by keyboard: what is said', () => {
  it.each(messageCases)('"$message" is said ($how)', async ({ message, how, setup, hold, before, act }) => {
    const page = await teamsPage(setup)
    await before?.(page)
    if (hold !== undefined)
      await onFake(page, `fake.hold((call) => (call.body === undefined) === ${String(hold === 'reads')})`)
    await watchLiveRegions(page)
    await act(page)
    await expectSaid(page, message, how)
  })
})

describe("the teams page's seams in the browser", () => {
  it('shows no "No changes yet" when every activity record was left out', async () => {
    const page = await teamsPage(unreadableActivity)
    await membersLoaded(page)
    await press(tab(page, 'Activity'), ' ')
    await page.getByText('2 entries could not be read and are not shown.').waitFor()
    await expect(page.getByText('No changes yet').count()).resolves.toBe(0)
  })

  it('keeps the way back from a members page that fails, and Retry asks for that page again', async () => {
    const page = await teamsPage(unreadablePage2)
    await secondMembersPage(page)
    await page.getByText(connectionText).waitFor()
    const reads = () =>
      page.evaluate(() =>
        (
          window as unknown as { __QEL_HARNESS__: { fake: { calls: { path: string; body: unknown }[] } } }
        ).__QEL_HARNESS__.fake.calls
          .filter((call) => call.body === undefined)
          .map((call) => call.path),
      )
    await press(button(page, 'Retry'))
    await expect.poll(reads).toEqual(['/staff/teams', '/staff/teams?after=members-25', '/staff/teams?after=members-25'])
    await page.getByText(connectionText).waitFor()
    // Once the service answers readably, Retry shows the page.
    await page.evaluate(() => (window as unknown as { __page2: { clear(): void } }).__page2.clear())
    await press(button(page, 'Retry'))
    await opener(members(page), 'Farah Khan 30').waitFor()
    await expect(page.getByText('Page 2').count()).resolves.toBe(1)
  })

  it('goes back from a members page that fails to page 1 with "Previous members page"', async () => {
    const page = await teamsPage(unreadablePage2)
    await secondMembersPage(page)
    await page.getByText(connectionText).waitFor()
    await expect(page.getByText('Xavier Unknown').count()).resolves.toBe(0)
    await press(button(page, 'Previous members page'))
    await page.getByText('Page 1').waitFor()
    await membersLoaded(page)
    await expect(page.getByText(connectionText).count()).resolves.toBe(0)
  })
})
