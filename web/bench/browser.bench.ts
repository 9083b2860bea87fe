/// <reference lib="dom" />
// make bench-web: the browser rows of the speed table, in headless Chromium under the production
// policy. Each figure is measured beside its baseline in the same page and run, the two taking
// turns, and the medians are compared. It prints figures only: no time fails anything.
import os from 'node:os'
import type { Page } from 'playwright-core'
import { describe, it } from 'vitest'
import { harnessUrl } from '../e2e/harness'
import { openPage, useBrowserSuite } from '../e2e/browser'
import { median, percentile, table, type Row } from './measure'
import { largeWorkspaceFile } from './workspaceFile'

const rounds = Number(process.env.BENCH_ROUNDS ?? 9)
const keysPerRound = 20
const articleBlocks = 80
const slug = 'bench-long-article'

const suite = useBrowserSuite()
const rows: Row[] = []

/** In the page: helpers that wait for the DOM and for the frame after it. */
const pageHelpers = `
  window.__benchFrame = () => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)))
  window.__benchAppear = (test) => new Promise((done) => {
    if (test()) return done()
    const observer = new MutationObserver(() => {
      if (test()) {
        observer.disconnect()
        done()
      }
    })
    observer.observe(document, { subtree: true, childList: true, attributes: true, characterData: true })
  })
  // Every key's time from its keydown to the frame after it.
  window.__benchKeys = []
  document.addEventListener('keydown', (event) => {
    const start = event.timeStamp
    requestAnimationFrame(() => setTimeout(() => window.__benchKeys.push(performance.now() - start), 0))
  }, true)
`

interface BenchWindow {
  __benchFrame: () => Promise<void>
  __benchAppear: (test: () => unknown) => Promise<void>
  __benchKeys: number[]
  /** Set by the harness page's baselines module. */
  __QEL_BENCH__: {
    benchArticle(slug: string, count: number): { draft: { body: unknown[] } }
    mountBareEditor(host: HTMLElement, body: unknown[]): { element: HTMLElement; destroy(): void }
  }
  __benchBare?: { element: HTMLElement; destroy(): void }
}

/** Edit mode from the click on "Edit article" to the frame that shows the editable body. */
function enterEditMode(page: Page): Promise<number> {
  return page.evaluate(async () => {
    const w = window as unknown as BenchWindow
    const button = document.querySelector<HTMLButtonElement>('button[aria-label="Edit article"]')
    if (!button) throw new Error('no Edit article button')
    const start = performance.now()
    button.click()
    await w.__benchAppear(() => document.querySelector('[aria-label="Article body"][contenteditable="true"]'))
    await w.__benchFrame()
    return performance.now() - start
  })
}

async function leaveEditMode(page: Page): Promise<void> {
  await page.getByTitle('Exit editing').click()
  await page.getByRole('button', { name: 'Edit article' }).waitFor()
}

/** The bare editor with the same schema and document, from the call to the frame that shows it. */
function mountBare(page: Page, keep: boolean): Promise<number> {
  return page.evaluate(
    async ({ slug, blocks, keep }) => {
      const w = window as unknown as BenchWindow
      const body = w.__QEL_BENCH__.benchArticle(slug, blocks).draft.body
      const host = document.createElement('div')
      // Over the page, as wide as the article's paper, so it is laid out and painted as the body is.
      Object.assign(host.style, {
        position: 'fixed',
        inset: '0',
        overflow: 'auto',
        background: 'white',
        zIndex: '1000',
        maxWidth: '760px',
      })
      const start = performance.now()
      document.body.append(host)
      const editor = w.__QEL_BENCH__.mountBareEditor(host, body)
      await w.__benchAppear(() => editor.element.isConnected)
      await w.__benchFrame()
      const spent = performance.now() - start
      if (keep) {
        w.__benchBare = { element: editor.element, destroy: () => (editor.destroy(), host.remove()) }
      } else {
        editor.destroy()
        host.remove()
      }
      return spent
    },
    { slug, blocks: articleBlocks, keep },
  )
}

/** Types a round of keys at the end of the focused editor; returns each key's time. */
async function typeRound(page: Page): Promise<number[]> {
  await page.keyboard.press('Control+End')
  // Control and End are keys too: their figures settle before the round starts.
  await page.evaluate(async () => {
    const w = window as unknown as BenchWindow
    await w.__benchFrame()
    await w.__benchFrame()
    w.__benchKeys = []
  })
  for (let i = 0; i < keysPerRound; i++) {
    await page.keyboard.press(i % 6 === 5 ? 'Space' : 'KeyA')
    await page.waitForFunction((count) => (window as unknown as BenchWindow).__benchKeys.length >= count, i + 1)
  }
  return page.evaluate(() => (window as unknown as BenchWindow).__benchKeys)
}

