// The fake page bridge against the real console: what the host would see of the page.
import { describe, expect, it } from 'vitest'
import { openPage, useBrowserSuite } from './browser'

const suite = useBrowserSuite()

async function consoleInShell(options: { maximized?: boolean } = {}) {
  const opened = await openPage(suite.browser, `${suite.server.origin}/index.html`, { bridge: options })
  const bridge = opened.bridge!
  // The window bar reads the window state and listens to resizes and close requests.
  await bridge.waitForCommand('plugin:event|listen', 2)
  return { ...opened, bridge }
}

describe('the fake page bridge', () => {
  it('is seen by the page as the shell, with the main window', async () => {
    const { page, bridge } = await consoleInShell()
    await expect(
      page.evaluate(() => window.__QEL_SHELL__ === true && window.__QEL_BRIDGE__?.metadata.currentWindow.label),
    ).resolves.toBe('main')
    const state = await bridge.state()
    expect(state.listening.sort()).toEqual(['window://close-requested', 'window://resized'])
    const listen = (await bridge.calls()).find((call) => call.command === 'plugin:event|listen')
    expect(listen?.args).toMatchObject({ target: { kind: 'Window', label: 'main' }, handler: expect.any(Number) })
    expect(await bridge.commands()).toContain('plugin:window|is_maximized')
  })

  it('sends start_dragging for a primary press on the drag region only, and toggles on a double click', async () => {
    const { page, bridge } = await consoleInShell()
    const region = page.locator('[data-qel-drag-region="true"]')
    await page.locator('.console-window-title').click()
    await region.click({ button: 'right' })
    expect(await bridge.commands()).not.toContain('plugin:window|start_dragging')
    await region.dblclick()
    await bridge.waitForCommand('plugin:window|internal_toggle_maximize')
    expect((await bridge.commands()).filter((command) => command === 'plugin:window|start_dragging')).toHaveLength(2)
    await expect.poll(async () => (await bridge.state()).maximized).toBe(true)
    // The resize event made the page read the state again.
    await page.getByRole('button', { name: 'Restore window' }).waitFor()
  })

  it('raises close-requested for a close while the page listens; the page then destroys the window', async () => {
    const { page, bridge } = await consoleInShell()
    await page.getByRole('button', { name: 'Close window' }).click()
    await bridge.waitForCommand('plugin:window|destroy')
    expect(await bridge.commands()).toContain('plugin:window|close')
    await expect(bridge.state()).resolves.toMatchObject({ destroyed: true })
  })

  it('delivers the window manager close and resize events to the listeners', async () => {
    const { bridge } = await consoleInShell({ maximized: true })
    await expect(bridge.resize(1600, 900)).resolves.toBe(1)
    await bridge.requestClose()
    await bridge.waitForCommand('plugin:window|destroy')
  })

  it('refuses commands that are not granted, and fails commands on request', async () => {
    const { page, bridge } = await consoleInShell()
    const refused = await page.evaluate(() =>
      window.__QEL_BRIDGE__!.invoke('plugin:window|set_title', { label: 'main', value: 'x' }).then(
        () => 'ok',
        (error: Error) => error.message,
      ),
    )
    expect(refused).toBe('Command plugin:window|set_title not allowed')
    await bridge.failCommand('plugin:window|minimize', 'window gone')
    const failed = await page.evaluate(() =>
      window.__QEL_BRIDGE__!.invoke('plugin:window|minimize', { label: 'main' }).then(
        () => 'ok',
        (error: Error) => error.message,
      ),
    )
    expect(failed).toBe('window gone')
    await expect(bridge.state()).resolves.toMatchObject({ minimized: false })
  })
})
