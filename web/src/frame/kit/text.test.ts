import { describe, expect, it } from 'vitest'
import { displayFileName } from './text'

const codePoints = (first: number, last: number) =>
  Array.from({ length: last - first + 1 }, (_, offset) => first + offset)

const hex = (codePoint: number) => `U+${codePoint.toString(16).toUpperCase().padStart(4, '0')}`

describe('displayFileName', () => {
  // Each range is walked whole, so a character left out of a hand-written list would show here.
  const hidden: [string, number[]][] = [
    ['Cc C0 controls', codePoints(0x0000, 0x001f)],
    ['Cc delete and C1 controls', codePoints(0x007f, 0x009f)],
    ['Cf soft hyphen', [0x00ad]],
    ['Cf arabic letter mark', [0x061c]],
    ['Cf mongolian vowel separator', [0x180e]],
    ['Cf zero width characters and marks', codePoints(0x200b, 0x200f)],
    ['Cf embeddings and overrides', codePoints(0x202a, 0x202e)],
    ['Cf word joiner and invisible operators', codePoints(0x2060, 0x2064)],
    ['Cf isolates', codePoints(0x2066, 0x2069)],
    ['Cf deprecated format characters', codePoints(0x206a, 0x206f)],
    ['Cf zero width no-break space', [0xfeff]],
    ['Cf interlinear annotation', codePoints(0xfff9, 0xfffb)],
    ['Cf language tag', [0xe0001]],
    ['Cf tag characters', codePoints(0xe0020, 0xe007f)],
    ['Zl line separator', [0x2028]],
    ['Zp paragraph separator', [0x2029]],
  ]

  it.each(hidden)('removes %s wherever they stand in a name', (_, characters) => {
    for (const codePoint of characters) {
      const character = String.fromCodePoint(codePoint)
      const name = `${character}re${character}port${character}.pdf${character}`
      expect({ character: hex(codePoint), shown: displayFileName(name) }).toEqual({
        character: hex(codePoint),
        shown: 'report.pdf',
      })
    }
  })

  it('does not let a reversed extension disguise a program', () => {
    expect(displayFileName('invoice\u202Egnp.exe')).toBe('invoicegnp.exe')
  })

  it.each([
    ['an Arabic name', 'تقرير الربع.txt'],
    ['a Hebrew name', 'דוח שנתי.pdf'],
    ['a name with combining accents', 'Cafe\u0301 me\u0300nu\u0308.txt'],
    ['ideographs and an ideographic space', '年度報告\u3000最終版.png'],
    ['a Hangul name', '보고서.docx'],
    ['Devanagari with its vowel signs and virama', 'रिपोर्ट.pdf'],
    ['Thai with its tone marks', 'รายงาน.xlsx'],
    ['a symbol with a variation selector', 'star\u2606\uFE0F.png'],
    ['no-break and leading, trailing and doubled spaces', ' annual\u00A0report  2026 .pdf'],
    ['a letter outside the basic plane', '𝒜lpha.txt'],
  ])('keeps %s as it is', (_, name) => {
    expect(displayFileName(name)).toBe(name)
  })

  it.each([
    ['nothing', ''],
    ['only spaces', '   '],
    ['only controls and format characters', '\u0000\u202E\u200B\u00AD\u2066\uFEFF\u{E0001}\u{E0041}\u009F'],
    ['only separators between spaces', ' \u2028 \u2029 '],
    ['no name', null],
    ['an absent name', undefined],
  ])('reads "attachment" for a name of %s', (_, name) => {
    expect(displayFileName(name)).toBe('attachment')
  })
})
