import { describe, expect, it } from 'vitest'
import {
  buildCommand,
  commandProblem,
  destinationOptions,
  draftProblem,
  hasMedia,
  isArchived,
  makeSlug,
  missingForPublishing,
  newDraft,
  normaliseDraft,
  slugPattern,
  slugify,
} from './draft'
import type { Article, ArticleDraft, Block } from './records'

const key = '0123abcd-ef45-4678-9abc-def012345678'
const suffix = '0123abcdef45'

function draft(fields: Partial<ArticleDraft> = {}): ArticleDraft {
  return {
    title: 'Title',
    summary: 'Summary',
    author: 'Author',
    category: '',
    products: ['qel'],
    tags: [],
    body: [],
    ...fields,
  }
}

const paragraph = (text: string, spans = 0): Block => ({
  type: 'paragraph',
  text,
  ...(spans > 0
    ? { format: { spans: Array.from({ length: spans }, (_, i) => ({ from: i, to: i + 1, marks: ['bold' as const] })) } }
    : {}),
})
const heading = (text: string): Block => ({ type: 'heading', text })
const image = (alt = 'An image'): Block => ({ type: 'image', mediaId: 'm1', alt })
const video: Block = { type: 'video', mediaId: 'v1', caption: '' }

describe('slugify', () => {
  it.each([
    ['Crème brûlée: 10 tips', 'creme-brulee-10-tips'],
    ['Straße', 'stra-e'],
    ['\uFB01nance', 'finance'],
    ['\u2460 step', '1-step'],
    ['日本語のタイトル', ''],
    ['  --Hello,   World!--  ', 'hello-world'],
    ['ÅNGSTRÖM', 'angstrom'],
    ['a\u0301b', 'ab'],
  ])('%j gives %j', (text, slug) => {
    expect(slugify(text)).toBe(slug)
  })

  it('keeps 100 characters and drops a hyphen left at the cut', () => {
    const text = 'a'.repeat(99) + ' b'
    expect(slugify(text)).toBe('a'.repeat(99))
    expect(slugify('x'.repeat(150))).toHaveLength(100)
  })
})

describe('makeSlug', () => {
  it.each([
    ['Crème brûlée: 10 tips', `creme-brulee-10-tips-${suffix}`],
    ['日本語', `article-${suffix}`],
    ['!!!', `article-${suffix}`],
    ['', `article-${suffix}`],
  ])('%j gives %j', (title, slug) => {
    expect(makeSlug(title, key)).toBe(slug)
  })

  it('cuts the title part at 87 characters, inside a word if need be', () => {
    const slug = makeSlug('w'.repeat(120), key)
    expect(slug).toBe(`${'w'.repeat(87)}-${suffix}`)
    expect(slug).toHaveLength(100)
  })

  it('drops a hyphen left at the 87th character, giving 99 characters', () => {
    const slug = makeSlug(`${'w'.repeat(86)} more words`, key)
    expect(slug).toBe(`${'w'.repeat(86)}-${suffix}`)
    expect(slug).toHaveLength(99)
  })

  it.each(['A title', 'Ünïcödé & ligatures \uFB02', '—', 'x'.repeat(300), 'trailing -'])(
    'always matches the slug rule: %j',
    (title) => {
      const slug = makeSlug(title, crypto.randomUUID())
      expect(slug).toMatch(slugPattern)
      expect(slug.length).toBeLessThanOrEqual(100)
    },
  )
})

describe('newDraft and destinations', () => {
  it.each([
    ['qel', false, ['qel']],
    ['zelvo', false, ['zelvo']],
    ['zelvo', true, ['zelvo', 'qel']],
    ['pendrel', true, ['pendrel']],
    ['qel', true, ['qel']],
  ])('product %s with includeGroup %s targets %j', (product, includeGroup, products) => {
    expect(newDraft(product, includeGroup)).toEqual({
      title: '',
      summary: '',
      author: '',
      category: '',
      products,
      tags: [],
      body: [],
    })
  })

  it('offers Qel and ZELVO, and only Pendrel Works in its own workspace', () => {
    expect(destinationOptions('group').map((option) => option.label)).toEqual(['Qel', 'ZELVO'])
    expect(destinationOptions('zelvo').map((option) => option.id)).toEqual(['qel', 'zelvo'])
    expect(destinationOptions('pendrel')).toEqual([{ id: 'pendrel', label: 'Pendrel Works' }])
  })
})

