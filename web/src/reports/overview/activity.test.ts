import { describe, expect, it } from 'vitest'
import type { ArticleSummary } from '../../publishing/records'
import type { InboxEntry } from '../../support/records'
import { recentActivity } from './activity'

const article = (slug: string, updatedAt: string | undefined, status = 'published'): ArticleSummary => ({
  slug,
  title: `Title ${slug}`,
  category: '',
  author: '',
  status,
  revision: 1,
  ...(updatedAt ? { updatedAt } : {}),
})

const entry = (messageId: string, receivedAt: string, statusChangedAt?: string): InboxEntry => ({
  messageId,
  subject: `Subject ${messageId}`,
  category: 'qel_contact',
  status: 'open',
  text: '',
  source: 'website',
  from: 'a@example.com',
  attachmentCount: 0,
  receivedAt,
  ...(statusChangedAt ? { statusChangedAt } : {}),
})

const at = (hour: number) => `2025-03-01T${String(hour).padStart(2, '0')}:00:00.000Z`

describe('recentActivity', () => {
  it('orders articles and inquiries together, newest first, with their kinds', () => {
    const items = recentActivity(
      [article('a', at(9)), article('b', at(11))],
      [entry('m1', at(10)), entry('m2', at(12))],
    )
    expect(items.map((item) => [item.id, item.value, item.date, item.kind])).toEqual([
      ['inbox-m2', 'Subject m2', at(12), 'Inquiry received'],
      ['article-b', 'Title b', at(11), 'Published revision'],
      ['inbox-m1', 'Subject m1', at(10), 'Inquiry received'],
      ['article-a', 'Title a', at(9), 'Published revision'],
    ])
  })

  it('keeps the six newest of seven items', () => {
    const entries = [8, 14, 9, 13, 10, 12, 11].map((hour) => entry(`m${hour}`, at(hour)))
    const items = recentActivity(undefined, entries)
    expect(items.map((item) => item.id)).toEqual([
      'inbox-m14',
      'inbox-m13',
      'inbox-m12',
      'inbox-m11',
      'inbox-m10',
      'inbox-m9',
    ])
  })

  it('places an inquiry whose status changed by the change time and calls it updated', () => {
    const items = recentActivity([], [entry('old', at(6), at(15)), entry('new', at(12))])
    expect(items.map((item) => [item.id, item.date, item.kind])).toEqual([
      ['inbox-old', at(15), 'Inquiry updated'],
      ['inbox-new', at(12), 'Inquiry received'],
    ])
  })

  it('gives an item for every article with a change time, drafts included, and none without', () => {
    const items = recentActivity([article('draft', at(7), 'draft'), article('never', undefined)], [])
    expect(items).toEqual([{ id: 'article-draft', value: 'Title draft', date: at(7), kind: 'Published revision' }])
  })

  it('keeps articles before inquiries at equal times', () => {
    const items = recentActivity([article('x', at(10)), article('y', at(10))], [entry('m', at(10))])
    expect(items.map((item) => item.id)).toEqual(['article-x', 'article-y', 'inbox-m'])
  })

  it('is empty without any list', () => {
    expect(recentActivity(undefined, undefined)).toEqual([])
  })
})
