import fc from 'fast-check'
import { describe, expect, it } from 'vitest'
import { makeSlug, maxSlugLength, slugPattern } from './draft'

// Titles of any script, with the marks, spaces and symbols people paste into them.
const title = fc.oneof(
  fc.string({ maxLength: 140 }),
  fc.string({ unit: 'grapheme', maxLength: 140 }),
  fc.string({ unit: fc.constantFrom('a', 'É', 'ß', 'ﬁ', '-', ' ', '—', '9', '́', '中'), maxLength: 140 }),
)
const editorKey = fc.uuid({ version: 4 })

describe('makeSlug', () => {
  it('gives a slug of allowed characters within the cut, the same for the same title and key', () => {
    fc.assert(
      fc.property(title, editorKey, (text, key) => {
        const slug = makeSlug(text, key)
        expect(slug.length).toBeLessThanOrEqual(maxSlugLength)
        expect(slug).toMatch(slugPattern)
        expect(slug.endsWith(`-${key.replace(/-/g, '').slice(0, 12)}`)).toBe(true)
        expect(makeSlug(text, key)).toBe(slug)
      }),
      { numRuns: 1000 },
    )
  })

  it('keeps a title part of at most 87 characters that never ends in a hyphen', () => {
    fc.assert(
      fc.property(title, editorKey, (text, key) => {
        const base = makeSlug(text, key).slice(0, -13)
        expect(base.length).toBeGreaterThan(0)
        expect(base.length).toBeLessThanOrEqual(87)
        expect(base.endsWith('-')).toBe(false)
      }),
      { numRuns: 1000 },
    )
  })
})
