import { afterEach, describe, expect, it } from 'vitest'
import { focusIsLost } from './focus'

afterEach(() => {
  document.body.replaceChildren()
})

/** A focused button inside a section of its own. */
function button(): HTMLButtonElement {
  const section = document.createElement('section')
  const element = document.createElement('button')
  section.append(element)
  document.body.append(section)
  element.focus()
  return element
}

describe('focusIsLost', () => {
  it.each<[string, () => void, boolean]>([
    ['on the body', () => (document.activeElement as HTMLElement | null)?.blur(), true],
    ['on a shown, enabled button', () => button(), false],
    ['on a button that turned disabled', () => (button().disabled = true), true],
    ['on a button inside a section that was hidden', () => button().parentElement!.setAttribute('hidden', ''), true],
    [
      'inside a disabled fieldset',
      () => {
        const fieldset = document.createElement('fieldset')
        const input = document.createElement('input')
        fieldset.append(input)
        document.body.append(fieldset)
        input.focus()
        fieldset.disabled = true
      },
      true,
    ],
  ])('with the focus %s: %s', (_, arrange, lost) => {
    arrange()
    expect(focusIsLost()).toBe(lost)
  })
})
