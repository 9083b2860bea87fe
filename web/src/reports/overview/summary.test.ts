import { describe, expect, it } from 'vitest'
import type { ScopedActor } from '../../frame/records'
import type { ArticleSummary } from '../../publishing/records'
import type { InboxEntry } from '../../support/records'
import { number, recordOf } from '../../frame/records'
import { cardValue, listOf, summaryCards, type ReadState } from './summary'

const loaded = <T>(list: T[]): ReadState<T> => ({ list, error: undefined, loading: false })
const loading: ReadState<never> = { list: undefined, error: undefined, loading: true }
const failed: ReadState<never> = { list: undefined, error: 'The connection did not complete.', loading: false }
const noList: ReadState<never> = { list: undefined, error: undefined, loading: false }

const entry = (category: string, status: string, source = 'website'): InboxEntry => ({
  messageId: `${category}-${status}-${source}`,
  subject: 's',
  category,
  status,
  text: '',
  source,
  from: 'a@example.com',
  attachmentCount: 0,
  receivedAt: '2025-03-01T10:00:00.000Z',
})

const article = (status: string): ArticleSummary => ({
  slug: status,
  title: status,
  category: '',
  author: '',
  status,
  revision: 1,
})

const actor = (scope: Partial<ScopedActor>): ScopedActor => ({ uid: 'u', ...scope })

describe('summaryCards', () => {
  it.each([
    [{ inbox: 'support' }, ['Open inquiries']],
    [{ inbox: 'privacy' }, ['Unresolved privacy inquiries', 'Deletion requests awaiting review']],
    [
      { inbox: 'administrator' },
      ['Open inquiries', 'Unresolved privacy inquiries', 'Deletion requests awaiting review'],
    ],
    [{ editorial: 'editor' }, ['Editorial drafts', 'Published articles']],
    [
      { editorial: 'publisher', inbox: 'administrator' },
      [
        'Open inquiries',
        'Editorial drafts',
        'Published articles',
        'Unresolved privacy inquiries',
        'Deletion requests awaiting review',
      ],
    ],
    [{ manager: true }, []],
  ] as [Partial<ScopedActor>, string[]][])('%j sees %j', (scope, labels) => {
    const cards = summaryCards(actor(scope), 'group', loaded([]), loaded([]))
    expect(cards.map((card) => card.label)).toEqual(labels)
  })

  it('counts each card from its own rule', () => {
    const entries = [
      entry('qel_contact', 'open'),
      entry('qel_contact', 'open'),
      entry('qel_contact', 'in_progress'),
      entry('zelvo_privacy', 'open'),
      entry('zelvo_privacy', 'in_progress', 'verified_deletion'),
      entry('zelvo_privacy', 'resolved', 'verified_deletion'),
    ]
    const articles = [article('draft'), article('draft'), article('published'), article('archived')]
    const cards = summaryCards(
      actor({ editorial: 'publisher', inbox: 'administrator' }),
      'group',
      loaded(articles),
      loaded(entries),
    )
    expect(Object.fromEntries(cards.map((card) => [card.label, card.value]))).toEqual({
      'Open inquiries': 2,
      'Editorial drafts': 2,
      'Published articles': 1,
      'Unresolved privacy inquiries': 2,
      'Deletion requests awaiting review': 1,
    })
  })

  it('leads every card to its page and intent', () => {
    const cards = summaryCards(actor({ editorial: 'editor', inbox: 'administrator' }), 'group', loaded([]), loaded([]))
    expect(cards.map((card) => [card.label, card.target.page, card.target.intent])).toEqual([
      ['Open inquiries', 'support', 'open'],
      ['Editorial drafts', 'publishing', 'draft'],
      ['Published articles', 'publishing', 'published'],
      ['Unresolved privacy inquiries', 'support', 'privacy'],
      ['Deletion requests awaiting review', 'support', 'deletion'],
    ])
  })

  it('shows no privacy cards where the role cannot see the privacy inbox', () => {
    const cards = summaryCards(actor({ inbox: 'administrator' }), 'pendrel', loaded([]), loaded([]))
    expect(cards.map((card) => card.label)).toEqual(['Open inquiries'])
  })
})

describe('cardValue', () => {
  it.each([
    ['a list', loaded([1, 2, 3]), 2],
    ['an empty list', loaded([]), 0],
    ['a running read', loading, 'Loading…'],
    ['a failed read', failed, 'Unavailable'],
    ['a read without a list', noList, 'Restricted'],
  ] as [string, ReadState<number>, unknown][])('of %s', (_, read, value) => {
    expect(cardValue(read, (n) => n > 1)).toBe(value)
  })
})

describe('listOf', () => {
  const readRow = recordOf<{ a: number }>({ a: number })
  it.each([
    [{ messages: [{ a: 1 }] }, { rows: [{ a: 1 }], unread: 0 }],
    [{ messages: [] }, { rows: [], unread: 0 }],
    [{ messages: [null, 'x', { a: 2 }] }, { rows: [{ a: 2 }], unread: 2 }],
    [{ messages: [{ a: 'one' }, {}, { a: 3, b: true }] }, { rows: [{ a: 3, b: true }], unread: 2 }],
    [{ messages: 'nope' }, undefined],
    [{}, undefined],
    [null, undefined],
    [undefined, undefined],
    ['text', undefined],
  ])('of %j', (answer, list) => {
    expect(listOf(answer, 'messages', readRow)).toEqual(list)
  })
})
