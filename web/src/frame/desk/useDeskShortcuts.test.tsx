import { act, render, renderHook } from '@testing-library/react'
import { createRef } from 'react'
import { describe, expect, it, vi } from 'vitest'
import { returnFocus, useDeskShortcuts, type DeskShortcutInputs } from './useDeskShortcuts'

interface Press {
  key: string
  ctrlKey?: boolean
  altKey?: boolean
  shiftKey?: boolean
  metaKey?: boolean
  repeat?: boolean
}

function mount(overrides: Partial<DeskShortcutInputs> = {}) {
  const inputs: DeskShortcutInputs = {
    palette: false,
    setPalette: vi.fn(),
    paletteOrigin: createRef<HTMLElement | null>() as { current: HTMLElement | null },
    canCreate: false,
    go: vi.fn(),
    ...overrides,
  }
  const hook = renderHook((props: DeskShortcutInputs) => useDeskShortcuts(props), { initialProps: inputs })
  const press = (init: Press) => {
    const event = new KeyboardEvent('keydown', { bubbles: true, cancelable: true, ...init })
    act(() => {
      ;(document.activeElement ?? document.body).dispatchEvent(event)
    })
    return event.defaultPrevented
  }
  return { inputs, hook, press }
}

describe('useDeskShortcuts: Ctrl+K', () => {
  it.each<[string, Press, boolean]>([
    ['Ctrl+K', { key: 'k', ctrlKey: true }, true],
    ['Ctrl+Shift+K', { key: 'K', ctrlKey: true, shiftKey: true }, true],
    ['Ctrl+Meta+K', { key: 'k', ctrlKey: true, metaKey: true }, true],
    ['Ctrl+Alt+K', { key: 'k', ctrlKey: true, altKey: true }, false],
    ['a repeating Ctrl+K', { key: 'k', ctrlKey: true, repeat: true }, false],
    ['K alone', { key: 'k' }, false],
    ['Meta+K without Ctrl', { key: 'k', metaKey: true }, false],
  ])('%s', (_name, init, acts) => {
    const { inputs, press } = mount()
    expect(press(init)).toBe(acts)
    expect(vi.mocked(inputs.setPalette).mock.calls).toEqual(acts ? [[true]] : [])
  })

  it('remembers the focused element as the palette origin', () => {
    render(<button type="button">origin</button>)
    const origin = document.querySelector('button') as HTMLButtonElement
    origin.focus()
    const { inputs, press } = mount()
    press({ key: 'k', ctrlKey: true })
    expect(inputs.paletteOrigin.current).toBe(origin)
  })

  it('a focused element that is not an HTML element is no origin', () => {
    const svg = document.createElementNS('http://www.w3.org/2000/svg', 'svg')
    svg.setAttribute('tabindex', '0')
    document.body.append(svg)
    svg.focus()
    expect(document.activeElement).toBe(svg)
    const { inputs, press } = mount({ paletteOrigin: { current: document.createElement('button') } })
    press({ key: 'k', ctrlKey: true })
    expect(inputs.paletteOrigin.current).toBeNull()
    svg.remove()
  })

  it('closes an open palette and returns the focus to the origin', () => {
    render(<button type="button">origin</button>)
    const origin = document.querySelector('button') as HTMLButtonElement
    const { inputs, press } = mount({ palette: true, paletteOrigin: { current: origin } })
    expect(press({ key: 'K', ctrlKey: true, shiftKey: true })).toBe(true)
    expect(vi.mocked(inputs.setPalette).mock.calls).toEqual([[false]])
    expect(document.activeElement).toBe(origin)
  })
})

