import { describe, expect, it } from 'vitest'
import { AnswerShapeError } from '../frame/records'
import { readArticleAnswer, readHistoryAnswer, readMediaAnswer } from './answers'
import { readArticleListAnswer } from './records'

const draft = {
  title: 'T',
  summary: '',
  author: '',
  category: '',
  products: ['qel'],
  tags: [],
  body: [{ type: 'paragraph', text: 'a' }],
}
const article = { slug: 'a-1', revision: 2, draft }

describe('readArticleAnswer', () => {
  it('keeps the blocks that are records, malformed ones too, and carries keys it does not read', () => {
    const read = readArticleAnswer({
      ...article,
      archived: { at: 'x' },
      draft: { ...draft, body: [null, 'text', { type: 'paragraph' }, { type: 'table' }], shareImage: { id: 's' } },
    })
    expect(read.draft.body).toEqual([{ type: 'paragraph' }, { type: 'table' }])
    expect(read.draft.shareImage).toEqual({ id: 's' })
    expect(read.archived).toEqual({ at: 'x' })
  })

  const nulls: [string, (value: Record<string, unknown>) => object][] = [
    ['published', (value) => value],
    ['archived', (value) => value],
    ...(['cover', 'shareImage', 'seoTitle', 'seoDescription'] as const).map(
      (key): [string, (value: Record<string, unknown>) => object] => [key, (value) => value.draft as object],
    ),
  ]
  it.each(nulls)('reads %s of null as absent', (key, holder) => {
    const value: Record<string, unknown> = { ...article, draft: { ...draft } }
    ;(holder(value) as Record<string, unknown>)[key] = null
    const read = readArticleAnswer(value) as unknown as Record<string, unknown>
    expect(Object.hasOwn(holder(read), key)).toBe(false)
  })

  it('reads null keys inside the published record, a cover and the blocks as absent', () => {
    const read = readArticleAnswer({
      ...article,
      published: { publishedAt: null },
      draft: {
        ...draft,
        cover: { mediaId: 'c', alt: 'Cover', caption: null },
        body: [
          { type: 'paragraph', text: 'a', format: null },
          { type: 'heading', text: 'b', format: { indent: null, spans: null } },
          { type: 'image', mediaId: 'm', alt: 'A', caption: null },
          { type: 'table', rows: null },
        ],
      },
    })
    expect(read.published).toEqual({})
    expect(read.draft.cover).toEqual({ mediaId: 'c', alt: 'Cover' })
    expect(read.draft.body).toEqual([
      { type: 'paragraph', text: 'a' },
      { type: 'heading', text: 'b', format: {} },
      { type: 'image', mediaId: 'm', alt: 'A' },
      // A kind the console does not show goes back as it came.
      { type: 'table', rows: null },
    ])
  })

  it.each<[string, unknown]>([
    ['null', null],
    ['no draft', { slug: 'a-1', revision: 2 }],
    ['a revision as text', { ...article, revision: '2' }],
    ['a body that is not a list', { ...article, draft: { ...draft, body: null } }],
    ['a destination that is not text', { ...article, draft: { ...draft, products: ['qel', 3] } }],
    ['a cover without alternative text', { ...article, draft: { ...draft, cover: { mediaId: 'c' } } }],
    ['a publication time that is a number', { ...article, published: { publishedAt: 5 } }],
  ])('refuses an article with %s', (_name, value) => {
    expect(() => readArticleAnswer(value)).toThrow(AnswerShapeError)
  })
})

describe('the other article answers', () => {
  it('leave out list rows and history events that do not read, and count them', () => {
    const row = { slug: 'a', title: 'A', category: '', author: '', status: 'draft', revision: 1 }
    expect(readArticleListAnswer({ articles: [null, { ...row, title: null }, row], next: 'c' })).toEqual({
      articles: [row],
      next: 'c',
      unread: 2,
    })
    const event = { action: 'save', articleRevision: 1, at: '2026-03-01T08:00:00.000Z' }
    expect(readHistoryAnswer({ events: [{ ...event, at: 1 }, event] })).toEqual({ events: [event], unread: 1 })
  })

  it('read null as absent: the last page of the list, a row without times, a history not limited', () => {
    const row = { slug: 'a', title: 'A', category: '', author: '', status: 'draft', revision: 1 }
    expect(readArticleListAnswer({ articles: [{ ...row, updatedAt: null, publishedAt: null }], next: null })).toEqual({
      articles: [row],
      unread: 0,
    })
    expect(readHistoryAnswer({ events: [], limited: null })).toEqual({ events: [], unread: 0 })
  })

  it.each<[string, () => unknown]>([
    ['a list with a cursor that is a number', () => readArticleListAnswer({ articles: [], next: 2 })],
    ['a history without events', () => readHistoryAnswer({ limited: true })],
    ['an upload without a media id', () => readMediaAnswer({ id: 'm' })],
  ])('refuse %s', (_name, read) => {
    expect(read).toThrow(AnswerShapeError)
  })
})
