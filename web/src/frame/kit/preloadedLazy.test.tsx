import { act, render, screen } from '@testing-library/react'
import { Component, Suspense, type ReactNode } from 'react'
import { describe, expect, it, vi } from 'vitest'
import { preloadedLazy } from './preloadedLazy'
import { findAlertSaying } from '../../../test/live'

function Page({ name }: { name: string }) {
  return <p>Page {name}</p>
}

class Boundary extends Component<{ children: ReactNode }, { failure?: string }> {
  state: { failure?: string } = {}

  static getDerivedStateFromError(failure: Error) {
    return { failure: failure.message }
  }

  render() {
    return this.state.failure ? <p role="alert">{this.state.failure}</p> : this.props.children
  }
}

/** The fallback, counting how often it was drawn. */
function fallbackCounter() {
  const drawn = vi.fn()
  function Fallback() {
    drawn()
    return <p>Loading…</p>
  }
  return { drawn, Fallback }
}

function controlledLoad() {
  let resolve!: (module: { default: typeof Page }) => void
  let reject!: (reason: Error) => void
  const promise = new Promise<{ default: typeof Page }>((ok, fail) => {
    resolve = ok
    reject = fail
  })
  return { load: vi.fn(() => promise), resolve, reject }
}

describe('preloadedLazy', () => {
  it('starts the load when it is made, before any render', () => {
    const { load } = controlledLoad()
    preloadedLazy(load)
    expect(load).toHaveBeenCalledTimes(1)
  })

  it('renders a module that has arrived at once, without its fallback', async () => {
    const { load, resolve } = controlledLoad()
    const Lazy = preloadedLazy(load)
    resolve({ default: Page })
    await act(async () => {
      await Promise.resolve()
    })
    const { drawn, Fallback } = fallbackCounter()

    render(
      <Suspense fallback={<Fallback />}>
        <Lazy name="overview" />
      </Suspense>,
    )

    expect(screen.getByText('Page overview')).toBeInTheDocument()
    expect(drawn).not.toHaveBeenCalled()
    expect(load).toHaveBeenCalledTimes(1)
  })

  it('shows the fallback while the module is still on its way, then the page', async () => {
    const { load, resolve } = controlledLoad()
    const Lazy = preloadedLazy(load)
    const { drawn, Fallback } = fallbackCounter()

    render(
      <Suspense fallback={<Fallback />}>
        <Lazy name="support" />
      </Suspense>,
    )
    expect(screen.getByText('Loading…')).toBeInTheDocument()
    expect(drawn).toHaveBeenCalled()

    await act(async () => resolve({ default: Page }))

    expect(await screen.findByText('Page support')).toBeInTheDocument()
    expect(screen.queryByText('Loading…')).toBeNull()
    expect(load).toHaveBeenCalledTimes(1)
  })

  it('hands a failed load to the error boundary at the first render', async () => {
    const { load, reject } = controlledLoad()
    const Lazy = preloadedLazy(load)
    reject(new Error('The module could not load'))
    await act(async () => {
      await Promise.resolve()
    })
    vi.spyOn(console, 'error').mockImplementation(() => undefined)

    render(
      <Boundary>
        <Suspense fallback={<p>Loading…</p>}>
          <Lazy name="teams" />
        </Suspense>
      </Boundary>,
    )

    await findAlertSaying('The module could not load')
  })
})
