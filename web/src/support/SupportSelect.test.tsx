import { render, screen } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { useState } from 'react'
import { describe, expect, it, vi } from 'vitest'
import { SupportSelect } from './SupportSelect'

const options = [
  { value: 'a', label: 'Alpha' },
  { value: 'b', label: 'Beta' },
  { value: 'c', label: 'Gamma' },
]

function Harness({ onChange }: { onChange: (value: string) => void }) {
  const [value, setValue] = useState('b')
  return (
    <>
      <SupportSelect
        label="Letter"
        id="letter"
        value={value}
        options={options}
        change={(next) => {
          onChange(next)
          setValue(next)
        }}
      />
      <button type="button">Elsewhere</button>
    </>
  )
}

function setup() {
  const user = userEvent.setup()
  const onChange = vi.fn()
  render(<Harness onChange={onChange} />)
  const trigger = screen.getByRole('button', { name: 'Letter Beta' })
  return { user, onChange, trigger }
}

describe('SupportSelect', () => {
  it('opens on ArrowDown with the focus on the current option and wraps at both ends', async () => {
    const { user, trigger } = setup()
    expect(trigger).toHaveAttribute('id', 'letter')
    trigger.focus()
    await user.keyboard('{ArrowDown}')
    expect(trigger).toHaveAttribute('aria-expanded', 'true')
    expect(trigger).toHaveAttribute('aria-controls', screen.getByRole('listbox', { name: 'Letter' }).id)
    expect(screen.getByRole('option', { name: 'Beta' })).toHaveFocus()
    expect(screen.getByRole('option', { name: 'Beta' })).toHaveAttribute('aria-selected', 'true')
    const focusedAfter = async (key: string) => {
      await user.keyboard(key)
      return document.activeElement?.textContent
    }
    expect(await focusedAfter('{ArrowDown}')).toBe('Gamma')
    expect(await focusedAfter('{ArrowDown}')).toBe('Alpha')
    expect(await focusedAfter('{ArrowUp}')).toBe('Gamma')
    expect(await focusedAfter('{ArrowUp}')).toBe('Beta')
  })

  it('reports a chosen option, closes and returns the focus to the trigger', async () => {
    const { user, onChange, trigger } = setup()
    await user.click(trigger)
    await user.click(screen.getByRole('option', { name: 'Gamma' }))
    expect(onChange).toHaveBeenCalledWith('c')
    expect(screen.queryByRole('listbox')).not.toBeInTheDocument()
    expect(screen.getByRole('button', { name: 'Letter Gamma' })).toHaveFocus()
  })

  it('closes on Escape with the focus back on the trigger, and keeps the key to itself', async () => {
    const { user, trigger } = setup()
    const outer = vi.fn()
    window.addEventListener('keydown', outer)
    await user.click(trigger)
    await user.keyboard('{Escape}')
    window.removeEventListener('keydown', outer)
    expect(screen.queryByRole('listbox')).not.toBeInTheDocument()
    expect(trigger).toHaveFocus()
    expect(outer).not.toHaveBeenCalled()
  })

  it('closes without moving the focus when the focus leaves it', async () => {
    const { user, trigger } = setup()
    await user.click(trigger)
    await user.click(screen.getByRole('button', { name: 'Elsewhere' }))
    expect(screen.queryByRole('listbox')).not.toBeInTheDocument()
    expect(screen.getByRole('button', { name: 'Elsewhere' })).toHaveFocus()
  })

  it('a click on the open trigger closes it', async () => {
    const { user, trigger } = setup()
    await user.click(trigger)
    await user.click(trigger)
    expect(screen.queryByRole('listbox')).not.toBeInTheDocument()
    expect(trigger).toHaveAttribute('aria-expanded', 'false')
  })
})
