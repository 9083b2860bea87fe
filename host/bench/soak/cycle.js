// The soak benchmark's day of work, run inside the console's page by the
// soak build: no WebDriver session, so nothing outside the page holds
// handles into it. One cycle visits the overview, opens and closes a support
// case, turns the example on and off on the seven local-data pages, walks
// every settings item, switches the theme and opens the palette. After each
// cycle it posts "cycle <n>" to the program, which prints it; a step that
// does not come posts "stuck" and the walk ends. `skipList` names, comma-
// separated, steps left out (overview, support, localdata, settings, theme,
// palette, or one local-data page by its name in lower case), to tell what
// each one costs.
async function soak(cycles, skipList) {
  // Whole names only, so that one name never leaves out another that contains it.
  const skip = skipList
    .split(',')
    .map((name) => name.trim().toLowerCase())
    .filter((name) => name !== '')
  const post = (text) => window.webkit.messageHandlers.probe.postMessage(text)
  const frame = () => new Promise((resolve) => requestAnimationFrame(() => resolve()))
  const shown = (element) => {
    const box = element.getBoundingClientRect()
    return box.width > 0 && box.height > 0
  }
  const text = (element) => (element.getAttribute('aria-label') ?? element.textContent ?? '').trim()

  async function until(what, probe) {
    const end = performance.now() + 15000
    for (;;) {
      const found = probe()
      if (found) return found
      if (performance.now() > end) throw new Error(`no ${what} within 15 s`)
      await frame()
    }
  }
  const visible = (selector, name) =>
    [...document.querySelectorAll(selector)].find((e) => shown(e) && (name === undefined || text(e) === name))
  // A click as the user's, then two frames so that the new view is drawn.
  async function press(element) {
    element.click()
    await frame()
    await frame()
  }
  const button = (name) => until(`button "${name}"`, () => visible('button', name))
  const row = (label) =>
    until(`sidebar row "${label}"`, () =>
      [...document.querySelectorAll('.console-sidebar-row')].find(
        (e) => shown(e) && !e.disabled && e.querySelector('.console-sidebar-label')?.textContent === label,
      ),
    )
  async function open(label) {
    const target = await row(label)
    await press(target)
    await until(`"${label}" as the current page`, () => target.isConnected && target.getAttribute('aria-current'))
    await until(`"${label}" loaded`, () => !document.querySelector('#main-content')?.textContent?.includes('Loading'))
  }

  const localData = ['Staff', 'Queues', 'Approvals', 'Activity log', 'Usage', 'Cost control', 'Forecast']
  let dark = false

  const steps = {
    async overview() {
      await open('Overview')
    },
    async support() {
      await open('Support')
      await press(await until('the first inquiry', () => visible('tbody tr:first-child .ops-open')))
      await press(await button('Back to Support'))
      await until('the inbox list', () => visible('tbody tr:first-child .ops-open'))
    },
    async localdata() {
      for (const page of localData) {
        if (skip.includes(page.toLowerCase())) continue
        await open(page)
        await press(await button('Preview example'))
        await press(await button('Exit example'))
        await button('Preview example')
      }
    },
    async settings() {
      await press(await row('Settings'))
      const items = await until('the settings items', () => {
        const found = [...document.querySelectorAll('.console-settings-nav .console-sidebar-row')]
        return found.length ? found : null
      })
      for (const item of items) {
        await press(item)
        await until('the chosen settings item', () => item.getAttribute('aria-current'))
        if (!skip.includes('theme') && item.textContent.trim() === 'Appearance') {
          dark = !dark
          const select = await until('the theme choice', () => document.querySelector('#console-settings-theme'))
          Object.getOwnPropertyDescriptor(HTMLSelectElement.prototype, 'value').set.call(
            select,
            dark ? 'dark' : 'light',
          )
          select.dispatchEvent(new Event('change', { bubbles: true }))
          await until('the theme', () => document.documentElement.classList.contains('dark') === dark)
          await frame()
        }
      }
      await press(await button('Back to workspace'))
    },
    async palette() {
      window.dispatchEvent(new KeyboardEvent('keydown', { key: 'k', ctrlKey: true, bubbles: true }))
      await until('the palette', () => visible('dialog[aria-label="Console commands"]'))
      await press(await button('Esc'))
      await until('the palette to close', () => !document.querySelector('dialog[aria-label="Console commands"]'))
    },
  }

  try {
    await until('the console', () => document.querySelector('.console-window-controls'))
    for (let cycle = 1; cycle <= cycles; cycle++) {
      for (const [name, step] of Object.entries(steps)) if (!skip.includes(name)) await step()
      post(`cycle ${cycle}`)
    }
  } catch (failure) {
    post(`stuck: ${failure.message}`)
  }
}