describe('browser speed', () => {
  const openLongArticle = async () => {
    const opened = await openPage(
      suite.browser,
      harnessUrl(suite.server.origin, 'publishing-editor', { actor: 'publisher', article: slug }),
      {
        init: `window.__QEL_HARNESS_SETUP__ = (fake) => {
          fake.store.articles.set(${JSON.stringify(slug)}, window.__QEL_BENCH__.benchArticle(${JSON.stringify(slug)}, ${articleBlocks}))
        }
        ${pageHelpers}`,
      },
    )
    opened.page.on('dialog', (dialog) => void dialog.accept())
    opened.page.setDefaultTimeout(20_000)
    await opened.page.getByRole('button', { name: 'Edit article' }).waitFor()
    return opened
  }

  it('enters edit mode and types in a long article beside a bare tiptap editor', async () => {
    // The first entry of a page is the one the user waits for; each round opens a fresh page
    // and mounts the bare editor there too, the two taking turns at going first.
    const entry: number[] = []
    const bare: number[] = []
    for (let round = 0; round <= rounds; round++) {
      const { page, context } = await openLongArticle()
      let first: number
      let second: number
      if (round % 2 === 0) {
        first = await enterEditMode(page)
        second = await mountBare(page, false)
      } else {
        second = await mountBare(page, false)
        first = await enterEditMode(page)
      }
      // The first page warms the browser up; it is not counted.
      if (round > 0) {
        entry.push(first)
        bare.push(second)
      }
      await context.close()
    }

    const { page } = await openLongArticle()
    await enterEditMode(page)
    await leaveEditMode(page)
    const later: number[] = []
    for (let round = 0; round < 3; round++) {
      later.push(await enterEditMode(page))
      await leaveEditMode(page)
    }
    rows.push({
      measure: `entering edit mode, ${articleBlocks}-block article`,
      subject: median(entry),
      baseline: median(bare),
      baselineName: 'mounting a bare tiptap editor, same extensions and document',
      goal: 1.5,
      parts: [`a later entry in the same page ${median(later).toFixed(1)} ms`],
    })

    const typed: number[] = []
    const typedBare: number[] = []
    await enterEditMode(page)
    const body = page.getByRole('textbox', { name: 'Article body' })
    await mountBare(page, true)
    const bareBody = page.getByRole('textbox', { name: 'Bare editor' })
    for (let round = 0; round < Math.max(3, Math.ceil(rounds / 3)); round++) {
      for (const target of round % 2 === 0 ? ['bare', 'subject'] : ['subject', 'bare']) {
        if (target === 'bare') {
          await bareBody.focus()
          typedBare.push(...(await typeRound(page)))
        } else {
          // Under the bare editor's layer: focus by script, as a click would land on the layer.
          await body.focus()
          typed.push(...(await typeRound(page)))
        }
      }
    }
    rows.push({
      measure: 'typing in that article, p95 per key',
      subject: percentile(typed, 0.95),
      baseline: percentile(typedBare, 0.95),
      baselineName: 'the same keys in the bare editor',
      goal: 1.25,
    })
  })

  it('opens a 2 MiB workspace file beside JSON.parse of its text', async () => {
    const { text, records } = largeWorkspaceFile()
    const choice: number[] = []
    const readings: number[] = []
    const showings: number[] = []
    const parse: number[] = []
    for (let round = 0; round <= rounds; round++) {
      const { page, context } = await openPage(suite.browser, `${suite.server.origin}/index.html`, {
        init: pageHelpers,
      })
      page.setDefaultTimeout(20_000)
      await page.getByRole('heading', { level: 1, name: 'Operations overview' }).waitFor()
      await page
        .getByRole('navigation', { name: 'Management' })
        .getByRole('button', { name: /^Staff\b/ })
        .click()
      await page.locator('.ops-empty').getByText('No staff loaded').waitFor()
      await page.getByRole('button', { name: 'Local data', exact: true, expanded: false }).click()
      await page.evaluate((text) => ((window as unknown as { __benchText: string }).__benchText = text), text)
      const parseOnce = () =>
        page.evaluate(() => {
          const start = performance.now()
          JSON.parse((window as unknown as { __benchText: string }).__benchText)
          return performance.now() - start
        })

      const before = await parseOnce()
      // From the input's change to the question, and from "Load file" to the frame that shows the table.
      await page.evaluate((records) => {
        const w = window as unknown as BenchWindow & { __benchRun: Promise<[number, number]> }
        w.__benchRun = new Promise<[number, number]>((done) => {
          document.addEventListener(
            'change',
            async () => {
              const chosen = performance.now()
              await w.__benchAppear(() =>
                Array.from(document.querySelectorAll('button')).find((b) => b.textContent?.trim() === 'Load file'),
              )
              const asked = performance.now()
              if (!document.body.textContent?.includes(`${records} work records?`)) throw new Error('wrong question')
              const load = Array.from(document.querySelectorAll('button')).find(
                (b) => b.textContent?.trim() === 'Load file',
              )!
              const confirmed = performance.now()
              load.click()
              await w.__benchAppear(() => document.querySelector('table[aria-label="Staff"] tbody tr td'))
              await w.__benchFrame()
              done([asked - chosen, performance.now() - confirmed])
            },
            { capture: true, once: true },
          )
        })
      }, records)
      await page
        .locator('input[type="file"]')
        .setInputFiles({ name: 'group.json', mimeType: 'application/json', buffer: Buffer.from(text) })
      const [reading, showing] = await page.evaluate(
        () => (window as unknown as { __benchRun: Promise<[number, number]> }).__benchRun,
      )
      const after = await parseOnce()
      // The first page warms up; it is not counted.
      if (round > 0) {
        choice.push(reading + showing)
        readings.push(reading)
        showings.push(showing)
        parse.push(before, after)
      }
      await context.close()
    }
    rows.push({
      measure: '2 MiB workspace file, choice to table shown',
      subject: median(choice),
      baseline: median(parse),
      baselineName: 'JSON.parse of the same text in the same page',
      goal: 4,
      parts: [
        `reading and checking to the question ${median(readings).toFixed(1)} ms`,
        `"Load file" to the table shown ${median(showings).toFixed(1)} ms`,
      ],
    })
  })

  it('prints the table', () => {
    const load = os.loadavg().map((value) => value.toFixed(1))
    console.log(
      `\nBrowser speed, headless Chromium, ${rounds} rounds (load average ${load.join(' ')} on ${os.cpus().length} CPUs)\n` +
        table(rows),
    )
  })
})
