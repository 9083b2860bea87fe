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
  it('leave out list rows and history events that do not read', () => {
    const row = { slug: 'a', title: 'A', category: '', author: '', status: 'draft', revision: 1 }
    expect(readArticleListAnswer({ articles: [null, { ...row, title: null }, row], next: 'c' })).toEqual({
      articles: [row],
      next: 'c',
    })
    const event = { action: 'save', articleRevision: 1, at: '2026-03-01T08:00:00.000Z' }
    expect(readHistoryAnswer({ events: [{ ...event, at: 1 }, event] })).toEqual({ events: [event] })
  })

  it.each<[string, () => unknown]>([
    ['a list with a cursor that is a number', () => readArticleListAnswer({ articles: [], next: 2 })],
    ['a history without events', () => readHistoryAnswer({ limited: true })],
    ['an upload without a media id', () => readMediaAnswer({ id: 'm' })],
  ])('refuse %s', (_name, read) => {
    expect(read).toThrow(AnswerShapeError)
  })
})
