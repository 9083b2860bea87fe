// The built console under the production policy, served as the host serves it.
import { createHash } from 'node:crypto'
import { readdir, readFile } from 'node:fs/promises'
import { join } from 'node:path'
import { describe, expect, it } from 'vitest'
import { openPage, useBrowserSuite } from './browser'
import { previewDir } from './serve'

const suite = useBrowserSuite()

async function assetNamed(pattern: RegExp): Promise<string> {
  const name = (await readdir(join(previewDir, 'assets'))).find((file) => pattern.test(file))
  if (!name) throw new Error(`no asset matches ${pattern}`)
  return name
}

describe('the static server', () => {
  it('serves the page with the production policy completed with the bundle hash', async () => {
    const bundle = await readFile(join(previewDir, 'assets', await assetNamed(/^index-.*\.js$/)))
    const hash = createHash('sha256').update(bundle).digest('base64')
    const response = await fetch(`${suite.server.origin}/index.html`)
    expect(response.status).toBe(200)
    expect(response.headers.get('content-type')).toBe('text/html')
    expect(response.headers.get('content-security-policy')).toBe(
      `default-src 'self'; script-src 'self' 'sha256-${hash}'; style-src 'self'; img-src 'self' blob: data:; connect-src ipc: http://ipc.localhost; object-src 'none'; base-uri 'none'; form-action 'none'`,
    )
  })

  it.each([
    [/^index-.*\.js$/, 'text/javascript'],
    [/^style-.*\.css$/, 'text/css'],
    [/^icon-.*\.png$/, 'image/png'],
  ])('serves %s as %s without a policy', async (pattern, type) => {
    const response = await fetch(`${suite.server.origin}/assets/${await assetNamed(pattern)}`)
    expect(response.status).toBe(200)
    expect(response.headers.get('content-type')).toBe(type)
    expect(response.headers.has('content-security-policy')).toBe(false)
  })

  it.each([
    ['/missing.html'],
    ['/assets/'],
    ['/'],
    ['/%2e%2e/package.json'],
    ['/assets/..%2f..%2fpackage.json'],
    ['/harness/../../package.json'],
  ])('answers %s with 404', async (path) => {
    expect((await fetch(`${suite.server.origin}${path}`)).status).toBe(404)
  })

  it('refuses anything but reads', async () => {
    expect((await fetch(`${suite.server.origin}/index.html`, { method: 'POST' })).status).toBe(405)
  })
})

describe('the built console', () => {
  it('loads under the policy without a violation, an error or a failed resource', async () => {
    const { page, policy, status } = await openPage(suite.browser, `${suite.server.origin}/index.html`)
    expect(status).toBe(200)
    expect(policy).toContain("script-src 'self' 'sha256-")
    await page.locator('#main-content').waitFor()
    await expect(page.title()).resolves.toBe('Qel One')
    // The style sheet applied: the desk fills the window.
    const height = await page.locator('.console-desk').evaluate((element) => element.getBoundingClientRect().height)
    expect(height).toBeGreaterThan(800)
    // Late violations (lazy pages, images) have time to arrive.
    await page.waitForTimeout(300)
  })

  it('reports inline style and inline script as violations, so such faults fail tests', async () => {
    const opened = await openPage(suite.browser, `${suite.server.origin}/index.html`, { allowProblems: true })
    await opened.page.locator('#main-content').waitFor()
    await opened.page.evaluate(() => {
      const style = document.createElement('style')
      style.textContent = 'body { outline: 1px solid red }'
      document.head.append(style)
      const script = document.createElement('script')
      script.textContent = 'window.inlineRan = true'
      document.head.append(script)
    })
    await expect.poll(() => opened.problems.join('\n')).toMatch(/style-src/)
    await expect.poll(() => opened.problems.join('\n')).toMatch(/script-src/)
    expect(await opened.page.evaluate(() => (window as unknown as { inlineRan?: boolean }).inlineRan)).toBeUndefined()
  })

  it('refuses connections anywhere but the page-to-host endpoint', async () => {
    const opened = await openPage(suite.browser, `${suite.server.origin}/index.html`, { allowProblems: true })
    const outcome = await opened.page.evaluate(() =>
      fetch('https://zelvo.example/stories').then(
        () => 'answered',
        () => 'refused',
      ),
    )
    expect(outcome).toBe('refused')
    await expect.poll(() => opened.problems.join('\n')).toMatch(/connect-src/)
  })
})
