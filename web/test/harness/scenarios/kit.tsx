// Pages built only from the list kit, so its styles and hooks run in a real browser.
import { Filter, Users } from 'lucide-react'
import { useCallback, useMemo, useState } from 'react'
import {
  DataGrid,
  EmptyState,
  FilterPane,
  ListSkeleton,
  PageTop,
  PlannedSection,
  SearchBox,
  StatusLine,
  buttonClass,
  personColumn,
  statusColumn,
  textColumn,
  useAsyncData,
  useDebouncedQuery,
  useSidePanel,
  type GridColumn,
  IconButton,
} from '../../../src/frame/kit'
import type { StaffApi } from '../../../src/frame/service'
import type { FakeMember } from '../../fake-service'
import { registerScenario } from '../registry'

interface MemberRow {
  key: string
  label: string
  email: string
  status: string
  team: string
  roles: number
  member: FakeMember
}

const columns: GridColumn<MemberRow>[] = [
  personColumn<MemberRow>('label', 'Member'),
  textColumn<MemberRow>('email', 'Email', true),
  { key: 'team', label: 'Team', drop: 'second' },
  { key: 'roles', label: 'Roles', numeric: true, drop: 'first' },
  statusColumn<MemberRow>('status', 'Status'),
]

// The harness has no desk; one local slot stands in for its guard.
function useGuardSlot() {
  const [, setGuard] = useState<(() => boolean) | undefined>()
  return useCallback((guard?: () => boolean) => setGuard(() => guard), [])
}

function KitList({ api, loading }: { api: StaffApi; loading: boolean }) {
  const registerGuard = useGuardSlot()
  const search = useDebouncedQuery()
  const [filters, setFilters] = useState(false)
  const { aside, ...side } = useSidePanel<MemberRow>(registerGuard, 'Discard changes to this member?')
  const fetcher = useCallback(
    (signal: AbortSignal) =>
      api.json<{ members: FakeMember[]; teams: { id: string; name: string }[] }>('/staff/teams', { signal }),
    [api],
  )
  const { data, error, reload } = useAsyncData(fetcher)
  const rows = useMemo<MemberRow[]>(() => {
    const teams = new Map((data?.teams ?? []).map((team) => [team.id, team.name]))
    const query = search.query.trim().toLowerCase()
    return (data?.members ?? [])
      .map((item) => ({
        key: item.uid,
        label: item.label,
        email: item.email,
        status: !item.active ? 'Inactive' : item.access.paused ? 'Paused' : 'Active',
        team: teams.get(item.access.teamId ?? '') ?? 'Unassigned',
        roles: [item.access.manager, item.access.editorial, item.access.inbox].filter(Boolean).length,
        member: item,
      }))
      .filter((row) => !query || row.label.toLowerCase().includes(query))
  }, [data, search.query])

  const layout = side.panel
    ? 'publishing-catalog-layout ops-layout'
    : filters
      ? 'publishing-catalog-layout publishing-catalog-with-filters'
      : 'publishing-catalog-layout'

  return (
    <div className="publishing-workspace">
      <section className="ops" aria-labelledby="kit-heading">
        <PageTop
          title="Members"
          id="kit-heading"
          actions={
            <IconButton label="Filters" Icon={Filter} expanded={filters} onClick={() => setFilters((open) => !open)} />
          }
        />
        <div className={layout} data-pane={side.panel ? 'true' : undefined}>
          <div className="publishing-list-column ops-body">
            <SearchBox label="Search members" value={search.text} change={search.setText} apply={search.apply} />
            {error ? (
              <div className="publishing-list-feedback">
                <StatusLine error>{error}</StatusLine>
                <button type="button" className={buttonClass} onClick={reload}>
                  Retry
                </button>
              </div>
            ) : null}
            {loading || (!data && !error) ? (
              <ListSkeleton label="Loading members…" />
            ) : data ? (
              <DataGrid
                rows={rows}
                columns={columns}
                title="Members"
                sortBy="label"
                inspect={(row) => side.open(row)}
                selected={side.panel}
                view={search.query}
                empty={<EmptyState title="No members" Icon={Users} />}
              />
            ) : null}
          </div>
          {side.panel ? (
            <aside
              className="publishing-filter-pane ops-panel"
              tabIndex={-1}
              ref={aside}
              aria-labelledby="kit-panel-title"
            >
              <div className="publishing-filter-heading">
                <h2 id="kit-panel-title">{side.panel.label}</h2>
                <button
                  type="button"
                  className="publishing-icon-button"
                  aria-label="Close panel"
                  onClick={() => side.open()}
                >
                  ×
                </button>
              </div>
              <label>
                Name
                <input defaultValue={side.panel.label} onChange={side.changed} />
              </label>
            </aside>
          ) : filters ? (
            <FilterPane id="kit-filters" dismiss={() => setFilters(false)}>
              <p>Filters go here.</p>
            </FilterPane>
          ) : null}
        </div>
      </section>
    </div>
  )
}

registerScenario({
  id: 'kit-list',
  title: 'A members list made of the kit: grid, search, filter pane, side panel (?loading=1)',
  render: ({ fake, params }) => (
    <KitList api={fake.api.forDesk(params.get('workspace') ?? 'group')} loading={params.get('loading') === '1'} />
  ),
})

registerScenario({
  id: 'planned',
  title: 'The page of a section that is not ready (?section=<id>)',
  render: ({ params }) => <PlannedSection id={params.get('section') ?? 'orders'} />,
})
