import { describe, expect, it } from 'vitest'
import { allowedCategories } from '../frame/records'
import type { InboxEntry } from './records'
import { filtersForIntent, inboxOptions, inboxRows, inboxSearchBody, isFiltered, kindTabs, noFilters } from './search'
import type { InboxFilters } from './search'

const groupSupport = allowedCategories('support', 'group')
const groupPrivacy = allowedCategories('privacy', 'group')
const groupAdmin = allowedCategories('administrator', 'group')

describe('filtersForIntent', () => {
  it.each<[string | undefined, readonly string[], InboxFilters]>([
    ['privacy', groupPrivacy, { folder: 'zelvo_privacy', status: '', kind: 'privacy' }],
    ['privacy', groupAdmin, { folder: 'zelvo_privacy', status: '', kind: 'privacy' }],
    ['privacy', groupSupport, noFilters],
    ['deletion', groupPrivacy, { folder: 'deletion', status: '', kind: 'privacy' }],
    ['deletion', groupSupport, noFilters],
    ['open', groupSupport, { folder: 'all', status: 'open', kind: '' }],
    ['open', groupPrivacy, { folder: 'all', status: 'open', kind: '' }],
    [undefined, groupAdmin, noFilters],
    ['new', groupAdmin, noFilters],
  ])('intent %s with %j', (intent, allowed, filters) => {
    expect(filtersForIntent(intent, allowed)).toEqual(filters)
  })
})

describe('inboxSearchBody', () => {
  const f = (folder: InboxFilters['folder'], status = '', kind: InboxFilters['kind'] = ''): InboxFilters => ({
    folder,
    status,
    kind,
  })
  it.each<[string, string, InboxFilters, string, Record<string, unknown>]>([
    ['no filter in the group', 'group', noFilters, '', {}],
    ['a blank query', 'group', noFilters, '   ', {}],
    ['the query trimmed', 'group', noFilters, '  recovery plan ', { q: 'recovery plan' }],
    ['one inbox', 'group', f('qel_contact'), '', { category: 'qel_contact' }],
    [
      'deletion requests',
      'group',
      f('deletion', '', 'privacy'),
      '',
      { category: 'zelvo_privacy', deletionOnly: true, kind: 'privacy' },
    ],
    ['status and kind', 'group', f('all', 'open', 'report'), '', { status: 'open', kind: 'report' }],
    ['the zelvo product', 'zelvo', noFilters, '', { product: 'zelvo' }],
    [
      'the pendrel product with everything',
      'pendrel',
      f('pendrel_contact', 'resolved', 'inquiry'),
      'quote',
      {
        product: 'pendrel',
        category: 'pendrel_contact',
        status: 'resolved',
        kind: 'inquiry',
        q: 'quote',
      },
    ],
  ])('%s', (_name, workspace, filters, query, body) => {
    const built = inboxSearchBody(workspace, filters, query)
    expect(built).toEqual(body)
    // The keys go out in one fixed order.
    expect(Object.keys(built)).toEqual(Object.keys(body))
  })
})

describe('isFiltered', () => {
  it.each<[InboxFilters, string, boolean]>([
    [noFilters, '', false],
    [noFilters, '   ', false],
    [noFilters, 'x', true],
    [{ folder: 'all', status: 'open', kind: '' }, '', true],
    [{ folder: 'all', status: '', kind: 'support' }, '', true],
    [{ folder: 'qel_contact', status: '', kind: '' }, '', true],
  ])('%j with %j', (filters, query, filtered) => {
    expect(isFiltered(filters, query)).toBe(filtered)
  })
})

describe('tabs and inboxes by role', () => {
  it.each([
    [
      'support',
      'group',
      ['All', 'Support', 'Reports', 'Inquiries'],
      ['All authorized inboxes', 'ZELVO support', 'ZELVO contact', 'Qel contact'],
    ],
    ['privacy', 'group', ['All', 'Privacy'], ['All authorized inboxes', 'ZELVO privacy', 'Verified deletion requests']],
    [
      'administrator',
      'group',
      ['All', 'Support', 'Reports', 'Inquiries', 'Privacy'],
      [
        'All authorized inboxes',
        'ZELVO support',
        'ZELVO contact',
        'ZELVO privacy',
        'Qel contact',
        'Verified deletion requests',
      ],
    ],
    ['support', 'pendrel', ['All', 'Inquiries'], ['All authorized inboxes', 'Pendrel Works contact']],
  ] as const)('%s in %s', (role, workspace, tabs, inboxes) => {
    const allowed = allowedCategories(role, workspace)
    expect(kindTabs(allowed).map((tab) => tab.label)).toEqual(tabs)
    expect(inboxOptions(allowed).map((option) => option.label)).toEqual(inboxes)
  })
})

describe('inboxRows', () => {
  const entry = (over: Partial<InboxEntry>): InboxEntry => ({
    messageId: 'm1',
    subject: 'Subject',
    category: 'zelvo_support',
    status: 'open',
    text: 'Body',
    source: 'website',
    from: 'Ann Lee <ann@example.test>',
    attachmentCount: 0,
    receivedAt: '2025-03-01T10:00:00.000Z',
    ...over,
  })

  it.each<[string, Partial<InboxEntry>, Partial<ReturnType<typeof inboxRows>[number]>]>([
    [
      'a named sender',
      {},
      { key: 'm1', sender: 'Ann Lee', email: 'ann@example.test', received: Date.UTC(2025, 2, 1, 10), status: 'Open' },
    ],
    ['a bare address', { from: 'ann@example.test' }, { sender: 'ann@example.test', email: 'ann@example.test' }],
    ['a report', { subject: '[Report a problem] Crash' }, { type: 'Report' }],
    ['a support case', {}, { type: 'Support' }],
    ['a website topic', { category: 'qel_contact', subject: '[Cloud] Backups' }, { type: 'Cloud' }],
    [
      'a verified deletion request',
      { category: 'zelvo_privacy', source: 'verified_deletion' },
      { type: 'Deletion request' },
    ],
    [
      'a deletion request beats a topic',
      { category: 'qel_contact', subject: '[Cloud] x', source: 'verified_deletion' },
      { type: 'Deletion request' },
    ],
    ['an unreadable time', { receivedAt: 'yesterday' }, { received: 0 }],
    ['an unknown status', { status: 'archived' }, { status: '' }],
    ['in progress', { status: 'in_progress' }, { status: 'In progress' }],
  ])('%s', (_name, over, row) => {
    expect(inboxRows([entry(over)])[0]).toMatchObject(row)
  })
})