describe('hasMedia', () => {
  it.each<[string, Partial<ArticleDraft>, boolean]>([
    ['text only', { body: [paragraph('x'), heading('y')] }, false],
    ['a cover', { cover: { mediaId: 'c', alt: 'a' } }, true],
    ['a share image', { shareImage: { url: 'x' } }, true],
    ['an inline image', { body: [paragraph('x'), image()] }, true],
    ['a video', { body: [video] }, true],
  ])('%s: %s', (_, fields, expected) => {
    expect(hasMedia(draft(fields))).toBe(expected)
  })
})

describe('normaliseDraft', () => {
  it('trims tags and SEO texts, dropping blank ones, and leaves the rest as it is', () => {
    const body: Block[] = [paragraph('  spaced  ')]
    const given = draft({
      title: '  Title  ',
      summary: ' s ',
      tags: [' one', '', '  ', 'two ', ' three four '],
      seoTitle: '  Search title ',
      seoDescription: '   ',
      body,
    })
    const normalised = normaliseDraft(given)
    expect(normalised).toEqual({
      ...given,
      tags: ['one', 'two', 'three four'],
      seoTitle: 'Search title',
      seoDescription: undefined,
    })
    expect('seoDescription' in normalised).toBe(false)
    expect(normalised.title).toBe('  Title  ')
    expect(normalised.body).toEqual(body)
    // The editor's draft stays as typed.
    expect(given.tags).toHaveLength(5)
  })
})

describe('draftProblem', () => {
  const cases: [string, Partial<ArticleDraft>, string | undefined][] = [
    ['a plain draft', {}, undefined],
    ['a blank title', { title: '   ' }, 'Enter an article title in Article settings.'],
    ['no destination', { products: [] }, 'Select at least one destination.'],
    ['a banner without alt text', { cover: { mediaId: 'c', alt: ' ' } }, 'Enter alternative text for the banner.'],
    [
      'an inline image without alt text',
      { body: [paragraph('x'), image('  ')] },
      'Enter alternative text for each inline image.',
    ],
    ['exactly 80 blocks', { body: Array.from({ length: 80 }, () => paragraph('x')) }, undefined],
    [
      '81 image blocks',
      { body: Array.from({ length: 81 }, () => image()) },
      'Keep the article body within 80 blocks and 40,000 characters.',
    ],
    ['exactly 40,000 characters', { body: Array.from({ length: 8 }, () => paragraph('x'.repeat(5000))) }, undefined],
    [
      '40,001 characters',
      { body: [...Array.from({ length: 8 }, () => paragraph('x'.repeat(5000))), heading('y')] },
      'Keep the article body within 80 blocks and 40,000 characters.',
    ],
    ['a heading of 150', { body: [heading('h'.repeat(150))] }, undefined],
    [
      'a heading of 151',
      { body: [heading('h'.repeat(151))] },
      'Keep headings within 150 characters and paragraphs within 5,000 characters.',
    ],
    [
      'a paragraph of 5,001',
      { body: [paragraph('p'.repeat(5001))] },
      'Keep headings within 150 characters and paragraphs within 5,000 characters.',
    ],
    ['a line break counts as one', { body: [heading(`${'h'.repeat(149)}\n`)] }, undefined],
    ['512 spans', { body: [paragraph('x'.repeat(600), 512)] }, undefined],
    ['513 spans', { body: [paragraph('x'.repeat(600), 513)] }, 'Simplify formatting in the longest paragraph.'],
    ['13 tag pieces, one blank', { tags: [...Array.from({ length: 12 }, (_, i) => ` t${i} `), ' '] }, undefined],
    ['13 tags', { tags: Array.from({ length: 13 }, (_, i) => `t${i}`) }, 'Use up to 12 tags with 36 characters each.'],
    ['a tag of 36 with spaces around', { tags: [`  ${'t'.repeat(36)}  `] }, undefined],
    ['one tag of 37', { tags: ['t'.repeat(37)] }, 'Use up to 12 tags with 36 characters each.'],
    [
      'a blank title before a bad banner',
      { title: '', cover: { mediaId: 'c', alt: '' } },
      'Enter an article title in Article settings.',
    ],
  ]
  it.each(cases)('%s', (_, fields, message) => {
    expect(draftProblem(draft(fields))).toBe(message)
  })

  it('counts UTF-16 code units', () => {
    // 75 astral characters are 150 code units.
    expect(draftProblem(draft({ body: [heading('😀'.repeat(75))] }))).toBeUndefined()
    expect(draftProblem(draft({ body: [heading('😀'.repeat(75) + 'x')] }))).toBe(
      'Keep headings within 150 characters and paragraphs within 5,000 characters.',
    )
  })
})

