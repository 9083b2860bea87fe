import { act, renderHook } from '@testing-library/react'
import { afterEach, describe, expect, it, vi } from 'vitest'
import { usePersistedChoice } from './usePersistedChoice'

const allowed = ['system', 'light', 'dark'] as const
type Theme = (typeof allowed)[number]

const mount = () => renderHook(() => usePersistedChoice<Theme>('theme', allowed, 'system'))

afterEach(() => {
  vi.restoreAllMocks()
})

describe('usePersistedChoice', () => {
  it.each<[string, string | null, Theme]>([
    ['nothing stored', null, 'system'],
    ['an allowed value', 'dark', 'dark'],
    ['another allowed value', 'light', 'light'],
    ['a value that is not allowed', 'purple', 'system'],
    ['an allowed value in other letter case', 'Dark', 'system'],
    ['an empty text', '', 'system'],
  ])('reads %s', (_name, stored, expected) => {
    if (stored !== null) localStorage.setItem('qel-console.theme', stored)
    const { result } = mount()
    expect(result.current[0]).toBe(expected)
    // What is read is written back at once, so a bad text does not linger.
    expect(localStorage.getItem('qel-console.theme')).toBe(expected)
  })

  it('writes every change under its prefixed key', () => {
    const { result } = mount()
    act(() => result.current[1]('dark'))
    expect(result.current[0]).toBe('dark')
    expect(localStorage.getItem('qel-console.theme')).toBe('dark')
    act(() => result.current[1]('light'))
    expect(localStorage.getItem('qel-console.theme')).toBe('light')
  })

  it('refuses a value outside its list', () => {
    localStorage.setItem('qel-console.theme', 'dark')
    const { result } = mount()
    act(() => result.current[1]('sepia' as Theme))
    expect(result.current[0]).toBe('dark')
    expect(localStorage.getItem('qel-console.theme')).toBe('dark')
  })

  it('keeps the setter across renders', () => {
    const { result, rerender } = mount()
    const first = result.current[1]
    rerender()
    act(() => first('dark'))
    expect(result.current[1]).toBe(first)
  })

  it('uses the default when reading throws, and still works for the session', () => {
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new DOMException('denied', 'SecurityError')
    })
    const { result } = mount()
    expect(result.current[0]).toBe('system')
    act(() => result.current[1]('dark'))
    expect(result.current[0]).toBe('dark')
  })

  it('keeps the value in memory when writing throws', () => {
    localStorage.setItem('qel-console.theme', 'light')
    const setItem = vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError')
    })
    const { result } = mount()
    expect(result.current[0]).toBe('light')
    act(() => result.current[1]('dark'))
    expect(result.current[0]).toBe('dark')
    expect(setItem).toHaveBeenCalledWith('qel-console.theme', 'dark')
  })

  it('survives storage that cannot even be reached', () => {
    const descriptor = Object.getOwnPropertyDescriptor(window, 'localStorage')
    Object.defineProperty(window, 'localStorage', {
      configurable: true,
      get() {
        throw new DOMException('blocked', 'SecurityError')
      },
    })
    try {
      const { result } = mount()
      expect(result.current[0]).toBe('system')
      act(() => result.current[1]('light'))
      expect(result.current[0]).toBe('light')
    } finally {
      if (descriptor) Object.defineProperty(window, 'localStorage', descriptor)
    }
  })
})
