// The local-data pages alone, for any actor (?actor=), starting on ?page= in ?workspace=. A row of
// page buttons stands in for the sidebar: it asks the page's guard first and shows the next page
// anew, as the router does, so the session store carries over.
import { useCallback, useRef, useState } from 'react'
import type { Actor } from '../../../src/frame/records'
import LocalDataPage from '../../../src/reports/LocalDataPage'
import { registerScenario } from '../registry'

const pages = ['staff', 'queues', 'approvals', 'activity', 'usage', 'costs', 'forecast'] as const

function LocalDataHarness({ actor, start, workspace }: { actor: Actor; start: string; workspace: string }) {
  const [page, setPage] = useState(start)
  const guard = useRef<(() => boolean) | undefined>(undefined)
  const register = useCallback((next?: () => boolean) => {
    guard.current = next
  }, [])
  const go = (next: string) => {
    if (next === page || (guard.current && !guard.current())) return
    setPage(next)
  }
  return (
    <div className="min-h-screen">
      <nav aria-label="Local data pages" className="flex flex-wrap gap-2 px-4 py-2 text-xs">
        {pages.map((id) => (
          <button
            key={id}
            type="button"
            className="underline"
            aria-current={id === page ? 'page' : undefined}
            onClick={() => go(id)}
          >
            {id}
          </button>
        ))}
      </nav>
      <LocalDataPage key={`${workspace}:${page}`} actor={actor} workspace={workspace} page={page} guard={register} />
    </div>
  )
}

registerScenario({
  id: 'localdata',
  title: 'The local-data pages (?page=, ?workspace=) for ?actor=, with a page switcher that asks the guard',
  render: ({ actor, params }) => (
    <LocalDataHarness
      actor={actor}
      start={params.get('page') ?? 'staff'}
      workspace={params.get('workspace') ?? 'group'}
    />
  ),
})