describe('missingForPublishing', () => {
  it.each<[string, Partial<ArticleDraft>, boolean]>([
    ['summary, author and a paragraph', { body: [paragraph('Text')] }, false],
    ['only an image', { body: [image()] }, false],
    ['only a video', { body: [video] }, false],
    ['one empty paragraph', { body: [paragraph('')] }, true],
    ['a blank heading', { body: [heading('  \n ')] }, true],
    ['no body', { body: [] }, true],
    ['a blank summary', { summary: ' ', body: [paragraph('x')] }, true],
    ['a blank author', { author: '', body: [paragraph('x')] }, true],
  ])('%s: %s', (_, fields, missing) => {
    expect(missingForPublishing(draft(fields))).toBe(missing)
  })
})

describe('commandProblem', () => {
  const slug = `good-slug-${suffix}`
  const cases: [string, Parameters<typeof commandProblem>, string | undefined][] = [
    ['a good save', ['save', slug, draft(), 'group'], undefined],
    ['a slug of 101', ['save', 'a'.repeat(101), draft(), 'group'], 'Reopen the article and try again.'],
    ['a slug of 100', ['save', 'a'.repeat(100), draft(), 'group'], undefined],
    ['an upper-case slug', ['archive', 'Bad-slug', draft(), 'group'], 'Reopen the article and try again.'],
    ['a leading hyphen', ['unpublish', '-slug', draft(), 'group'], 'Reopen the article and try again.'],
    ['a double hyphen', ['publish', 'a--b', draft(), 'group'], 'Reopen the article and try again.'],
    [
      'a bad slug before a blank title',
      ['save', 'a--b', draft({ title: '' }), 'group'],
      'Reopen the article and try again.',
    ],
    ['group ignores the destinations', ['archive', slug, draft({ products: ['pendrel'] }), 'group'], undefined],
    [
      'ZELVO without zelvo on archive',
      ['archive', slug, draft({ products: ['qel'] }), 'zelvo'],
      'Include ZELVO in the article destinations.',
    ],
    [
      'ZELVO without zelvo on unpublish',
      ['unpublish', slug, draft({ products: ['qel'] }), 'zelvo'],
      'Include ZELVO in the article destinations.',
    ],
    [
      'Pendrel without pendrel',
      ['save', slug, draft({ products: [] }), 'pendrel'],
      'Include Pendrel Works in the article destinations.',
    ],
    [
      'publish skips the save checks',
      ['publish', slug, draft({ tags: Array(20).fill('t'), body: [paragraph('x')] }), 'group'],
      undefined,
    ],
    [
      'publish needs a body',
      ['publish', slug, draft({ body: [paragraph('')] }), 'zelvo'],
      'Include ZELVO in the article destinations.',
    ],
    [
      'publish in ZELVO needs a body',
      ['publish', slug, draft({ products: ['zelvo'] }), 'zelvo'],
      'Add a summary, author and article body before publishing.',
    ],
    ['archive needs no summary', ['archive', slug, draft({ summary: '' }), 'group'], undefined],
    [
      'save runs the draft checks',
      ['save', slug, draft({ title: ' ' }), 'group'],
      'Enter an article title in Article settings.',
    ],
  ]
  it.each(cases)('%s', (_, args, message) => {
    expect(commandProblem(...args)).toBe(message)
  })
})

describe('buildCommand', () => {
  const saved: Article = { slug: 's', revision: 7, draft: draft() }
  it.each<[string, Parameters<typeof buildCommand>, unknown]>([
    [
      'a new article saves on revision 0',
      ['save', undefined, draft({ tags: [' a '] })],
      { expectedRevision: 0, command: { action: 'save', article: draft({ tags: ['a'] }) } },
    ],
    [
      'a saved one on its revision',
      ['save', saved, draft()],
      { expectedRevision: 7, command: { action: 'save', article: draft() } },
    ],
    [
      'publish carries no article',
      ['publish', saved, draft()],
      { expectedRevision: 7, command: { action: 'publish' } },
    ],
    ['archive', ['archive', saved, draft()], { expectedRevision: 7, command: { action: 'archive' } }],
  ])('%s', (_, args, expected) => {
    expect(buildCommand(...args)).toEqual(expected)
  })

  it('writes its keys in the fixed order', () => {
    expect(Object.keys(buildCommand('save', saved, draft()))).toEqual(['expectedRevision', 'command'])
  })
})

describe('isArchived', () => {
  it.each<[unknown, boolean]>([
    [undefined, false],
    [false, false],
    [null, false],
    [{}, true],
    [true, true],
    [{ archivedAt: 'x' }, true],
  ])('archived %j: %s', (archived, expected) => {
    const article: Article = { slug: 's', revision: 1, draft: draft() }
    if (archived !== undefined) article.archived = archived
    expect(isArchived(article)).toBe(expected)
  })
})