describe('useDeskShortcuts: Ctrl+N', () => {
  it.each<[string, Partial<DeskShortcutInputs>, Press, boolean]>([
    ['starts an article where it may', { canCreate: true }, { key: 'n', ctrlKey: true }, true],
    ['with Shift too', { canCreate: true }, { key: 'N', ctrlKey: true, shiftKey: true }, true],
    ['not where it may not', { canCreate: false }, { key: 'n', ctrlKey: true }, false],
    ['not while the palette is open', { canCreate: true, palette: true }, { key: 'n', ctrlKey: true }, false],
    ['not with Alt', { canCreate: true }, { key: 'n', ctrlKey: true, altKey: true }, false],
    ['not on repeat', { canCreate: true }, { key: 'n', ctrlKey: true, repeat: true }, false],
  ])('%s', (_name, overrides, init, acts) => {
    const { inputs, press } = mount(overrides)
    expect(press(init)).toBe(acts)
    expect(vi.mocked(inputs.go).mock.calls).toEqual(acts ? [['publishing', 'new']] : [])
  })
})

describe('useDeskShortcuts: Ctrl+F', () => {
  function page(markup: string) {
    const host = document.createElement('div')
    host.innerHTML = markup
    document.body.append(host)
    return host
  }

  it.each<[string, string, string | null]>([
    [
      'focuses and selects the first search field',
      '<input id="a" data-context-search value="abc"><input id="b" data-context-search>',
      'a',
    ],
    [
      'skips a field inside a hidden block',
      '<div hidden><input id="a" data-context-search value="x"></div><input id="b" data-context-search value="yz">',
      'b',
    ],
    ['leaves the key alone without a field', '<input id="a" value="x">', null],
    [
      'leaves the key alone when every field is hidden',
      '<section hidden><div><input id="a" data-context-search></div></section>',
      null,
    ],
  ])('%s', (_name, markup, focused) => {
    const host = page(markup)
    const { press } = mount()
    expect(press({ key: 'f', ctrlKey: true })).toBe(focused !== null)
    if (focused) {
      const field = host.querySelector<HTMLInputElement>(`#${focused}`) as HTMLInputElement
      expect(document.activeElement).toBe(field)
      expect([field.selectionStart, field.selectionEnd]).toEqual([0, field.value.length])
    } else {
      expect(host.contains(document.activeElement)).toBe(false)
    }
    host.remove()
  })

  it('does nothing while the palette is open', () => {
    const host = page('<input id="a" data-context-search>')
    const { press } = mount({ palette: true })
    expect(press({ key: 'f', ctrlKey: true })).toBe(false)
    expect(document.activeElement).not.toBe(host.querySelector('#a'))
    host.remove()
  })
})

describe('useDeskShortcuts: lifetime', () => {
  it('follows the latest inputs and stops listening on unmount', () => {
    const { inputs, hook, press } = mount({ canCreate: false })
    const go = vi.fn()
    hook.rerender({ ...inputs, canCreate: true, go })
    expect(press({ key: 'n', ctrlKey: true })).toBe(true)
    expect(go).toHaveBeenCalledTimes(1)
    hook.unmount()
    expect(press({ key: 'n', ctrlKey: true })).toBe(false)
    expect(go).toHaveBeenCalledTimes(1)
  })
})

describe('returnFocus', () => {
  function page() {
    render(
      <main>
        <h1 data-focus-page="">Inbox</h1>
        <button type="button">origin</button>
      </main>,
    )
    return {
      heading: document.querySelector('h1') as HTMLElement,
      origin: document.querySelector('main button') as HTMLButtonElement,
    }
  }

  it('gives the focus back to an origin that still stands', () => {
    const { origin } = page()
    returnFocus(origin)
    expect(document.activeElement).toBe(origin)
  })

  it.each<[string, (origin: HTMLButtonElement) => HTMLElement | null]>([
    ['an origin the page took away', (origin) => (origin.remove(), origin)],
    ['an origin that is disabled now', (origin) => ((origin.disabled = true), origin)],
    ['the body', () => document.body],
    ['no origin', () => null],
  ])('gives it to the page heading for %s', (_, origin) => {
    const { heading, origin: button } = page()
    returnFocus(origin(button))
    expect(document.activeElement).toBe(heading)
  })
})
