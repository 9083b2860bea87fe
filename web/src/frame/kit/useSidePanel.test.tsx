import { act, fireEvent, render, screen } from '@testing-library/react'
import { useEffect, useState } from 'react'
import { describe, expect, it, vi } from 'vitest'
import { useSidePanel, type GuardRegistration, type SidePanelState } from './useSidePanel'

const message = 'Discard changes to this member?'

let state: Omit<SidePanelState<string>, 'aside'>

function Page({ registerGuard }: { registerGuard: GuardRegistration }) {
  const { aside, ...panel } = useSidePanel<string>(registerGuard, message)
  useEffect(() => {
    state = panel
  })
  return (
    <div>
      <button type="button" onClick={() => panel.open('alice')}>
        Open Alice
      </button>
      <button type="button" onClick={() => panel.open('bob')}>
        Open Bob
      </button>
      <input aria-label="Search" onChange={() => panel.open()} />
      {panel.panel !== undefined ? (
        <aside tabIndex={-1} ref={aside} aria-label="Panel">
          <p>Editing {panel.panel}</p>
          <input aria-label="Name" onChange={panel.changed} />
          <button type="button" onClick={() => panel.open()}>
            Close
          </button>
        </aside>
      ) : null}
    </div>
  )
}

/** A stand-in for the desk's guard slot. */
function guardSlot() {
  let guard: (() => boolean) | undefined
  const register = vi.fn<GuardRegistration>((next) => {
    guard = next
  })
  return { register, allowLeave: () => (guard ? guard() : true), filled: () => guard !== undefined }
}

const confirm = () => vi.mocked(window.confirm)

function openAlice() {
  const opener = screen.getByRole('button', { name: 'Open Alice' })
  opener.focus()
  fireEvent.click(opener)
  return opener
}

function makeDirty() {
  fireEvent.change(screen.getByLabelText('Name'), { target: { value: 'changed' } })
}

