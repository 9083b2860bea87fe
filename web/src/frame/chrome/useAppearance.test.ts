import { act, renderHook } from '@testing-library/react'
import { afterEach, describe, expect, it } from 'vitest'
import { installFakeBridge, type FakeBridge } from '../../../test/desk/fakeBridge'
import { media } from '../../../test/env'
import { useAppearance } from './useAppearance'

let bridge: FakeBridge | undefined

afterEach(() => {
  bridge?.remove()
  bridge = undefined
  document.documentElement.classList.remove('dark')
})

const isDark = () => document.documentElement.classList.contains('dark')
const themeCalls = () => bridge?.calls('plugin:window|set_theme').map((call) => call.args) ?? []
const settle = () => act(async () => undefined)

describe('useAppearance', () => {
  it.each<[string, string | null, 'light' | 'dark', boolean]>([
    ['system on a light system', null, 'light', false],
    ['system on a dark system', null, 'dark', true],
    ['light on a dark system', 'light', 'dark', false],
    ['dark on a light system', 'dark', 'light', true],
    ['a bad stored text on a dark system', 'midnight', 'dark', true],
  ])('%s', (_name, stored, scheme, dark) => {
    media.set('prefers-color-scheme', scheme)
    if (stored !== null) localStorage.setItem('qel-console.theme', stored)
    const { result } = renderHook(() => useAppearance())
    expect(isDark()).toBe(dark)
    const expectedTheme = stored === 'light' || stored === 'dark' ? stored : 'system'
    expect(result.current.theme).toBe(expectedTheme)
    expect(localStorage.getItem('qel-console.theme')).toBe(expectedTheme)
  })

  it('follows the system while the theme is system, and stops once it is not', () => {
    const { result } = renderHook(() => useAppearance())
    expect(isDark()).toBe(false)
    media.set('prefers-color-scheme', 'dark')
    expect(isDark()).toBe(true)
    act(() => result.current.setTheme('light'))
    expect(isDark()).toBe(false)
    media.set('prefers-color-scheme', 'light')
    media.set('prefers-color-scheme', 'dark')
    expect(isDark()).toBe(false)
    expect(localStorage.getItem('qel-console.theme')).toBe('light')
  })

  it('leaves no media listener behind', () => {
    const { result, unmount } = renderHook(() => useAppearance())
    act(() => result.current.setTheme('dark'))
    act(() => result.current.setTheme('system'))
    unmount()
    expect(media.listenerCount).toBe(0)
  })

  it('sends no window command without the shell flag, even when a bridge object exists', async () => {
    bridge = installFakeBridge()
    delete window.__QEL_SHELL__
    const { result } = renderHook(() => useAppearance())
    act(() => result.current.setTheme('dark'))
    await settle()
    expect(isDark()).toBe(true)
    expect(bridge.invokes).toEqual([])
  })

  it('tells the native window every theme inside the shell', async () => {
    bridge = installFakeBridge()
    const { result } = renderHook(() => useAppearance())
    await settle()
    expect(themeCalls()).toEqual([{ label: 'main', value: null }])
    act(() => result.current.setTheme('dark'))
    act(() => result.current.setTheme('light'))
    await settle()
    expect(themeCalls()).toEqual([
      { label: 'main', value: null },
      { label: 'main', value: 'dark' },
      { label: 'main', value: 'light' },
    ])
  })

  it('sends null again when the system turns dark under the system theme', async () => {
    bridge = installFakeBridge()
    renderHook(() => useAppearance())
    media.set('prefers-color-scheme', 'dark')
    await settle()
    expect(isDark()).toBe(true)
    expect(themeCalls()).toEqual([
      { label: 'main', value: null },
      { label: 'main', value: null },
    ])
  })

  it('ignores a failing theme command', async () => {
    bridge = installFakeBridge()
    bridge.fail('plugin:window|set_theme')
    const { result } = renderHook(() => useAppearance())
    act(() => result.current.setTheme('dark'))
    await settle()
    expect(isDark()).toBe(true)
    expect(result.current.theme).toBe('dark')
  })

  it('toggles and stores the sidebar choice', () => {
    localStorage.setItem('qel-console.sidebar', 'sideways')
    const { result } = renderHook(() => useAppearance())
    expect(result.current.collapsed).toBe(false)
    expect(localStorage.getItem('qel-console.sidebar')).toBe('expanded')
    act(() => result.current.toggle())
    expect(result.current.collapsed).toBe(true)
    expect(localStorage.getItem('qel-console.sidebar')).toBe('collapsed')
    act(() => result.current.toggle())
    expect(localStorage.getItem('qel-console.sidebar')).toBe('expanded')
  })
})
