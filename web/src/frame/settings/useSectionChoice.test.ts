import { describe, expect, it } from 'vitest'
import { isDirty, savedSections } from './useSectionChoice'

describe('isDirty', () => {
  it.each([
    [[], [], false],
    [['orders'], ['orders'], false],
    [['orders', 'menu'], ['menu', 'orders'], false],
    [['orders'], [], true],
    [[], ['orders'], true],
    [['orders'], ['menu'], true],
    [['orders'], ['orders', 'menu'], true],
    [['orders', 'menu'], ['orders'], true],
  ])('draft %j against saved %j: %s', (draft, hidden, dirty) => {
    expect(isDirty(draft, hidden)).toBe(dirty)
  })
})

describe('savedSections', () => {
  it.each([
    [{ hidden: [] }, []],
    [{ hidden: ['orders', 'website'] }, ['orders', 'website']],
    [{ hidden: 'orders' }, undefined],
    [{ hidden: ['orders', 7] }, undefined],
    [{ hidden: ['orders', 'no-such-section'] }, undefined],
    [{ hidden: [null] }, undefined],
    [{}, undefined],
    [null, undefined],
    [undefined, undefined],
    [['orders'], undefined],
  ])('of %j', (answer, hidden) => {
    expect(savedSections(answer)).toEqual(hidden)
  })
})
