// The shipped build: exactly the four files the host embeds, and no trace of test code.
import { readdir, readFile } from 'node:fs/promises'
import { join, relative } from 'node:path'
import { describe, expect, it } from 'vitest'
import { fakeServiceMarker } from '../test/fake-service/marker'
import { harnessMarker } from '../test/harness/marker'
import { harnessDir, previewDir } from './serve'

async function filesUnder(dir: string): Promise<string[]> {
  const entries = await readdir(dir, { recursive: true, withFileTypes: true })
  return entries
    .filter((entry) => entry.isFile())
    .map((entry) => relative(dir, join(entry.parentPath, entry.name)))
    .sort()
}

// Strings that live only in test code: the markers, and the globals of the harness, the fake bridge
// and the benchmark's baselines.
const testOnly = [
  fakeServiceMarker,
  harnessMarker,
  '__QEL_HARNESS__',
  '__QEL_HARNESS_SETUP__',
  '__QEL_FAKE_BRIDGE__',
  '__QEL_BENCH__',
]

async function tracesIn(dir: string): Promise<string[]> {
  const found: string[] = []
  for (const file of await filesUnder(dir)) {
    const text = (await readFile(join(dir, file))).toString('latin1')
    for (const marker of testOnly) if (text.includes(marker)) found.push(`${file}: ${marker}`)
  }
  return found
}

describe('the shipped build', () => {
  it('holds the page, one script, one style sheet and the icon, and nothing else', async () => {
    const files = await filesUnder(previewDir)
    expect(files).toHaveLength(4)
    expect(files[0]).toMatch(/^assets\/icon-[\w-]+\.png$/)
    expect(files[1]).toMatch(/^assets\/index-[\w-]+\.js$/)
    expect(files[2]).toMatch(/^assets\/style-[\w-]+\.css$/)
    expect(files[3]).toBe('index.html')
  })

  it('holds no trace of the fake service, the harness or the fake bridge', async () => {
    expect(await tracesIn(previewDir)).toEqual([])
  })

  it('finds those traces where they belong, in the harness build', async () => {
    const found = await tracesIn(harnessDir)
    expect(found.some((line) => line.endsWith(fakeServiceMarker))).toBe(true)
    expect(found.some((line) => line.endsWith(harnessMarker))).toBe(true)
    expect(found.some((line) => line.endsWith('__QEL_BENCH__'))).toBe(true)
  })

  it('has an entry page without inline script or style', async () => {
    const html = await readFile(join(previewDir, 'index.html'), 'utf8')
    expect(html).not.toMatch(/<script(?![^>]*\bsrc=)[^>]*>/i)
    expect(html).not.toMatch(/<style[\s>]/i)
    expect(html).not.toMatch(/\sstyle=/i)
    expect(html).toMatch(/<script type="module" crossorigin src="\.\/assets\/index-[\w-]+\.js"><\/script>/)
  })
})
