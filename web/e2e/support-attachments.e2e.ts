// Attachments of a support case in Chromium, through the harness page under the production policy:
// an image from an object URL shows, a document in a frame of an object URL is refused, and the
// page goes on working; file names show without bidi controls or invisible characters.
import { describe, expect, it } from 'vitest'
import { loads, openPage, useBrowserSuite } from './browser'
import { harnessUrl } from './harness'

const suite = useBrowserSuite()

describe('attachments under the production policy', () => {
  it('shows an image, leaves the document frame empty, and keeps the page working', async () => {
    const { page, problems, policy } = await openPage(
      suite.browser,
      harnessUrl(suite.server.origin, 'support-attachments'),
      { allowProblems: true },
    )
    page.setDefaultTimeout(10_000)
    expect(policy).toBe(suite.server.policies['/harness/'])
    expect(policy).toContain("img-src 'self' blob: data:")
    expect(policy).not.toContain('frame-src')

    const strip = page.getByRole('region', { name: 'Attachments' })
    await page.locator('.support-attachments[aria-busy="false"]').waitFor()
    expect(await strip.locator('button.support-attachment').allInnerTexts()).toEqual([
      'screenshot.png',
      'report.pdf',
      'notes.txt',
      'export.csv',
    ])

    // The image comes through the client's file read as an object URL, which the policy admits.
    await strip.getByRole('button', { name: 'screenshot.png' }).click()
    const panel = page.getByRole('region', { name: 'Attachment preview' })
    const image = panel.getByRole('img', { name: 'screenshot.png' })
    await image.waitFor()
    await expect
      .poll(() => image.evaluate((node: HTMLImageElement) => [node.complete, node.naturalWidth, node.naturalHeight]))
      .toEqual([true, 12, 8])
    const imageUrl = (await image.getAttribute('src')) ?? ''
    expect(imageUrl.startsWith(`blob:${suite.server.origin}/`)).toBe(true)
    const download = panel.getByRole('link', { name: 'Download attachment' })
    expect(await download.getAttribute('href')).toBe(imageUrl)
    expect(await download.getAttribute('download')).toBe('screenshot.png')
    expect(problems).toEqual([])

    // The document's frame is refused: it never holds the document, and the image's URL is gone.
    await strip.getByRole('button', { name: 'report.pdf' }).click()
    const frame = panel.locator('iframe.support-resource-pdf')
    await frame.waitFor()
    const frameSrc = (await frame.getAttribute('src')) ?? ''
    expect(frameSrc).toMatch(new RegExp(`^blob:${suite.server.origin}/[^#]+#view=FitH&navpanes=0$`))
    await expect
      .poll(() => problems.some((problem) => problem.startsWith('policy violation: frame-src blocked blob')))
      .toBe(true)
    const content = await (await frame.elementHandle())?.contentFrame()
    expect(content?.url().startsWith('blob:')).toBe(false)
    expect(await loads(page, imageUrl)).toBe(false)
    expect(await panel.getByRole('link', { name: 'Download attachment' }).getAttribute('href')).toBe(
      frameSrc.split('#')[0],
    )

    // The page goes on: plain text shows as text, and the case closes back to the list.
    await strip.getByRole('button', { name: 'notes.txt' }).click()
    const text = panel.locator('pre.support-resource-text')
    await text.waitFor()
    expect(await text.textContent()).toBe('Steps so far:\n<img src=x onerror="document.title=\'run\'"> <b>not bold</b>')
    expect(await text.locator('*').count()).toBe(0)
    expect(await page.title()).not.toBe('run')
    expect(await page.locator('iframe').count()).toBe(0)
    await panel.getByRole('button', { name: 'Close attachment' }).click()
    await panel.waitFor({ state: 'detached' })
    expect(await page.locator('.support-case-layout').getAttribute('data-side')).toBe('false')
    await page.getByRole('button', { name: 'Back to Support' }).click()
    await page.getByRole('table', { name: 'Inquiries' }).waitFor()

    // Nothing else went wrong than the one refused frame (and the probe of the revoked URL).
    const expected = (problem: string) =>
      problem.includes(frameSrc.split('#')[0]) ||
      problem.startsWith('policy violation: frame-src blocked blob') ||
      problem === `console error: Failed to load resource: net::ERR_FILE_NOT_FOUND (${imageUrl})`
    expect(problems.filter((problem) => !expected(problem))).toEqual([])
  })

  it('shows sender file names without bidi controls or invisible characters, in the chip and the header', async () => {
    const hidden = [0x061c, 0x200b, 0x200c, 0x200d, 0x200e, 0x200f, 0x202a, 0x202b, 0x202c, 0x202d, 0x202e]
    hidden.push(0x2060, 0x2061, 0x2062, 0x2063, 0x2064, 0x2066, 0x2067, 0x2068, 0x2069, 0xfeff)
    const cases = [
      ...hidden.map((code) => ({
        filename: `form${String.fromCharCode(code)}-${code.toString(16)}.exe`,
        shown: `form-${code.toString(16)}.exe`,
      })),
      // Shown raw, this reads "invoiceexe.png" next to the image icon of its listed type.
      { filename: 'invoice\u202Egnp.exe', shown: 'invoicegnp.exe' },
      { filename: '\u2067\u200B\uFEFF', shown: 'attachment' },
    ]
    // Added to the follow-up's list before the page reads it; escaped, so the script itself is plain ASCII.
    const files = JSON.stringify(cases.map((item) => item.filename)).replace(
      /[^\x20-\x7e]/g,
      (character) => `\\u${character.charCodeAt(0).toString(16).padStart(4, '0')}`,
    )
    const init = `window.__QEL_HARNESS_SETUP__ = (fake) => {
      ${files}.forEach((filename, index) => fake.addAttachment('case-files', {
        messageId: 'case-files-f1', id: 'x' + index, filename, contentType: 'image/png',
        bytes: new Blob(['MZ'], { type: 'application/octet-stream' }),
      }))
    }`
    const { page } = await openPage(suite.browser, harnessUrl(suite.server.origin, 'support-attachments'), { init })
    page.setDefaultTimeout(10_000)
    await page.locator('.support-attachments[aria-busy="false"]').waitFor()
    const chips = page.locator('button.support-attachment')
    const names = await chips.evaluateAll((nodes) =>
      nodes.map((node) => [node.textContent, node.getAttribute('title')]),
    )
    const added = names.slice(4)
    expect(added).toEqual(cases.map((item) => [item.shown, item.shown]))
    expect(
      await chips
        .nth(4 + hidden.length)
        .locator('svg.lucide-image')
        .count(),
    ).toBe(1)

    const panel = page.getByRole('region', { name: 'Attachment preview' })
    for (const [index, { shown }] of cases.entries()) {
      await chips.nth(4 + index).click()
      const download = panel.getByRole('link', { name: 'Download attachment' })
      await download.waitFor()
      const header = panel.locator('.support-panel-header strong')
      expect([await header.textContent(), await header.getAttribute('title')]).toEqual([shown, shown])
      expect(await download.getAttribute('download')).toBe(shown)
      await panel.getByText('Download this attachment to view it.').waitFor()
    }
  })
})
