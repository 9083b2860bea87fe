// The window bar against a fake page bridge that records every invoke: the window controls,
// their failure text, the maximised state and a close request under the desk's guard.
import type { Dialog, Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import type { FakeBridge, FakeBridgeOptions } from './bridge'
import { openPage, useBrowserSuite } from './browser'

const suite = useBrowserSuite()

async function openInShell(options: FakeBridgeOptions = {}): Promise<{ page: Page; bridge: FakeBridge }> {
  const opened = await openPage(suite.browser, `${suite.server.origin}/index.html`, { bridge: options })
  const page = opened.page
  page.setDefaultTimeout(5000)
  const bridge = opened.bridge!
  await page.getByRole('heading', { level: 1, name: 'Overview' }).waitFor()
  await bridge.waitForCommand('plugin:event|listen', 2)
  return { page, bridge }
}

const count = async (bridge: FakeBridge, command: string) =>
  (await bridge.commands()).filter((name) => name === command).length

describe('window controls in the shell', () => {
  it('send their commands with the window label and follow the maximised state', async () => {
    const { page, bridge } = await openInShell()
    const maximize = page.getByRole('button', { name: 'Maximize window' })
    expect(await maximize.getAttribute('title')).toBe('Maximize')
    expect(await page.getByRole('button', { name: 'Minimize window' }).getAttribute('title')).toBe('Minimize')
    expect(await page.getByRole('button', { name: 'Close window' }).getAttribute('title')).toBe('Close')

    await page.getByRole('button', { name: 'Minimize window' }).click()
    await bridge.waitForCommand('plugin:window|minimize')
    await maximize.click()
    // The host's resize event makes the bar read the state again.
    const restore = page.getByRole('button', { name: 'Restore window' })
    await restore.waitFor()
    expect(await restore.getAttribute('title')).toBe('Restore')
    await restore.click()
    await page.getByRole('button', { name: 'Maximize window' }).waitFor()

    const calls = (await bridge.calls()).filter(
      (call) => call.command.startsWith('plugin:window|') && call.command !== 'plugin:window|is_maximized',
    )
    expect(calls).toEqual([
      { command: 'plugin:window|set_theme', args: { label: 'main', value: null } },
      { command: 'plugin:window|minimize', args: { label: 'main' } },
      { command: 'plugin:window|toggle_maximize', args: { label: 'main' } },
      { command: 'plugin:window|toggle_maximize', args: { label: 'main' } },
    ])
    expect(await count(bridge, 'plugin:window|is_maximized')).toBe(3)
    await expect(bridge.state()).resolves.toMatchObject({ minimized: true, maximized: false })
  })

  it('shows "Restore window" for a window that starts maximised, and follows a resize', async () => {
    const { page, bridge } = await openInShell({ maximized: true })
    await page.getByRole('button', { name: 'Restore window' }).waitFor()
    await page.evaluate(() => {
      window.__QEL_FAKE_BRIDGE__!.state.maximized = false
    })
    expect(await bridge.resize(1000, 700)).toBe(1)
    await page.getByRole('button', { name: 'Maximize window' }).waitFor()
  })

  it('shows "Window control unavailable" when a control fails, until the next control is used', async () => {
    const { page, bridge } = await openInShell()
    await bridge.failCommand('plugin:window|minimize', 'no window')
    await page.getByRole('button', { name: 'Minimize window' }).click()
    const status = page.locator('.console-window-bar').getByRole('status')
    await expect.poll(() => status.innerText()).toBe('Window control unavailable')
    await page.getByRole('button', { name: 'Maximize window' }).click()
    await page.getByRole('button', { name: 'Restore window' }).waitFor()
    // The status stays in the bar, empty, for the next failure.
    expect(await status.count()).toBe(1)
    expect(await status.innerText()).toBe('')
  })

  it('closes the window when nothing is unsaved', async () => {
    const { page, bridge } = await openInShell()
    await page.getByRole('button', { name: 'Close window' }).click()
    await bridge.waitForCommand('plugin:window|destroy')
    expect(await count(bridge, 'plugin:window|close')).toBe(1)
    expect(await count(bridge, 'plugin:window|destroy')).toBe(1)
  })

  it('listens once to each window event, on the main window', async () => {
    const { bridge } = await openInShell()
    expect((await bridge.state()).listening.sort()).toEqual(['window://close-requested', 'window://resized'])
    const listens = (await bridge.calls()).filter((call) => call.command === 'plugin:event|listen')
    expect(listens.map((call) => call.args.target)).toEqual([
      { kind: 'Window', label: 'main' },
      { kind: 'Window', label: 'main' },
    ])
    expect(await bridge.resize(900, 600)).toBe(1)
    await bridge.waitForCommand('plugin:window|is_maximized', 2)
  })
})

describe('the theme in the shell', () => {
  it('tells the window null for the system theme, again when the system turns dark', async () => {
    const { page, bridge } = await openInShell()
    await page.emulateMedia({ colorScheme: 'dark' })
    await bridge.waitForCommand('plugin:window|set_theme', 2)
    const themes = (await bridge.calls())
      .filter((call) => call.command === 'plugin:window|set_theme')
      .map((call) => call.args)
    expect(themes).toEqual([
      { label: 'main', value: null },
      { label: 'main', value: null },
    ])
    expect(await page.evaluate(() => document.documentElement.classList.contains('dark'))).toBe(true)
  })
})

describe('a close request under the guard', () => {
  async function unsentReply(page: Page) {
    await page.getByRole('navigation', { name: 'Management' }).getByRole('button', { name: 'Support' }).click()
    const grid = page.getByRole('table', { name: 'Inquiries' })
    await grid.getByRole('row').filter({ hasText: 'Qel-DEMO1' }).click()
    const inquiry = page.getByRole('region', { name: 'Inquiry' })
    await inquiry.getByRole('button', { name: 'Reply', exact: true }).click()
    await inquiry.getByRole('textbox', { name: 'Reply message' }).fill('Not sent yet.')
  }

  function answer(page: Page, accept: boolean[]): string[] {
    const asked: string[] = []
    page.on('dialog', (dialog: Dialog) => {
      asked.push(dialog.message())
      void (accept.shift() ? dialog.accept() : dialog.dismiss())
    })
    return asked
  }

  it.each([
    ['the window manager', (bridge: FakeBridge) => bridge.requestClose()],
    ['"Close window"', (_bridge: FakeBridge, page: Page) => page.getByRole('button', { name: 'Close window' }).click()],
  ])('from %s: declining keeps the window and the reply, accepting destroys it', async (_name, close) => {
    const { page, bridge } = await openInShell()
    await unsentReply(page)
    const asked = answer(page, [false, true])

    await close(bridge, page)
    await expect.poll(() => asked.length).toBe(1)
    expect(asked).toEqual(['Discard this unsent reply?'])
    // Let any destroy that would follow arrive.
    await page.waitForTimeout(150)
    expect(await count(bridge, 'plugin:window|destroy')).toBe(0)
    await expect(bridge.state()).resolves.toMatchObject({ destroyed: false })
    expect(await page.getByRole('textbox', { name: 'Reply message' }).inputValue()).toBe('Not sent yet.')

    await close(bridge, page)
    await bridge.waitForCommand('plugin:window|destroy')
    expect(asked).toEqual(['Discard this unsent reply?', 'Discard this unsent reply?'])
    await expect(bridge.state()).resolves.toMatchObject({ destroyed: true })
  })
})

describe('outside the shell', () => {
  it('shows navigation, label and drag region but no window controls', async () => {
    const { page } = await openPage(suite.browser, `${suite.server.origin}/index.html`)
    await page.getByRole('heading', { level: 1, name: 'Overview' }).waitFor()
    const bar = page.locator('header.console-window-bar')
    expect(await bar.getByRole('navigation', { name: 'Window navigation' }).isVisible()).toBe(true)
    expect(await bar.getByText('Qel One · Offline preview').isVisible()).toBe(true)
    expect(await bar.locator('[data-qel-drag-region="true"]').count()).toBe(1)
    expect(await bar.getByRole('button', { name: /window$/ }).count()).toBe(0)
    expect(await page.evaluate(() => '__QEL_SHELL__' in window)).toBe(false)
  })
})
