// The sign-in frame in Chromium through the harness (the offline preview never shows it): the form
// against a stand-in provider, and the waves' animations.
import type { Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { openPage, useBrowserSuite, type OpenOptions } from './browser'

const suite = useBrowserSuite()

async function openSignIn(query = '', options: OpenOptions = {}): Promise<Page> {
  const { page } = await openPage(
    suite.browser,
    `${suite.server.origin}/harness/harness.html?scenario=signin${query}`,
    options,
  )
  await page.getByRole('heading', { level: 1, name: 'Qel One' }).waitFor()
  return page
}

/** Play states of the animations on the two wave sets, distant first. */
const waveStates = (page: Page) =>
  page.evaluate(() =>
    Array.from(document.querySelectorAll('.console-waves svg')).flatMap((svg) =>
      svg.getAnimations().map((animation) => animation.playState),
    ),
  )

describe('sign-in form', () => {
  it('signs in through the provider without the page leaving itself', async () => {
    const page = await openSignIn('&delay=300')
    const url = page.url()
    await page.getByLabel('Qel Account email').fill('staff@example.com')
    await page.getByLabel('Password').fill('wrong')
    await page.getByRole('button', { name: 'Sign in' }).click()
    await page.getByRole('button', { name: 'Signing in…' }).waitFor()
    expect(await page.getByLabel('Qel Account email').isDisabled()).toBe(true)
    expect(await page.locator('form').getAttribute('aria-busy')).toBe('true')
    // Enter while busy does nothing.
    await page.getByLabel('Password').press('Enter')

    await page.getByRole('alert').filter({ hasText: 'That Qel Account and password do not match.' }).waitFor()
    expect(await page.getByLabel('Password').inputValue()).toBe('')
    expect(await page.getByLabel('Qel Account email').inputValue()).toBe('staff@example.com')
    expect(page.url()).toBe(url)

    await page.getByLabel('Password').fill('correct horse')
    await page.getByLabel('Password').press('Enter')
    await page.getByRole('status').filter({ hasText: 'Signed in as staff@example.com after 2 attempts' }).waitFor()
    expect(page.url()).toBe(url)
  })

  it('starts the tab order at the e-mail field and reaches "Pause waves" after the form', async () => {
    const page = await openSignIn()
    const order: string[] = []
    for (let step = 0; step < 4; step += 1) {
      await page.keyboard.press('Tab')
      order.push(
        await page.evaluate(() => {
          const active = document.activeElement as HTMLInputElement | HTMLButtonElement | null
          if (active === null || active === document.body) return 'body'
          return active instanceof HTMLInputElement ? `input ${active.name}` : `button ${active.textContent}`
        }),
      )
    }
    expect(order).toEqual(['input email', 'input password', 'button Sign in', 'button Pause waves'])
    await page.keyboard.press('Shift+Tab')
    await page.keyboard.press('Shift+Tab')
    await page.keyboard.press('Shift+Tab')
    await page.keyboard.type('staff@example.com')
    await expect(page.getByLabel('Qel Account email').inputValue()).resolves.toBe('staff@example.com')
  })

  it('lets nothing be typed or sent while signing in is impossible', async () => {
    const page = await openSignIn('&signin=off')
    for (const name of ['Qel Account email', 'Password']) expect(await page.getByLabel(name).isDisabled()).toBe(true)
    expect(await page.getByRole('button', { name: 'Sign in' }).isDisabled()).toBe(true)
  })

  it('shows the application icon from the bundle, 72 pixels square', async () => {
    const page = await openSignIn()
    const icon = page.locator('.console-sign-in-header img')
    await page.waitForFunction(
      () => (document.querySelector('.console-sign-in-header img') as HTMLImageElement | null)?.complete === true,
    )
    const size = await icon.evaluate((node) => {
      const image = node as HTMLImageElement
      return [
        image.naturalWidth > 0,
        image.getBoundingClientRect().width,
        image.getBoundingClientRect().height,
        image.alt,
      ]
    })
    expect(size).toEqual([true, 72, 72, ''])
  })
})

describe('sign-in waves', () => {
  it('run, pause and play from the control', async () => {
    const page = await openSignIn()
    expect(await waveStates(page)).toEqual(['running', 'running'])
    const delays = await page.evaluate(() =>
      Array.from(
        document.querySelectorAll('.console-waves svg'),
        (svg) => svg.getAnimations()[0].effect?.getTiming().delay,
      ),
    )
    expect(delays).toEqual([-9000, 0])
    await page.getByRole('button', { name: 'Pause waves' }).click()
    expect(await waveStates(page)).toEqual(['paused', 'paused'])
    await page.getByRole('button', { name: 'Play waves' }).click()
    expect(await waveStates(page)).toEqual(['running', 'running'])
  })

  it('stand still without a control under reduced motion', async () => {
    const page = await openSignIn('', { reducedMotion: 'reduce' })
    expect(await waveStates(page)).toEqual([])
    expect(await page.getByRole('button', { name: /waves/ }).count()).toBe(0)
    expect(await page.locator('.console-waves path').count()).toBe(52)
  })

  it('stop when reduced motion is turned on and start afresh when it is turned off', async () => {
    const page = await openSignIn()
    expect(await waveStates(page)).toEqual(['running', 'running'])
    await page.emulateMedia({ reducedMotion: 'reduce' })
    await page.waitForFunction(() => document.querySelectorAll('.console-waves-control').length === 0)
    expect(await waveStates(page)).toEqual([])
    await page.emulateMedia({ reducedMotion: 'no-preference' })
    await page.getByRole('button', { name: 'Pause waves' }).waitFor()
    expect(await waveStates(page)).toEqual(['running', 'running'])
  })

  it('lie behind the form without catching the pointer', async () => {
    const page = await openSignIn()
    const waves = page.locator('.console-waves')
    expect(await waves.getAttribute('aria-hidden')).toBe('true')
    expect(await waves.evaluate((node) => getComputedStyle(node).pointerEvents)).toBe('none')
    const box = await page.getByLabel('Password').boundingBox()
    if (!box) throw new Error('the password field is not laid out')
    const hit = await page.evaluate(
      ([x, y]) => document.elementFromPoint(x, y)?.getAttribute('name'),
      [box.x + 10, box.y + box.height / 2],
    )
    expect(hit).toBe('password')
  })
})
