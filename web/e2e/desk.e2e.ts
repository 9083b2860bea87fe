// The desk in Chromium under the production policy: palette, workspace menu, layer switch,
// the sidebar preference and the system theme.
import type { Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { openPage, useBrowserSuite, type OpenOptions } from './browser'

const suite = useBrowserSuite()

async function openConsole(options: OpenOptions = {}): Promise<Page> {
  const { page } = await openPage(suite.browser, `${suite.server.origin}/index.html`, options)
  page.setDefaultTimeout(5000)
  await page.getByRole('heading', { level: 1, name: 'Overview' }).waitFor()
  return page
}

/** The whole console in the harness, with the fake service and an actor of many workspaces. */
async function openHarnessConsole(actor = 'full'): Promise<Page> {
  const { page } = await openPage(
    suite.browser,
    `${suite.server.origin}/harness/harness.html?scenario=console&actor=${actor}`,
  )
  page.setDefaultTimeout(5000)
  await page.locator('.console-desk').waitFor()
  return page
}

const focusedName = (page: Page) =>
  page.evaluate(() => {
    const active = document.activeElement as HTMLElement | null
    return active?.getAttribute('aria-label') ?? active?.textContent?.trim() ?? null
  })

const currentSection = (page: Page) =>
  page.locator('#console-sidebar [aria-current="page"] .console-sidebar-label').innerText()

describe('command palette', () => {
  it('opens on Ctrl+K with the search focused, moves down into the list and returns the focus on Escape', async () => {
    const page = await openConsole()
    const support = page.getByRole('navigation', { name: 'Management' }).getByRole('button', { name: 'Support' })
    await support.focus()
    await page.keyboard.press('Control+k')
    const dialog = page.getByRole('dialog', { name: 'Console commands' })
    await dialog.waitFor()
    expect(await focusedName(page)).toBe('Find a command')
    expect(await dialog.locator('[data-command]').allInnerTexts()).toEqual([
      'Open Overview',
      'Open Support',
      'Open Settings',
      'Choose sections',
      'Review unresolved inquiries',
      'Switch to Qel Group',
    ])
    await page.keyboard.press('ArrowDown')
    expect(await focusedName(page)).toBe('Open Overview')
    await page.keyboard.press('Escape')
    await dialog.waitFor({ state: 'detached' })
    expect(await support.evaluate((node) => node === document.activeElement)).toBe(true)
  })

  it('is modal: the page behind cannot be reached while it is open', async () => {
    const page = await openConsole()
    await page.keyboard.press('Control+k')
    const dialog = page.getByRole('dialog', { name: 'Console commands' })
    await dialog.waitFor()
    expect(await dialog.evaluate((node) => node.matches(':modal'))).toBe(true)
    // Tab may leave the document for the browser's own controls, but never reaches the page behind.
    const focusStaysInDialog = () =>
      page.evaluate(() => {
        const active = document.activeElement
        return active === null || active === document.body || document.querySelector('dialog')!.contains(active)
      })
    const visited = new Set<string | null>()
    for (let step = 0; step < 12; step += 1) {
      await page.keyboard.press('Tab')
      expect(await focusStaysInDialog()).toBe(true)
      visited.add(await focusedName(page))
    }
    expect(visited).toContain('Open Overview')
  })

  it('filters as the user types and runs the one match on Enter', async () => {
    const page = await openConsole()
    await page.keyboard.press('Control+k')
    const dialog = page.getByRole('dialog', { name: 'Console commands' })
    await page.keyboard.type('OPEN')
    expect(await dialog.locator('[data-command]').allInnerTexts()).toEqual([
      'Open Overview',
      'Open Support',
      'Open Settings',
    ])
    await page.keyboard.press('Enter')
    expect(await dialog.isVisible()).toBe(true)
    await page.keyboard.press('Control+a')
    await page.keyboard.type('zzz')
    expect(await dialog.getByText('No matching commands.').isVisible()).toBe(true)
    await page.keyboard.press('Enter')
    expect(await dialog.isVisible()).toBe(true)
    await page.keyboard.press('Control+a')
    await page.keyboard.type('unresolved')
    await page.keyboard.press('Enter')
    await dialog.waitFor({ state: 'detached' })
    await page.getByRole('heading', { level: 1, name: 'Support' }).waitFor()
    expect(await currentSection(page)).toBe('Support')
  })

  it('closes on the Esc button, on a backdrop click and on Ctrl+K, and not on Ctrl+Alt+K', async () => {
    const page = await openConsole()
    const dialog = page.getByRole('dialog', { name: 'Console commands' })
    await page.keyboard.press('Control+Alt+k')
    expect(await dialog.count()).toBe(0)

    await page.keyboard.press('Control+k')
    await dialog.getByRole('button', { name: 'Esc' }).click()
    await dialog.waitFor({ state: 'detached' })

    await page.keyboard.press('Control+k')
    await dialog.waitFor()
    // Inside the box nothing happens; the backdrop lies outside it.
    await dialog.click({ position: { x: 4, y: 4 } })
    expect(await dialog.isVisible()).toBe(true)
    await page.mouse.click(12, 800)
    await dialog.waitFor({ state: 'detached' })

    await page.keyboard.press('Control+Shift+K')
    await dialog.waitFor()
    await page.keyboard.press('Control+k')
    await dialog.waitFor({ state: 'detached' })
  })

  it('runs a clicked command after closing', async () => {
    const page = await openConsole()
    await page.keyboard.press('Control+k')
    await page.getByRole('dialog').getByRole('button', { name: 'Choose sections' }).click()
    await page.getByRole('dialog').waitFor({ state: 'detached' })
    await page.locator('.console-desk[data-settings="true"]').waitFor()
  })
})

describe('workspace menu', () => {
  it('opens from the keyboard on the checked item and moves among enabled items, wrapping', async () => {
    const page = await openHarnessConsole()
    const trigger = page.getByRole('button', { name: 'Workspace: Qel Group' })
    await trigger.focus()
    await page.keyboard.press('ArrowDown')
    const menu = page.getByRole('menu', { name: 'Workspaces' })
    await menu.waitFor()
    expect(await trigger.getAttribute('aria-expanded')).toBe('true')
    expect(await focusedName(page)).toBe('Qel Group')
    const steps: [string, string][] = [
      ['ArrowDown', 'ZELVO'],
      ['ArrowDown', 'Pendrel Works'],
      ['ArrowDown', 'Qel Group'],
      ['ArrowUp', 'Pendrel Works'],
      ['Home', 'Qel Group'],
      ['End', 'Pendrel Works'],
    ]
    for (const [key, expected] of steps) {
      await page.keyboard.press(key)
      expect(await focusedName(page), key).toBe(expected)
    }
    await page.keyboard.press('Escape')
    await menu.waitFor({ state: 'detached' })
    expect(await trigger.evaluate((node) => node === document.activeElement)).toBe(true)
  })

  it('lists the unavailable workspaces of a shown company as disabled items', async () => {
    const page = await openHarnessConsole()
    await page.getByRole('button', { name: 'Workspace: Qel Group' }).click()
    const items = page.getByRole('menuitemradio')
    const described = await items.evaluateAll((nodes) =>
      nodes.map((node) => [
        node.textContent,
        (node as HTMLButtonElement).disabled,
        node.getAttribute('title'),
        node.getAttribute('aria-checked'),
      ]),
    )
    expect(described).toEqual([
      ['Qel Group', false, null, 'true'],
      ['ZELVO', false, null, 'false'],
      ['Varrow', true, 'Workspace unavailable', 'false'],
      ['Tessin', true, 'Workspace unavailable', 'false'],
      ['Qel One', true, 'Workspace unavailable', 'false'],
      ['Pendrel Works', false, null, 'false'],
    ])
  })

  it('a chosen item switches the workspace and returns the focus to the trigger', async () => {
    const page = await openHarnessConsole()
    await page.getByRole('button', { name: 'Workspace: Qel Group' }).click()
    await page.keyboard.press('End')
    await page.keyboard.press('Enter')
    const trigger = page.getByRole('button', { name: 'Workspace: Pendrel Works' })
    await trigger.waitFor()
    expect(await page.getByRole('menu').count()).toBe(0)
    expect(await trigger.evaluate((node) => node === document.activeElement)).toBe(true)
    expect(await page.evaluate(() => localStorage.getItem('qel-console.workspace'))).toBe('pendrel')
  })

  it('closes on a press outside and when the focus leaves', async () => {
    const page = await openHarnessConsole()
    const trigger = page.getByRole('button', { name: 'Workspace: Qel Group' })
    const menu = page.getByRole('menu', { name: 'Workspaces' })
    await trigger.click()
    await menu.waitFor()
    await page.locator('#main-content').click({ position: { x: 300, y: 300 } })
    await menu.waitFor({ state: 'detached' })
    await trigger.click()
    await menu.waitFor()
    await trigger.click()
    await menu.waitFor({ state: 'detached' })
    await trigger.click()
    await menu.waitFor()
    // The checked item has the focus; Tab takes it past the menu into the sidebar.
    await page.keyboard.press('Tab')
    await menu.waitFor({ state: 'detached' })
    expect(await page.evaluate(() => document.activeElement?.classList.contains('console-sidebar-row'))).toBe(true)
  })
})

describe('layer switch', () => {
  it('switches to operations (today, with no remembered page) and back to the remembered management page', async () => {
    const page = await openConsole()
    const layers = page.getByRole('group', { name: 'Operations or Management' })
    const operations = layers.getByRole('button', { name: 'Operations' })
    const management = layers.getByRole('button', { name: 'Management' })
    expect(await management.getAttribute('aria-pressed')).toBe('true')
    await page.getByRole('navigation', { name: 'Management' }).getByRole('button', { name: 'Support' }).click()
    await operations.click()
    await page.getByRole('navigation', { name: 'Operations' }).waitFor()
    await page.getByRole('heading', { level: 1, name: 'Today' }).waitFor()
    expect(await operations.getAttribute('aria-pressed')).toBe('true')
    expect(await management.getAttribute('aria-pressed')).toBe('false')
    await page
      .getByRole('navigation', { name: 'Operations' })
      .getByRole('button', { name: /^Orders/ })
      .click()
    await management.click()
    await page.getByRole('heading', { level: 1, name: 'Support' }).waitFor()
    await operations.click()
    await page.getByRole('heading', { level: 1, name: 'Orders' }).waitFor()
    expect(await management.getAttribute('title')).toBe('Management')
  })
})

describe('sidebar preference', () => {
  it('hiding the sidebar lasts across a reload', async () => {
    const page = await openConsole()
    const hide = page.getByRole('button', { name: 'Hide sidebar' })
    expect(await hide.getAttribute('aria-expanded')).toBe('true')
    await hide.click()
    const show = page.getByRole('button', { name: 'Show sidebar' })
    await show.waitFor()
    expect(await show.getAttribute('aria-expanded')).toBe('false')
    expect(await page.locator('#console-sidebar').isHidden()).toBe(true)
    expect(await page.getByRole('button', { name: /^Workspace:/ }).count()).toBe(0)

    await page.reload()
    await page.getByRole('heading', { level: 1, name: 'Overview' }).waitFor()
    expect(await page.evaluate(() => localStorage.getItem('qel-console.sidebar'))).toBe('collapsed')
    expect(await page.getByRole('button', { name: 'Show sidebar' }).getAttribute('aria-expanded')).toBe('false')
    expect(await page.locator('#console-sidebar').isHidden()).toBe(true)

    await page.getByRole('button', { name: 'Show sidebar' }).click()
    await page.getByRole('button', { name: 'Workspace: Qel Group' }).waitFor()
  })
})

describe('appearance', () => {
  const darkClass = (page: Page) => page.evaluate(() => document.documentElement.classList.contains('dark'))

  it('follows the system colour scheme while the theme is "system"', async () => {
    const page = await openConsole({ colorScheme: 'dark' })
    expect(await darkClass(page)).toBe(true)
    expect(
      await page.evaluate(() =>
        getComputedStyle(document.querySelector('.console-frame')!).getPropertyValue('--console-main').trim(),
      ),
    ).toBe('#1e1e1e')
    await page.emulateMedia({ colorScheme: 'light' })
    await expect.poll(() => darkClass(page)).toBe(false)
    await page.emulateMedia({ colorScheme: 'dark' })
    await expect.poll(() => darkClass(page)).toBe(true)
  })

  it('keeps a stored light theme on a dark system and reads a bad stored text as "system"', async () => {
    const light = await openConsole({ colorScheme: 'dark', init: "localStorage.setItem('qel-console.theme', 'light')" })
    expect(await darkClass(light)).toBe(false)
    const bad = await openConsole({ colorScheme: 'dark', init: "localStorage.setItem('qel-console.theme', 'night')" })
    expect(await darkClass(bad)).toBe(true)
    expect(await bad.evaluate(() => localStorage.getItem('qel-console.theme'))).toBe('system')
  })
})

describe('frame', () => {
  it.each([
    [1280, 850],
    [960, 640],
  ])(
    'at %ix%i the document never scrolls: wheeling the sidebar past its end keeps the window bar in place',
    async (width, height) => {
      const page = await openConsole({ viewport: { width, height } })
      const documentScroll = () =>
        page.evaluate(() => [document.scrollingElement!.scrollHeight, document.scrollingElement!.scrollTop])
      expect(await documentScroll()).toEqual([height, 0])

      const sections = page.locator('.console-sidebar-sections')
      const box = (await sections.boundingBox())!
      await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2)
      for (let step = 0; step < 4; step += 1) await page.mouse.wheel(0, 400)
      // The list itself scrolled to its end; nothing beyond it moved.
      await expect
        .poll(() => sections.evaluate((list) => list.scrollTop + list.clientHeight >= list.scrollHeight - 1))
        .toBe(true)
      expect(await documentScroll()).toEqual([height, 0])
      expect((await page.locator('.console-window-bar').boundingBox())!.y).toBe(0)

      // What the engine does to reveal an element (focus, Escape on a dialog in WebKit) must not move the frame either.
      await sections.evaluate((list) => list.scrollTo(0, 0))
      await page.evaluate(() => {
        const hiddenTexts = document.querySelectorAll('.console-sidebar-row .sr-only')
        hiddenTexts[hiddenTexts.length - 1].scrollIntoView()
      })
      expect(await documentScroll()).toEqual([height, 0])
      expect((await page.locator('.console-window-bar').boundingBox())!.y).toBe(0)
    },
  )
})
