/// <reference lib="dom" />
// Debian's Chromium driven through playwright-core: no browser is ever downloaded. Every page
// opened here fails its test on a console error, an uncaught error or a policy violation.
import { chromium, type Browser, type BrowserContext, type Page } from 'playwright-core'
import { afterAll, beforeAll, onTestFinished } from 'vitest'
import { installBridge, type FakeBridge, type FakeBridgeOptions } from './bridge'
import { startServer, type StaticServer } from './serve'

export const chromiumPath = '/usr/bin/chromium'

export const chromiumArgs = [
  '--disable-gpu',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
]

/** A headless Chromium with a fresh temporary profile (user data dir) of its own. */
export function launchBrowser(): Promise<Browser> {
  return chromium.launch({ executablePath: chromiumPath, headless: true, args: chromiumArgs })
}

export interface BrowserSuite {
  readonly server: StaticServer
  readonly browser: Browser
}

/** The file's server and browser: started before its first test, closed after its last. */
export function useBrowserSuite(): BrowserSuite {
  let server: StaticServer
  let browser: Browser

  beforeAll(async () => {
    server = await startServer()
    browser = await launchBrowser()
  })

  afterAll(async () => {
    await browser?.close()
    await server?.close()
  })

  return {
    get server() {
      return server
    },
    get browser() {
      return browser
    },
  }
}

export interface OpenOptions {
  /** Defaults to the main window's first-run size. */
  viewport?: { width: number; height: number }
  colorScheme?: 'light' | 'dark'
  reducedMotion?: 'reduce' | 'no-preference'
  /** Inject the fake page bridge, optionally with settings. */
  bridge?: boolean | FakeBridgeOptions
  /** A script to run in the page before its own (e.g. to set window.__QEL_HARNESS_SETUP__). */
  init?: string | { content: string }
  /** The test checks `problems` itself instead of failing on any. */
  allowProblems?: boolean
}

export interface OpenedPage {
  page: Page
  context: BrowserContext
  /** Console errors, uncaught errors and policy violations seen so far. */
  problems: string[]
  /** Present when the fake bridge was asked for. */
  bridge: FakeBridge | undefined
  /** The response of the page's own document. */
  status: number | undefined
  policy: string | undefined
}

interface Violation {
  directive: string
  blocked: string
  source: string
  sample: string
}

/**
 * Opens the URL in a context of its own (its own storage). The context is closed when the test
 * ends, and the test fails when the page reported any problem, unless `allowProblems` is set.
 */
export async function openPage(browser: Browser, url: string, options: OpenOptions = {}): Promise<OpenedPage> {
  const context = await browser.newContext({
    viewport: options.viewport ?? { width: 1280, height: 850 },
    colorScheme: options.colorScheme ?? 'light',
    reducedMotion: options.reducedMotion ?? 'no-preference',
  })
  const problems: string[] = []
  onTestFinished(async () => {
    await context.close()
  })
  if (!options.allowProblems) {
    onTestFinished(() => {
      if (problems.length > 0) throw new Error(`The page reported problems:\n${problems.join('\n')}`)
    })
  }

  const page = await context.newPage()
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console error: ${message.text()} (${message.location().url})`)
  })
  page.on('pageerror', (error) => problems.push(`uncaught: ${error.message}`))
  page.on('crash', () => problems.push('the page crashed'))
  await page.exposeBinding('__qelReportViolation', (_source, violation: Violation) => {
    problems.push(
      `policy violation: ${violation.directive} blocked ${violation.blocked || '(inline)'} in ${violation.source} ${violation.sample}`.trim(),
    )
  })
  await page.addInitScript(() => {
    document.addEventListener(
      'securitypolicyviolation',
      (event) => {
        const report = (window as unknown as { __qelReportViolation: (violation: Violation) => Promise<void> })
          .__qelReportViolation
        void report({
          directive: event.violatedDirective,
          blocked: event.blockedURI,
          source: event.sourceFile,
          sample: event.sample,
        })
      },
      true,
    )
  })
  const bridge = options.bridge ? await installBridge(page, options.bridge === true ? {} : options.bridge) : undefined
  if (options.init)
    await page.addInitScript(typeof options.init === 'string' ? { content: options.init } : options.init)

  const response = await page.goto(url, { waitUntil: 'load' })
  return {
    page,
    context,
    problems,
    bridge,
    status: response?.status(),
    policy: (await response?.allHeaders())?.['content-security-policy'],
  }
}

/** Whether an image element can still load the URL (a revoked object URL cannot). */
export function loads(page: Page, url: string): Promise<boolean> {
  return page.evaluate(
    (address) =>
      new Promise<boolean>((done) => {
        const probe = new Image()
        probe.onload = () => done(true)
        probe.onerror = () => done(false)
        probe.src = address
      }),
    url,
  )
}
