import { createRef } from 'react'
import { fireEvent, render, screen } from '@testing-library/react'
import { Plus } from 'lucide-react'
import { describe, expect, it, vi } from 'vitest'
import { IconButton, type IconButtonProps } from './IconButton'

function show(props: Partial<IconButtonProps> = {}) {
  render(<IconButton label="New article" Icon={Plus} {...props} />)
  return screen.getByRole('button', { name: 'New article' })
}

describe('IconButton', () => {
  it('is a plain button named by its label, the title repeating it, with only a hidden icon', () => {
    const button = show()
    expect(button).toHaveAttribute('type', 'button')
    expect(button).toHaveAttribute('title', 'New article')
    expect(button).toHaveClass('publishing-icon-button')
    expect(button.textContent).toBe('')
    const icon = button.querySelector('svg')
    expect(icon).toHaveAttribute('aria-hidden', 'true')
    expect(icon).toHaveAttribute('width', '16')
  })

  it('takes a title that says more than the label and an icon size', () => {
    const button = show({ title: 'Status · Archived', size: 19 })
    expect(button).toHaveAttribute('title', 'Status · Archived')
    expect(button.querySelector('svg')).toHaveAttribute('width', '19')
  })

  it.each([
    [{}, null, null],
    [{ pressed: true }, 'true', null],
    [{ pressed: false }, 'false', null],
    [{ expanded: true }, null, 'true'],
    [{ expanded: false }, null, 'false'],
  ] as const)('with %o has aria-pressed %s and aria-expanded %s', (props, pressed, expanded) => {
    const button = show(props)
    expect(button.getAttribute('aria-pressed')).toBe(pressed)
    expect(button.getAttribute('aria-expanded')).toBe(expanded)
  })

  it('passes clicks, a disabled state, other attributes and its ref to the button', () => {
    const click = vi.fn()
    const ref = createRef<HTMLButtonElement>()
    const button = show({ onClick: click, ref, 'aria-controls': 'pane', disabled: false })
    fireEvent.click(button)
    expect(click).toHaveBeenCalledTimes(1)
    expect(ref.current).toBe(button)
    expect(button).toHaveAttribute('aria-controls', 'pane')
  })

  it('does not act while disabled', () => {
    const click = vi.fn()
    const button = show({ onClick: click, disabled: true })
    expect(button).toBeDisabled()
    fireEvent.click(button)
    expect(click).not.toHaveBeenCalled()
  })
})
