// The harness page: mounts the whole console or one page, with any actor and the fake service.
import './harness.css'
import { Component, type ReactNode } from 'react'
import { createRoot } from 'react-dom/client'
import { PageBoundary } from '../../src/frame/desk'
import { keepFocus } from '../../src/frame/kit'
import './baselines'
import { actorFrom, allScenarios, defaultService, findScenario, harnessMarker, sessionFor } from './registry'

// Every scenario module registers itself when imported.
import.meta.glob('./scenarios/*.tsx', { eager: true })

// The harness's own last stand: the console's boundaries sit inside it, so it only meets faults of the harness.
class Boundary extends Component<{ children: ReactNode }, { failure?: Error }> {
  state: { failure?: Error } = {}

  static getDerivedStateFromError(failure: Error) {
    return { failure }
  }

  render() {
    if (this.state.failure) {
      return (
        <p role="alert" data-harness-failure="">
          The scenario failed: {this.state.failure.message}
        </p>
      )
    }
    return this.props.children
  }
}

const noGuard = () => undefined

function ScenarioIndex() {
  return (
    <main className="p-6 text-sm">
      <h1 className="mb-3 text-lg font-semibold">Harness scenarios</h1>
      <ul>
        {allScenarios().map((scenario) => (
          <li key={scenario.id}>
            <a className="underline" href={`?scenario=${encodeURIComponent(scenario.id)}`}>
              {scenario.id}
            </a>{' '}
            {scenario.title}
          </li>
        ))}
      </ul>
    </main>
  )
}

function mount(): ReactNode {
  const params = new URLSearchParams(window.location.search)
  const id = params.get('scenario')
  if (!id) return <ScenarioIndex />
  const scenario = findScenario(id)
  if (!scenario) {
    return (
      <p role="alert" data-harness-failure="">
        No harness scenario is called {id}.
      </p>
    )
  }
  const actor = actorFrom(params)
  const fake = scenario.service ? scenario.service(actor, params) : defaultService(actor)
  // ?delay=150 answers every call that late, as over a network, so that busy states are painted.
  const delay = Number(params.get('delay') ?? 0)
  if (delay > 0) fake.delayAnswers(delay)
  window.__QEL_HARNESS_SETUP__?.(fake, params)
  // The desk keeps its workspace choice in storage; ?workspace= starts it elsewhere.
  const workspace = params.get('workspace')
  if (workspace) window.localStorage.setItem('qel-console.workspace', workspace)
  window.__QEL_HARNESS__ = { scenario: id, actor, fake }
  const content = scenario.render({ params, actor, fake, session: sessionFor(actor, fake) })
  if (scenario.whole) return content
  // One page stands where the desk would put it, under the same boundary; its guard slot is the scenario's.
  const page = (
    <PageBoundary location={id} registerGuard={noGuard}>
      {content}
    </PageBoundary>
  )
  // Inside the frame's class, so what reads the frame's custom properties looks as in the console.
  return scenario.framed ? page : <div className="console-frame harness-page">{page}</div>
}

const root = document.getElementById('root')
if (root) {
  let content: ReactNode
  try {
    content = mount()
  } catch (failure) {
    content = (
      <p role="alert" data-harness-failure="">
        The scenario could not start: {failure instanceof Error ? failure.message : String(failure)}
      </p>
    )
  }
  root.setAttribute('data-harness', harnessMarker)
  // The desk keeps the focus as the console does; a page mounted alone needs the same.
  keepFocus()
  createRoot(root).render(<Boundary>{content}</Boundary>)
}