describe('useSidePanel', () => {
  it('fills the guard slot on mount and empties it when the page goes away', () => {
    const slot = guardSlot()
    const { unmount } = render(<Page registerGuard={slot.register} />)
    expect(slot.filled()).toBe(true)
    unmount()
    expect(slot.filled()).toBe(false)
    expect(slot.register).toHaveBeenLastCalledWith()
  })

  it('registers again when the registration function changes', () => {
    const first = guardSlot()
    const second = guardSlot()
    const { rerender } = render(<Page registerGuard={first.register} />)
    rerender(<Page registerGuard={second.register} />)
    expect(first.filled()).toBe(false)
    expect(second.filled()).toBe(true)
  })

  it('lets the desk leave without a question while nothing is unsaved', () => {
    const slot = guardSlot()
    render(<Page registerGuard={slot.register} />)
    openAlice()
    expect(slot.allowLeave()).toBe(true)
    expect(confirm()).not.toHaveBeenCalled()
  })

  it.each([
    [true, true],
    [false, false],
  ])('asks the discard question when dirty; the answer %s lets the desk leave: %s', (answer, allowed) => {
    const slot = guardSlot()
    render(<Page registerGuard={slot.register} />)
    openAlice()
    makeDirty()
    confirm().mockReturnValue(answer)
    expect(slot.allowLeave()).toBe(allowed)
    expect(confirm()).toHaveBeenCalledWith(message)
  })

  it('moves the focus into the opened panel and back to the opener on close', () => {
    render(<Page registerGuard={guardSlot().register} />)
    const opener = openAlice()
    expect(screen.getByRole('complementary', { name: 'Panel' })).toHaveFocus()
    fireEvent.click(screen.getByRole('button', { name: 'Close' }))
    expect(screen.queryByRole('complementary')).toBeNull()
    expect(opener).toHaveFocus()
  })

  // Where the focus is when the panel closes decides whether the opener takes it back.
  it.each<[string, () => HTMLElement | null, 'opener' | 'stays']>([
    ['on the panel itself', () => screen.getByRole('complementary', { name: 'Panel' }), 'opener'],
    ['on a field inside the panel', () => screen.getByLabelText('Name'), 'opener'],
    ['nowhere (the body)', () => null, 'opener'],
    ['in the search box of the page', () => screen.getByLabelText('Search'), 'stays'],
    ['on another button of the page', () => screen.getByRole('button', { name: 'Open Bob' }), 'stays'],
  ])('on close with the focus %s, the focus goes to the %s', (_, where, expected) => {
    render(<Page registerGuard={guardSlot().register} />)
    const opener = openAlice()
    const target = where()
    if (target) target.focus()
    else (document.activeElement as HTMLElement).blur()
    act(() => {
      state.open()
    })
    expect(screen.queryByRole('complementary')).toBeNull()
    expect(document.activeElement).toBe(expected === 'opener' ? opener : target)
  })

  it('keeps the focus and the typed text in a search box whose edit closes the panel', () => {
    render(<Page registerGuard={guardSlot().register} />)
    openAlice()
    const search = screen.getByLabelText('Search')
    search.focus()
    fireEvent.change(search, { target: { value: 't' } })
    expect(screen.queryByRole('complementary')).toBeNull()
    expect(search).toHaveFocus()
    expect(search).toHaveValue('t')
  })

  it('returns the focus to the first opener after a switch made from inside the panel', () => {
    render(<Page registerGuard={guardSlot().register} />)
    const opener = openAlice()
    screen.getByLabelText('Name').focus()
    let switched = false
    act(() => {
      switched = state.open('bob')
    })
    expect(switched).toBe(true)
    expect(screen.getByText('Editing bob')).toBeInTheDocument()
    act(() => {
      state.open()
    })
    expect(opener).toHaveFocus()
  })

  it('keeps a dirty panel, its content and its dirty flag when the discard is declined', () => {
    render(<Page registerGuard={guardSlot().register} />)
    openAlice()
    makeDirty()
    confirm().mockReturnValue(false)
    let result = true
    act(() => {
      result = state.open('bob')
    })
    expect(result).toBe(false)
    expect(screen.getByText('Editing alice')).toBeInTheDocument()
    // Still unsaved: the next close asks again.
    act(() => {
      state.open()
    })
    expect(confirm()).toHaveBeenCalledTimes(2)
  })

  it('clears the dirty flag after an accepted switch', () => {
    render(<Page registerGuard={guardSlot().register} />)
    openAlice()
    makeDirty()
    act(() => {
      state.open('bob')
    })
    expect(confirm()).toHaveBeenCalledTimes(1)
    act(() => {
      state.open()
    })
    expect(confirm()).toHaveBeenCalledTimes(1)
  })

  describe('replace', () => {
    it('runs the replacement without a question while nothing is unsaved', () => {
      render(<Page registerGuard={guardSlot().register} />)
      openAlice()
      const replacement = vi.fn()
      let result = false
      act(() => {
        result = state.replace(replacement)
      })
      expect(result).toBe(true)
      expect(replacement).toHaveBeenCalledTimes(1)
      expect(confirm()).not.toHaveBeenCalled()
      expect(screen.getByText('Editing alice')).toBeInTheDocument()
    })

    it.each([
      [true, 1],
      [false, 0],
    ])('asks before replacing unsaved work; the answer %s runs the replacement %s times', (answer, runs) => {
      render(<Page registerGuard={guardSlot().register} />)
      openAlice()
      makeDirty()
      confirm().mockReturnValue(answer)
      const replacement = vi.fn()
      let result = !answer
      act(() => {
        result = state.replace(replacement)
      })
      expect(confirm()).toHaveBeenCalledWith(message)
      expect(result).toBe(answer)
      expect(replacement).toHaveBeenCalledTimes(runs)
      expect(screen.getByText('Editing alice')).toBeInTheDocument()
    })

    it('forgets the unsaved work once replaced, and keeps it when declined', () => {
      render(<Page registerGuard={guardSlot().register} />)
      openAlice()
      makeDirty()
      confirm().mockReturnValueOnce(false)
      act(() => {
        state.replace(() => {})
      })
      confirm().mockReturnValueOnce(true)
      act(() => {
        state.replace(() => {})
      })
      expect(confirm()).toHaveBeenCalledTimes(2)
      act(() => {
        state.open()
      })
      expect(confirm()).toHaveBeenCalledTimes(2)
    })
  })

  it('finishes without the question and gives the focus back to the opener', () => {
    const slot = guardSlot()
    render(<Page registerGuard={slot.register} />)
    const opener = openAlice()
    makeDirty()
    act(() => {
      state.finish()
    })
    expect(confirm()).not.toHaveBeenCalled()
    expect(screen.queryByRole('complementary')).toBeNull()
    expect(opener).toHaveFocus()
    expect(slot.allowLeave()).toBe(true)
  })

  it('closes on Escape', () => {
    render(<Page registerGuard={guardSlot().register} />)
    const opener = openAlice()
    fireEvent.keyDown(window, { key: 'Escape' })
    expect(screen.queryByRole('complementary')).toBeNull()
    expect(opener).toHaveFocus()
  })

  it('asks before Escape closes a dirty panel, and stays open when declined', () => {
    render(<Page registerGuard={guardSlot().register} />)
    openAlice()
    makeDirty()
    confirm().mockReturnValue(false)
    fireEvent.keyDown(window, { key: 'Escape' })
    expect(confirm()).toHaveBeenCalledWith(message)
    expect(screen.getByText('Editing alice')).toBeInTheDocument()
    expect(screen.getByLabelText('Name')).toBeInTheDocument()
  })

  it('leaves the panel alone on Escape while a modal dialog is open', () => {
    render(<Page registerGuard={guardSlot().register} />)
    openAlice()
    const dialog = document.createElement('dialog')
    document.body.append(dialog)
    dialog.showModal()
    fireEvent.keyDown(window, { key: 'Escape' })
    expect(screen.getByText('Editing alice')).toBeInTheDocument()
    dialog.remove()
  })

  it('closes on Escape while a dialog is open without being modal', () => {
    render(<Page registerGuard={guardSlot().register} />)
    openAlice()
    const dialog = document.createElement('dialog')
    document.body.append(dialog)
    dialog.show()
    fireEvent.keyDown(window, { key: 'Escape' })
    expect(screen.queryByRole('complementary')).toBeNull()
    dialog.remove()
  })

  it('leaves the panel alone when someone already handled the Escape key', () => {
    function Handled() {
      const { aside, ...panel } = useSidePanel<string>(guardSlot().register, message)
      const [, setTick] = useState(0)
      return (
        <>
          <button type="button" onClick={() => panel.open('x')}>
            Open
          </button>
          {panel.panel ? (
            <aside ref={aside} tabIndex={-1} aria-label="Panel">
              <input
                aria-label="Combo"
                onKeyDown={(event) => {
                  event.preventDefault()
                  setTick((tick) => tick + 1)
                }}
              />
            </aside>
          ) : null}
        </>
      )
    }
    render(<Handled />)
    fireEvent.click(screen.getByRole('button', { name: 'Open' }))
    fireEvent.keyDown(screen.getByLabelText('Combo'), { key: 'Escape' })
    expect(screen.getByRole('complementary')).toBeInTheDocument()
  })

  it('listens for keys only while a panel is open', () => {
    render(<Page registerGuard={guardSlot().register} />)
    openAlice()
    makeDirty()
    act(() => {
      state.open()
    })
    confirm().mockClear()
    fireEvent.keyDown(window, { key: 'Escape' })
    expect(confirm()).not.toHaveBeenCalled()
  })
})
