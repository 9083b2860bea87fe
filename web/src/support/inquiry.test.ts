import { describe, expect, it } from 'vitest'
import { inquiryKind, parseSender, websiteTopic } from './inquiry'

const entry = (category: string, source: string, subject: string) => ({ category, source, subject })

describe('inquiryKind', () => {
  it.each([
    ['zelvo_support', 'website', '[Report a problem] Crash on start', 'report'],
    ['zelvo_support', 'email', '[Report a problem] Crash on start', 'support'],
    ['zelvo_support', 'website', '[report a problem] Crash on start', 'support'],
    ['zelvo_support', 'website', ' [Report a problem] Crash on start', 'support'],
    ['zelvo_support', 'website', 'Help with billing', 'support'],
    ['zelvo_contact', 'website', '[Report a problem] Crash on start', 'inquiry'],
    ['qel_contact', 'website', '[Cloud] Backups', 'inquiry'],
    ['pendrel_contact', 'email', 'Quote', 'inquiry'],
    ['zelvo_privacy', 'website', '[Report a problem] Crash on start', 'privacy'],
    ['zelvo_privacy', 'verified_deletion', 'Delete my account', 'privacy'],
    ['unknown_box', 'website', '[Report a problem] x', 'inquiry'],
  ])('%s from %s, %j is %s', (category, source, subject, kind) => {
    expect(inquiryKind(entry(category, source, subject))).toBe(kind)
  })
})

describe('websiteTopic', () => {
  it.each([
    ['qel_contact', 'website', '[Cloud] Backups', 'Cloud'],
    ['qel_contact', 'website', '[Products] Qel One support · Qel-DEMO0', 'Products'],
    ['qel_contact', 'website', '[Research] Offline sync', 'Research'],
    ['qel_contact', 'website', '[Cloud]Backups', undefined],
    ['qel_contact', 'website', '[cloud] Backups', undefined],
    ['qel_contact', 'website', ' [Cloud] Backups', undefined],
    ['qel_contact', 'website', '[Gardening] Roses', undefined],
    ['qel_contact', 'email', '[Cloud] Backups', undefined],
    ['zelvo_contact', 'website', '[Cloud] Backups', undefined],
  ])('%s from %s, %j gives %s', (category, source, subject, topic) => {
    expect(websiteTopic(entry(category, source, subject))).toBe(topic)
  })
})

describe('parseSender', () => {
  it.each([
    ['Ann Lee <ann@example.test>', { name: 'Ann Lee', email: 'ann@example.test' }],
    ['"Lee, Ann" <ann@example.test>', { name: 'Lee, Ann', email: 'ann@example.test' }],
    ['" Ann " <ann@example.test>', { name: 'Ann', email: 'ann@example.test' }],
    ['<ann@example.test>', { email: 'ann@example.test' }],
    ['"" <ann@example.test>', { email: 'ann@example.test' }],
    ['Ann<  ann@example.test  >   ', { name: 'Ann', email: 'ann@example.test' }],
    ['ann@example.test', { email: 'ann@example.test' }],
    ['Staff reply', { email: 'Staff reply' }],
    ['Ann <ann@example.test> extra', { email: 'Ann <ann@example.test> extra' }],
    ['Ann <   >', { name: 'Ann', email: 'Ann <   >' }],
    ['Ann <>', { email: 'Ann <>' }],
    ['Ann <a<b>', { name: 'Ann <a', email: 'b' }],
    ['', { email: '' }],
  ])('%j', (from, sender) => {
    expect(parseSender(from)).toEqual(sender)
  })
})
