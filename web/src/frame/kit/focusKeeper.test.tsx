import { act, fireEvent, render, screen } from '@testing-library/react'
import { useState } from 'react'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { Button } from './Button'
import { handFocus, keepFocus, landingAttribute } from './focusKeeper'
import { IconButton } from './IconButton'
import { PageTop } from './PageTop'
import { useFocusSuccessor } from './useFocusSuccessor'
import { Check } from 'lucide-react'

let stop: () => void

beforeEach(() => {
  stop = keepFocus()
})

afterEach(() => {
  stop()
})

/** Lets the keeper's mutation callback run. */
const settle = () => act(() => Promise.resolve())

describe('a busy control', () => {
  function Saving({ done }: { done: Promise<void> }) {
    const [busy, setBusy] = useState(false)
    return (
      <Button
        unavailable={busy}
        onClick={() => {
          setBusy(true)
          void done.then(() => setBusy(false))
        }}
      >
        Save
      </Button>
    )
  }

  it('keeps the focus while it works and refuses a second press', async () => {
    let finish = () => {}
    const done = new Promise<void>((resolve) => (finish = resolve))
    render(<Saving done={done} />)
    const save = screen.getByRole('button', { name: 'Save' })
    save.focus()
    fireEvent.click(save)
    await settle()
    expect(save).toHaveAttribute('aria-disabled', 'true')
    expect(save).not.toBeDisabled()
    expect(save).toHaveFocus()
    await act(async () => finish())
    expect(save).not.toHaveAttribute('aria-disabled')
    expect(save).toHaveFocus()
  })

  it('an unavailable submit button ignores its press and does not send its form', () => {
    const click = vi.fn()
    const submit = vi.fn((event: Event) => event.preventDefault())
    render(
      <form onSubmit={(event) => submit(event.nativeEvent)}>
        <Button unavailable onClick={click} type="submit">
          Send
        </Button>
      </form>,
    )
    fireEvent.click(screen.getByRole('button', { name: 'Send' }))
    expect(click).not.toHaveBeenCalled()
    expect(submit).not.toHaveBeenCalled()
  })

  it('an unavailable icon button ignores its press', () => {
    const click = vi.fn()
    render(<IconButton unavailable label="Next" Icon={Check} onClick={click} />)
    fireEvent.click(screen.getByRole('button', { name: 'Next' }))
    expect(click).not.toHaveBeenCalled()
  })
})

describe('a removed control', () => {
  function Rows({ initial }: { initial: string[] }) {
    const [rows, setRows] = useState(initial)
    return (
      <section>
        <PageTop id="rows-heading" title="Members" />
        <ul>
          {rows.map((row) => (
            <li key={row}>
              <button type="button" onClick={() => setRows(rows.filter((item) => item !== row))}>
                Remove {row}
              </button>
            </li>
          ))}
        </ul>
      </section>
    )
  }

  it.each([
    ['the next row', ['a', 'b', 'c'], 'b', 'Remove c'],
    ['the previous row when it was the last', ['a', 'b', 'c'], 'c', 'Remove b'],
  ])('hands the focus of a removed row to %s', async (_, initial, removed, expected) => {
    render(<Rows initial={initial} />)
    const button = screen.getByRole('button', { name: `Remove ${removed}` })
    button.focus()
    fireEvent.click(button)
    await settle()
    expect(screen.getByRole('button', { name: expected })).toHaveFocus()
  })

  it('hands the focus of the only row to the page heading', async () => {
    render(<Rows initial={['a']} />)
    const button = screen.getByRole('button', { name: 'Remove a' })
    button.focus()
    fireEvent.click(button)
    await settle()
    expect(screen.getByRole('heading', { name: 'Members' })).toHaveFocus()
  })

  function Retry() {
    const [loading, setLoading] = useState(false)
    return (
      <div>
        <PageTop id="list-heading" title="Inbox" />
        <div {...{ [landingAttribute]: '' }} tabIndex={-1} data-testid="list">
          {loading ? (
            <p>Loading…</p>
          ) : (
            <button type="button" onClick={() => setLoading(true)}>
              Retry
            </button>
          )}
        </div>
      </div>
    )
  }

  it('hands it to the nearest landing it lay in before the page heading', async () => {
    render(<Retry />)
    const retry = screen.getByRole('button', { name: 'Retry' })
    retry.focus()
    fireEvent.click(retry)
    await settle()
    expect(screen.getByTestId('list')).toHaveFocus()
  })

  function Dialog() {
    const [open, setOpen] = useState(false)
    return (
      <div>
        <PageTop id="editor-heading" title="Editor" />
        <button type="button" onClick={() => setOpen(true)}>
          History
        </button>
        {open ? (
          <button
            type="button"
            onClick={() => {
              handFocus(() => document.querySelector<HTMLElement>('#opener'))
              setOpen(false)
            }}
          >
            Close
          </button>
        ) : null}
        <span id="opener-slot">{open ? null : <button id="opener">Opener</button>}</span>
      </div>
    )
  }

  it('hands it to the successor the action named, once it is there', async () => {
    render(<Dialog />)
    fireEvent.click(screen.getByRole('button', { name: 'History' }))
    const close = screen.getByRole('button', { name: 'Close' })
    close.focus()
    fireEvent.click(close)
    await settle()
    expect(screen.getByRole('button', { name: 'Opener' })).toHaveFocus()
  })

  it('does not move focus the user put elsewhere', async () => {
    render(<Rows initial={['a', 'b']} />)
    const other = document.createElement('input')
    document.body.append(other)
    other.focus()
    fireEvent.click(screen.getByRole('button', { name: 'Remove a' }))
    await settle()
    expect(other).toHaveFocus()
    other.remove()
  })

  it('forgets a named successor at the next key, so a later loss takes the usual way', async () => {
    render(<Rows initial={['a', 'b', 'c']} />)
    const stale = document.createElement('button')
    document.body.append(stale)
    handFocus(stale)
    const button = screen.getByRole('button', { name: 'Remove a' })
    button.focus()
    fireEvent.keyDown(button, { key: 'Enter' })
    fireEvent.click(button)
    await settle()
    expect(screen.getByRole('button', { name: 'Remove b' })).toHaveFocus()
    stale.remove()
  })
})

