import { act, fireEvent, render, screen } from '@testing-library/react'
import { useRef } from 'react'
import { describe, expect, it } from 'vitest'
import { FilterPane } from './FilterPane'
import { useFilterPane } from './useFilterPane'

function List({ shown = true }: { shown?: boolean }) {
  const select = useRef<HTMLSelectElement>(null)
  const { button, ...pane } = useFilterPane(shown, () => select.current)
  return (
    <section hidden={!shown}>
      <button type="button" ref={button} aria-expanded={pane.open} onClick={pane.toggle}>
        Filters
      </button>
      <input aria-label="Search" />
      {pane.open ? (
        <FilterPane id="list-filters" dismiss={pane.close}>
          <select
            aria-label="Status"
            ref={select}
            onKeyDown={(event) => {
              // A control that takes Escape for itself.
              if (event.key === 'Escape') event.preventDefault()
            }}
          >
            <option>All</option>
          </select>
        </FilterPane>
      ) : null}
    </section>
  )
}

const filters = () => screen.getByRole('button', { name: 'Filters' })
const paneShown = () => document.getElementById('list-filters') !== null

function openPane() {
  filters().focus()
  fireEvent.click(filters())
}

describe('useFilterPane', () => {
  it('opens with the focus on its first control', () => {
    render(<List />)
    openPane()
    expect(filters()).toHaveAttribute('aria-expanded', 'true')
    expect(screen.getByRole('combobox', { name: 'Status' })).toHaveFocus()
  })

  it.each([
    ['the pane button', () => fireEvent.click(filters())],
    ['Close filters', () => fireEvent.click(screen.getByRole('button', { name: 'Close filters' }))],
    ['Escape', () => fireEvent.keyDown(screen.getByLabelText('Search'), { key: 'Escape' })],
  ])('closes with %s and gives the focus back to the pane button', (_name, close) => {
    render(<List />)
    openPane()
    close()
    expect(paneShown()).toBe(false)
    expect(filters()).toHaveFocus()
  })

  it('stays open on an Escape that a control took', () => {
    render(<List />)
    openPane()
    fireEvent.keyDown(screen.getByRole('combobox', { name: 'Status' }), { key: 'Escape' })
    expect(paneShown()).toBe(true)
  })

  it.each([
    ['modal', true],
    ['non-modal', false],
  ])('with a %s dialog open, Escape keeps the pane: %s', (_kind, keeps) => {
    render(<List />)
    openPane()
    const dialog = document.createElement('dialog')
    document.body.append(dialog)
    if (keeps) dialog.showModal()
    else dialog.show()
    fireEvent.keyDown(window, { key: 'Escape' })
    expect(paneShown()).toBe(keeps)
    dialog.remove()
  })

  it('ignores Escape while its list is hidden, and focuses the pane again when the list shows', () => {
    const { rerender } = render(<List />)
    openPane()
    rerender(<List shown={false} />)
    screen.getByLabelText('Search').focus()
    fireEvent.keyDown(window, { key: 'Escape' })
    expect(paneShown()).toBe(true)
    act(() => rerender(<List shown />))
    expect(screen.getByRole('combobox', { name: 'Status' })).toHaveFocus()
  })
})
