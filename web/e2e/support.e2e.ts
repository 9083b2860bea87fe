// The support inbox in Chromium, on the offline preview build with its five sample inquiries.
import type { Dialog, Locator, Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { openPage, useBrowserSuite } from './browser'

const suite = useBrowserSuite()

const sampleSubjects = [
  '[Products] Qel One support · Qel-DEMO0',
  '[Software] Business automation · Qel-DEMO1',
  '[Cloud] Cloud and infrastructure · Qel-DEMO2',
  '[Corporate] Partnerships · Qel-DEMO3',
  '[Research] Research collaboration · Qel-DEMO4',
]

/** Answers the page's confirmation questions in turn and records what they asked. */
function answerDialogs(page: Page, answers: boolean[]): string[] {
  const asked: string[] = []
  page.on('dialog', (dialog: Dialog) => {
    asked.push(dialog.message())
    const accept = answers.shift() ?? false
    void (accept ? dialog.accept() : dialog.dismiss())
  })
  return asked
}

async function openSupport(): Promise<Page> {
  const { page } = await openPage(suite.browser, `${suite.server.origin}/index.html`)
  page.setDefaultTimeout(10_000)
  await page.getByRole('navigation', { name: 'Management' }).getByRole('button', { name: 'Support' }).click()
  await page.getByRole('table', { name: 'Inquiries' }).getByRole('row').nth(5).waitFor()
  return page
}

const list = (page: Page) => page.locator('section.support-list')
/** The empty state under the grid; the grid's live line says its title too. */
const emptyState = (page: Page, title: string) => page.locator('.ops-empty').getByText(title, { exact: true })
const grid = (page: Page) => page.getByRole('table', { name: 'Inquiries' })

/** The subjects of the rows shown, once the list is no longer busy. */
async function shownSubjects(page: Page): Promise<string[]> {
  await page.locator('.support-list [aria-busy="false"]').waitFor()
  return grid(page).locator('tbody tr td:nth-child(3)').allInnerTexts()
}

async function column(page: Page, index: number): Promise<string[]> {
  return grid(page).locator(`tbody tr td:nth-child(${index})`).allInnerTexts()
}

async function choose(page: Page, select: RegExp, option: string) {
  await page.getByRole('button', { name: select }).click()
  await page.getByRole('option', { name: option, exact: true }).click()
}

async function openCase(page: Page, subject: string): Promise<Locator> {
  await grid(page).getByRole('row').filter({ hasText: subject }).click()
  const inquiry = page.getByRole('region', { name: 'Inquiry' })
  await inquiry.getByRole('region', { name: 'Message history' }).waitFor()
  return inquiry
}

describe('support inbox on the offline preview', () => {
  it('lists the five samples newest first with their website topics', async () => {
    const page = await openSupport()
    expect(await shownSubjects(page)).toEqual(sampleSubjects)
    expect(await column(page, 4)).toEqual(['Products', 'Software', 'Cloud', 'Corporate', 'Research'])
    expect(await column(page, 6)).toEqual(['Open', 'Open', 'In progress', 'Open', 'Open'])
    const times = await grid(page)
      .locator('tbody time')
      .evaluateAll((nodes) => nodes.map((node) => Date.parse(node.getAttribute('datetime') ?? '')))
    expect(times).toEqual([...times].sort((a, b) => b - a))
    expect(await page.getByRole('heading', { level: 1, name: 'Support' }).isVisible()).toBe(true)
  })

  it("takes the list frame's colours with its own pane colour, light and dark", async () => {
    const page = await openSupport()
    const read = () =>
      page.evaluate(() => {
        const root = getComputedStyle(document.querySelector('.support-workspace')!)
        return ['--publishing-ink', '--publishing-line', '--publishing-pane', '--publishing-search-fill'].map((name) =>
          root.getPropertyValue(name).trim(),
        )
      })
    await page.evaluate(() => document.documentElement.classList.remove('dark'))
    expect(await read()).toEqual(['#242424', '#00000020', '#eeeeef', '#eeeeef'])
    await page.evaluate(() => document.documentElement.classList.add('dark'))
    expect(await read()).toEqual(['#efefef', '#ffffff1b', '#323234', '#323234'])
  })

  it('filters by kind tab, status and inbox through the service', async () => {
    const page = await openSupport()
    const tabs = page.getByRole('group', { name: 'Inquiry sections' })
    expect(await tabs.getByRole('button').allInnerTexts()).toEqual(['All', 'Support', 'Reports', 'Inquiries'])
    for (const tab of ['Support', 'Reports']) {
      await tabs.getByRole('button', { name: tab }).click()
      await emptyState(page, 'No matching inquiries').waitFor()
      expect(await page.getByRole('button', { name: 'Clear filters' }).isVisible()).toBe(true)
    }
    await tabs.getByRole('button', { name: 'Inquiries' }).click()
    expect(await shownSubjects(page)).toEqual(sampleSubjects)

    await page.getByRole('button', { name: 'Filters', exact: true }).click()
    await choose(page, /^Status /, 'In progress')
    expect(await shownSubjects(page)).toEqual([sampleSubjects[2]])
    expect(await page.getByRole('button', { name: 'Filters', exact: true }).getAttribute('data-active')).toBe('true')
    // Choosing an inbox sets the tab back to All and keeps the status.
    await choose(page, /^Inbox /, 'Qel contact')
    expect(await tabs.getByRole('button', { pressed: true }).innerText()).toBe('All')
    expect(await shownSubjects(page)).toEqual([sampleSubjects[2]])
    await choose(page, /^Inbox /, 'ZELVO support')
    await emptyState(page, 'No matching inquiries').waitFor()
    await page.getByRole('button', { name: 'Clear filters' }).click()
    expect(await shownSubjects(page)).toEqual(sampleSubjects)
    expect(await page.getByRole('button', { name: /^Status / }).innerText()).toContain('All statuses')

    await page.keyboard.press('Escape')
    expect(await page.locator('#support-filters').count()).toBe(0)
  })

  it('searches by text 280 ms after the last key, and at once on Enter', async () => {
    const page = await openSupport()
    // Time stands still until the test moves it.
    await page.clock.install()
    await page.clock.pauseAt(Date.now() + 1000)
    const box = page.getByRole('searchbox', { name: 'Search inquiries' })
    // Counts the input events the page has handled, so the clock moves only after the last one.
    await box.evaluate((node) => {
      const counted = node as HTMLInputElement & { inputs?: number }
      counted.inputs = 0
      node.addEventListener('input', () => (counted.inputs = (counted.inputs ?? 0) + 1))
    })
    await box.pressSequentially('RECOVERY')
    await expect.poll(() => box.evaluate((node) => (node as HTMLInputElement & { inputs?: number }).inputs)).toBe(8)
    // The debounce timer is set by an effect that React runs in a later task; let those tasks run
    // (message-channel round trips are not held by the paused clock) before time moves.
    await page.evaluate(async () => {
      for (let round = 0; round < 3; round++) {
        await new Promise((resolve) => {
          const channel = new MessageChannel()
          channel.port1.onmessage = () => resolve(null)
          channel.port2.postMessage(null)
        })
      }
    })
    await page.clock.runFor(279)
    expect(await grid(page).locator('tbody tr').count()).toBe(5)
    expect(await page.locator('.support-list [aria-busy]').getAttribute('aria-busy')).toBe('true')
    await page.clock.runFor(1)
    // The search is due now; the page's clock runs on so that the answer's rendering is never held.
    await page.clock.resume()
    await expect
      .poll(() => grid(page).locator('tbody tr td:nth-child(3)').allInnerTexts(), { timeout: 10_000 })
      .toEqual([sampleSubjects[2]])

    await box.fill('workshop')
    await box.press('Enter')
    expect(await shownSubjects(page)).toEqual([sampleSubjects[3]])
    await box.fill('no such words anywhere')
    await box.press('Enter')
    await emptyState(page, 'No matching inquiries').waitFor()
  })

  it('opens a case and goes back to the list with its filters and search kept', async () => {
    const page = await openSupport()
    await page.getByRole('button', { name: 'Filters', exact: true }).click()
    await choose(page, /^Status /, 'Open')
    // Found by its field marker: a hidden list takes the box out of the accessibility tree.
    const box = page.locator('.support-list input[data-context-search]')
    await box.fill('qel')
    await box.press('Enter')
    expect(await shownSubjects(page)).toEqual([
      sampleSubjects[0],
      sampleSubjects[1],
      sampleSubjects[3],
      sampleSubjects[4],
    ])

    const inquiry = await openCase(page, 'Qel-DEMO1')
    expect(await inquiry.getByRole('heading', { level: 1 }).innerText()).toBe(sampleSubjects[1])
    expect(await inquiry.getByText('Can you connect our stock records to the order form?').isVisible()).toBe(true)
    expect(await list(page).isHidden()).toBe(true)
    // Ctrl+F finds no search field while the list is hidden.
    await page.keyboard.press('Control+f')
    expect(await box.evaluate((node) => node === document.activeElement)).toBe(false)

    await inquiry.getByRole('button', { name: 'Back to Support' }).click()
    await list(page).waitFor({ state: 'visible' })
    expect(await box.inputValue()).toBe('qel')
    expect(await page.getByRole('button', { name: /^Status / }).innerText()).toContain('Open')
    expect(await shownSubjects(page)).toEqual([
      sampleSubjects[0],
      sampleSubjects[1],
      sampleSubjects[3],
      sampleSubjects[4],
    ])
    await page.keyboard.press('Control+f')
    expect(await box.evaluate((node) => node === document.activeElement)).toBe(true)
  })

  it('keeps a reply locally after its confirmation', async () => {
    const page = await openSupport()
    const asked = answerDialogs(page, [false, true])
    const inquiry = await openCase(page, 'Qel-DEMO3')
    await inquiry.getByRole('button', { name: 'Reply', exact: true }).click()
    const input = inquiry.getByRole('textbox', { name: 'Reply message' })
    expect(await input.evaluate((node) => node === document.activeElement)).toBe(true)
    expect(await inquiry.locator('.support-reply-to').innerText()).toBe('To dawit@example.com')
    expect(await inquiry.getByText('Signed as Qel Team').isVisible()).toBe(true)
    await input.fill('  We can run it in March.  ')
    await inquiry.getByRole('button', { name: 'Send reply' }).click()
    // Declined: nothing is sent and the text stays.
    expect(await input.inputValue()).toBe('  We can run it in March.  ')
    await inquiry.getByRole('button', { name: 'Send reply' }).click()
    await inquiry.getByText('Saved locally. No email sent.').waitFor()
    expect(asked).toEqual(['Save this sample reply locally?', 'Save this sample reply locally?'])
    expect(await input.inputValue()).toBe('')
    const reply = inquiry.getByRole('article').filter({ hasText: 'We can run it in March.' })
    await reply.waitFor()
    expect(await reply.locator('.support-message-meta').innerText()).toContain('Staff reply')
    expect(await reply.locator('.support-message-meta').innerText()).toContain('Local preview')
    expect(await reply.locator('.support-message-text').innerText()).toBe('We can run it in March.')
    // Nothing is unsent any more: going back asks nothing.
    await inquiry.getByRole('button', { name: 'Back to Support' }).click()
    await list(page).waitFor({ state: 'visible' })
    expect(asked).toHaveLength(2)
  })

  it('asks before an unsent reply is left through the window bar or the sidebar', async () => {
    const page = await openSupport()
    const asked = answerDialogs(page, [false, false, false, true])
    const inquiry = await openCase(page, 'Qel-DEMO0')
    await inquiry.getByRole('button', { name: 'Reply', exact: true }).click()
    const input = inquiry.getByRole('textbox', { name: 'Reply message' })
    await input.fill('Half written')

    await page.getByRole('button', { name: 'Previous view' }).click()
    await page.getByRole('navigation', { name: 'Management' }).getByRole('button', { name: 'Overview' }).click()
    await inquiry.getByRole('button', { name: 'Back to Support' }).click()
    expect(asked).toEqual(['Discard this unsent reply?', 'Discard this unsent reply?', 'Discard this unsent reply?'])
    expect(await inquiry.isVisible()).toBe(true)
    expect(await input.inputValue()).toBe('Half written')

    await page.getByRole('button', { name: 'Previous view' }).click()
    await list(page).waitFor({ state: 'visible' })
    expect(asked).toHaveLength(4)
    // Forward again: the case starts afresh and has nothing unsent.
    await page.getByRole('button', { name: 'Next view' }).click()
    await page.getByRole('region', { name: 'Message history' }).waitFor()
    await page.getByRole('navigation', { name: 'Management' }).getByRole('button', { name: 'Overview' }).click()
    await page.locator('section.support-list').waitFor({ state: 'detached' })
    expect(asked).toHaveLength(4)
  })

  it('shows a saved status in the case and in the list', async () => {
    const page = await openSupport()
    const inquiry = await openCase(page, 'Qel-DEMO2')
    expect(await inquiry.locator('.support-status').innerText()).toBe('In progress')
    await inquiry.getByRole('button', { name: 'Inquiry status', exact: true }).click()
    const save = inquiry.getByRole('button', { name: 'Save inquiry status' })
    // Unavailable, yet focusable, until another status is chosen.
    expect(await save.getAttribute('aria-disabled')).toBe('true')
    await choose(page, /^Inquiry status /, 'Resolved')
    await save.click()
    await inquiry.getByText('Inquiry status saved.').waitFor()
    await inquiry.locator('.support-status', { hasText: 'Resolved' }).waitFor()
    await expect.poll(() => save.getAttribute('aria-disabled')).toBe('true')
    await inquiry.getByRole('button', { name: 'Back to Support' }).click()
    await list(page).waitFor({ state: 'visible' })
    const row = grid(page).getByRole('row').filter({ hasText: 'Qel-DEMO2' })
    await row.locator('.ops-status[data-status="Resolved"]').waitFor()
    await page.getByRole('button', { name: 'Filters', exact: true }).click()
    await choose(page, /^Status /, 'In progress')
    await emptyState(page, 'No matching inquiries').waitFor()
  })
})

/** What the harness page exposes of its fake service. */
interface HarnessWindow {
  __QEL_HARNESS__?: { fake: { store: { threads: Map<string, { entry: { category: string } }> } } }
}

describe('support page over the fake service', () => {
  async function openHarness(query: string): Promise<Page> {
    const { page } = await openPage(
      suite.browser,
      `${suite.server.origin}/harness/harness.html?scenario=support&${query}`,
    )
    page.setDefaultTimeout(10_000)
    await page.getByRole('table', { name: 'Inquiries' }).waitFor()
    return page
  }

  it('opens on the verified deletion requests for a privacy officer and shows their notice', async () => {
    const page = await openHarness('actor=privacy&workspace=zelvo&intent=deletion')
    const tabs = page.getByRole('group', { name: 'Inquiry sections' })
    expect(await tabs.getByRole('button').allInnerTexts()).toEqual(['All', 'Privacy'])
    expect(await tabs.getByRole('button', { pressed: true }).innerText()).toBe('Privacy')
    await page.getByRole('button', { name: 'Filters', exact: true }).click()
    expect(await page.getByRole('button', { name: /^Inbox / }).innerText()).toContain('Verified deletion requests')
    await page.locator('.support-list [aria-busy="false"]').waitFor()
    expect(new Set(await column(page, 4))).toEqual(new Set(['Deletion request']))
    await grid(page).locator('tbody tr').first().click()
    const notice = page.locator('.support-verified')
    await notice.waitFor()
    expect(await notice.getByRole('heading', { level: 2 }).innerText()).toBe('Verified account deletion request')
    expect(await notice.locator('p').innerText()).toMatch(
      /^Email verification completed\. (Awaiting staff review|Staff review in progress|Staff review resolved)\.$/,
    )
  })

  it('pages an administrator through more than twenty inquiries', async () => {
    const page = await openHarness('actor=full')
    await page.locator('.support-list [aria-busy="false"]').waitFor()
    expect(await grid(page).locator('tbody tr').count()).toBe(20)
    const footer = page.locator('.publishing-pagination')
    const total = await page.evaluate(
      () => (window as unknown as HarnessWindow).__QEL_HARNESS__?.fake.store.threads.size ?? 0,
    )
    expect(await footer.locator('[aria-live]').innerText()).toBe(`1–20 of ${total}`)
    await page.getByRole('button', { name: 'Next rows' }).click()
    expect(await grid(page).locator('tbody tr').count()).toBe(total - 20)
    // A new search shows its answer from the first row.
    const inquiries = await page.evaluate(
      () =>
        [...((window as unknown as HarnessWindow).__QEL_HARNESS__?.fake.store.threads.values() ?? [])].filter((item) =>
          item.entry.category.endsWith('_contact'),
        ).length,
    )
    await page.getByRole('group', { name: 'Inquiry sections' }).getByRole('button', { name: 'Inquiries' }).click()
    await page.locator('.support-list [aria-busy="false"]').waitFor()
    await expect.poll(() => grid(page).locator('tbody tr').count()).toBe(Math.min(inquiries, 20))
    if (inquiries > 20) expect(await footer.locator('[aria-live]').innerText()).toBe(`1–20 of ${inquiries}`)
  })
})
