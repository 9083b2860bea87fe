import { describe, expect, it } from 'vitest'
import { pageLocation, sameLocation, type DeskLocation } from './location'

const base: DeskLocation = { workspace: 'group', page: 'support', intent: 'open' }

describe('sameLocation', () => {
  it.each<[string, DeskLocation, DeskLocation, boolean]>([
    ['identical fields', base, { ...base }, true],
    ['another page', base, { ...base, page: 'overview' }, false],
    ['another workspace', base, { ...base, workspace: 'zelvo' }, false],
    ['another intent', base, { ...base, intent: 'resolved' }, false],
    ['intent missing on one side', base, { workspace: 'group', page: 'support' }, false],
    ['another inquiry', { ...base, inquiry: 'demo-1' }, { ...base, inquiry: 'demo-2' }, false],
    ['inquiry missing on one side', { ...base, inquiry: 'demo-1' }, base, false],
    [
      'story products are not compared',
      { ...base, publishing: { type: 'story', value: 'a', products: ['zelvo'] } },
      { ...base, publishing: { type: 'story', value: 'a', products: [] } },
      true,
    ],
    [
      'editor and story with the same value',
      { ...base, publishing: { type: 'editor', value: 'a' } },
      { ...base, publishing: { type: 'story', value: 'a', products: [] } },
      false,
    ],
    [
      'another slug',
      { ...base, publishing: { type: 'editor', value: 'a' } },
      { ...base, publishing: { type: 'editor', value: 'b' } },
      false,
    ],
    ['catalog and new editor', base, { ...base, publishing: { type: 'editor', value: '' } }, false],
  ])('%s', (_name, a, b, same) => {
    expect(sameLocation(a, b)).toBe(same)
    expect(sameLocation(b, a)).toBe(same)
  })
})

describe('pageLocation', () => {
  const newEditor = { type: 'editor', value: '' }
  it.each<[string, DeskLocation, string, string | undefined, DeskLocation]>([
    [
      'a plain page keeps only the workspace',
      { workspace: 'zelvo', page: 'support', intent: 'open', inquiry: 'demo-1' },
      'overview',
      undefined,
      { workspace: 'zelvo', page: 'overview' },
    ],
    [
      'a page with an intent',
      { workspace: 'group', page: 'overview' },
      'support',
      'open',
      { workspace: 'group', page: 'support', intent: 'open' },
    ],
    [
      'a new article from the publishing page keeps its intent',
      { workspace: 'group', page: 'publishing', intent: 'drafts', publishing: { type: 'editor', value: 'x' } },
      'publishing',
      'new',
      { workspace: 'group', page: 'publishing', intent: 'drafts', publishing: newEditor } as DeskLocation,
    ],
    [
      'a new article from the overview carries no intent',
      { workspace: 'group', page: 'overview', intent: 'ignored' },
      'publishing',
      'new',
      { workspace: 'group', page: 'publishing', publishing: newEditor } as DeskLocation,
    ],
    [
      'another publishing intent opens the catalog',
      { workspace: 'group', page: 'publishing', publishing: { type: 'editor', value: 'x' } },
      'publishing',
      'drafts',
      { workspace: 'group', page: 'publishing', intent: 'drafts' },
    ],
  ])('%s', (_name, current, page, intent, expected) => {
    expect(pageLocation(current, page, intent)).toEqual(expected)
  })
})