describe('a control that names its successor as it goes', () => {
  function Months() {
    const [months, setMonths] = useState(0)
    // The empty state's "Add month" gives way to the page top's, which comes in the same change.
    const leaving = useFocusSuccessor(() => document.getElementById('top-add'))
    return (
      <main>
        <PageTop
          id="usage-heading"
          title="Usage"
          actions={months > 0 ? <button id="top-add">Add another month</button> : null}
        />
        {months > 0 ? null : (
          <div ref={leaving}>
            <button type="button" onClick={() => setMonths(1)}>
              Add month
            </button>
          </div>
        )}
      </main>
    )
  }

  it('hands the focus to it, though it comes with the same change', async () => {
    render(<Months />)
    const add = screen.getByRole('button', { name: 'Add month' })
    add.focus()
    fireEvent.click(add)
    await settle()
    expect(screen.getByRole('button', { name: 'Add another month' })).toHaveFocus()
  })
})

describe('a page change', () => {
  it('goes to the heading of the page shown, not of a view kept hidden before it', async () => {
    render(
      <main>
        <div hidden>
          <PageTop id="inbox-heading" title="Support" />
        </div>
        <PageTop id="case-heading" title="Question 0" />
        <button type="button" onClick={(event) => event.currentTarget.remove()}>
          Back
        </button>
      </main>,
    )
    const back = screen.getByRole('button', { name: 'Back' })
    back.focus()
    fireEvent.click(back)
    await settle()
    expect(screen.getByRole('heading', { name: 'Question 0' })).toHaveFocus()
  })

  function Pages() {
    const [page, setPage] = useState<'overview' | 'loading' | 'support'>('overview')
    return (
      <main>
        {page === 'overview' ? (
          <section>
            <PageTop id="overview-heading" title="Overview" />
            <button type="button" onClick={() => setPage('loading')}>
              Open Support
            </button>
          </section>
        ) : page === 'loading' ? (
          <button type="button" onClick={() => setPage('support')}>
            Finish loading
          </button>
        ) : (
          <section>
            <PageTop id="support-heading" title="Support" />
          </section>
        )}
      </main>
    )
  }

  it('moves the focus to the new page heading, waiting for it to show', async () => {
    render(<Pages />)
    const open = screen.getByRole('button', { name: 'Open Support' })
    open.focus()
    fireEvent.click(open)
    await settle()
    // The new page has no heading yet: the focus waits and is owed to the heading.
    expect(document.activeElement).toBe(document.body)
    act(() => screen.getByRole('button', { name: 'Finish loading' }).click())
    await settle()
    const heading = screen.getByRole('heading', { name: 'Support' })
    expect(heading).toHaveFocus()
    expect(heading).toHaveAttribute('tabindex', '-1')
  })
})
