// The teams page of a workspace: members, teams, roles and access activity, with a side panel
// that shows or edits one record. Every change carries the revision of the loaded data.
import { useMemo, useState, type ReactNode } from 'react'
import { Plus, RefreshCw, RotateCcwClock, SlidersHorizontal, UsersRound, X } from 'lucide-react'
import {
  CursorPager,
  useKeptPager,
  DataGrid,
  EmptyState,
  ListSkeleton,
  PageTop,
  SearchBox,
  ClearFilters,
  StatusLine,
  UnreadRows,
  buttonClass,
  useSidePanel,
  IconButton,
} from '../frame/kit'
import type { RegisterGuard, StaffApi } from '../frame/records'
import { teamColumns, teamRows, teamSections, teamsPanelFor, type TeamRowsBySection, type TeamSectionId } from './lists'
import { sameTeamsPanel, teamsPanelKey, teamsPanelTitle, type TeamsPanel } from './panel'
import { noMemberFilters, type MemberFilterValues, type TeamsData } from './records'
import { hasMemberFilter } from './rules'
import { useTeamsData, useTeamsSave, type TeamsDataState } from './service'
import { TeamsPanelBody } from './TeamsPanelBody'

export interface TeamsWorkspaceProps {
  /** The workspace's client. */
  api: StaffApi
  workspace: string
  /** The signed-in staff member's uid. */
  self: string
  guard: RegisterGuard
}

export const discardText = 'Discard unsaved changes?'

const newMember: TeamsPanel = { type: 'member' }
const newTeam: TeamsPanel = { type: 'team' }
const filtersPanel: TeamsPanel = { type: 'filters' }

interface TeamsHeaderProps {
  section: TeamSectionId
  loaded: boolean
  loading: boolean
  filtersOpen: boolean
  filtered: boolean
  newOpen: boolean
  refresh: () => void
  toggleFilters: () => void
  toggleNew: () => void
}

function TeamsHeader({
  section,
  loaded,
  loading,
  filtersOpen,
  filtered,
  newOpen,
  refresh,
  toggleFilters,
  toggleNew,
}: TeamsHeaderProps) {
  const newName = section === 'teams' ? 'Create team' : 'Add member'
  return (
    <PageTop
      title="Teams"
      id="teams-heading"
      actions={
        <>
          <IconButton label="Refresh teams" Icon={RefreshCw} disabled={loading} onClick={refresh} />
          {section === 'members' ? (
            <IconButton
              label="Filters"
              Icon={SlidersHorizontal}
              disabled={!loaded}
              expanded={filtersOpen}
              data-active={filtered}
              onClick={toggleFilters}
            />
          ) : null}
          <IconButton label={newName} Icon={Plus} size={19} disabled={!loaded} expanded={newOpen} onClick={toggleNew} />
        </>
      }
    />
  )
}

function TeamsEmpty({ section, openNew }: { section: TeamSectionId; openNew: () => void }) {
  if (section === 'activity') return <EmptyState title="No changes yet" Icon={RotateCcwClock} />
  return (
    <EmptyState title={section === 'teams' ? 'No teams yet' : 'No members yet'} Icon={UsersRound}>
      <button type="button" className="ops-button" onClick={openNew}>
        <Plus size={14} aria-hidden="true" />
        {section === 'teams' ? 'Create team' : 'Add member'}
      </button>
    </EmptyState>
  )
}

interface TeamsListProps<S extends TeamSectionId> {
  section: S
  rows: TeamRowsBySection[S][]
  panel: TeamsPanel | undefined
  toggle: (next: TeamsPanel) => void
  empty: ReactNode
}

function TeamsList<S extends TeamSectionId>({ section, rows, panel, toggle, empty }: TeamsListProps<S>) {
  const selected =
    panel === undefined ? undefined : rows.find((row) => sameTeamsPanel(teamsPanelFor(section, row), panel))
  const newestFirst = section === 'activity'
  return (
    <DataGrid
      rows={rows}
      columns={teamColumns[section]}
      title={teamSections.find((item) => item.id === section)?.name ?? ''}
      empty={empty}
      sortBy={newestFirst ? 'at' : undefined}
      descending={newestFirst}
      selected={selected}
      inspect={(row) => toggle(teamsPanelFor(section, row))}
    />
  )
}

function MembersPager({
  teams,
  data,
  turn,
}: {
  teams: TeamsDataState
  data: TeamsData | undefined
  turn: (move: () => void) => void
}) {
  const cursor = data?.next
  // While another page loads, the pager stays in place of the rows that went, with the focus.
  if (!useKeptPager(data !== undefined && (teams.page > 1 || Boolean(cursor)), teams.loading)) return null
  return (
    <CursorPager
      previousLabel="Previous members page"
      nextLabel="Next members page"
      page={teams.page}
      previousDisabled={teams.loading || teams.page === 1}
      nextDisabled={teams.loading || !cursor}
      onPrevious={() => turn(teams.previous)}
      onNext={() => {
        if (cursor) turn(() => teams.next(cursor))
      }}
    />
  )
}

export default function TeamsWorkspace({ api, workspace, self, guard }: TeamsWorkspaceProps) {
  const [section, setSection] = useState<TeamSectionId>('members')
  const [search, setSearch] = useState('')
  const [filters, setFilters] = useState<MemberFilterValues>(noMemberFilters)
  const teams = useTeamsData(api)
  const { aside, ...side } = useSidePanel<TeamsPanel>(guard, discardText)
  const { panel } = side
  // The save succeeded: nothing is unsaved any more, so the panel closes without asking.
  const saving = useTeamsSave(api, teams, side.finish)
  const { data } = teams

  /** Every open, switch and close the page starts itself. */
  const moveTo = (next: TeamsPanel | undefined): boolean => {
    if (saving.busy) return false
    if (!side.open(next)) return false
    saving.clear()
    return true
  }
  const toggle = (next: TeamsPanel) => {
    moveTo(sameTeamsPanel(panel, next) ? undefined : next)
  }

  // A click on the current tab also closes the panel and empties the search.
  const changeSection = (next: TeamSectionId) => {
    if (!moveTo(undefined)) return
    setSection(next)
    setSearch('')
  }

  const refresh = () => {
    if (moveTo(undefined)) teams.refetch()
  }

  // The panel stays open across service pages but its form starts afresh there, so unsaved input
  // is not dropped without the question.
  const turn = side.replace

  const clearFilters = () => {
    setSearch('')
    setFilters(noMemberFilters)
  }

  const filtered = search.trim() !== '' || (section === 'members' && hasMemberFilter(filters))
  const newPanel = section === 'teams' ? newTeam : newMember
  const paneShown = panel !== undefined && data !== undefined

  const empty = filtered ? (
    <EmptyState title="No matching records" Icon={UsersRound}>
      <ClearFilters clear={clearFilters} />
    </EmptyState>
  ) : (
    <TeamsEmpty section={section} openNew={() => moveTo(newPanel)} />
  )

  const rows = useMemo(
    () => (data === undefined ? undefined : teamRows(section, data, { search, filters, workspace })),
    [data, section, search, filters, workspace],
  )

  const newOpen = panel !== undefined && sameTeamsPanel(panel, newPanel)
  const filtersOpen = panel?.type === 'filters'

  return (
    <section className="publishing-workspace ops" aria-labelledby="teams-heading">
      <TeamsHeader
        section={section}
        loaded={data !== undefined}
        loading={teams.loading}
        filtersOpen={filtersOpen}
        filtered={hasMemberFilter(filters)}
        newOpen={newOpen}
        refresh={refresh}
        toggleFilters={() => toggle(filtersPanel)}
        toggleNew={() => toggle(newPanel)}
      />
      <div className="publishing-catalog-layout ops-layout" data-pane={paneShown}>
        <div className="publishing-list-column ops-body">
          <SearchBox label={`Search ${section}`} value={search} change={setSearch} apply={() => {}} />
          <div className="ops-tabs" role="group" aria-label="Team sections">
            {teamSections.map((item) => (
              <button
                key={item.id}
                type="button"
                aria-pressed={item.id === section}
                onClick={() => changeSection(item.id)}
              >
                {item.name}
              </button>
            ))}
          </div>
          {panel === undefined ? <StatusLine error={saving.feedback.error}>{saving.feedback.text}</StatusLine> : null}
          {teams.error !== undefined ? (
            <div className="publishing-list-feedback">
              <StatusLine error>{teams.error}</StatusLine>
              <button type="button" className={buttonClass} onClick={teams.reload}>
                Retry
              </button>
            </div>
          ) : null}
          {teams.loading && data === undefined ? <ListSkeleton label="Loading teams…" /> : null}
          {data !== undefined && rows !== undefined ? (
            <>
              {/* A grid of its own per section, so sorting and row paging start over on a tab change. */}
              <TeamsList key={section} section={section} rows={rows} panel={panel} toggle={toggle} empty={empty} />
              {section === 'activity' && data.unread > 0 ? (
                <div className="publishing-list-feedback">
                  <UnreadRows count={data.unread} />
                </div>
              ) : null}
            </>
          ) : null}
          <MembersPager teams={teams} data={data} turn={turn} />
        </div>
        {paneShown ? (
          <aside
            className="publishing-filter-pane ops-panel"
            tabIndex={-1}
            ref={aside}
            aria-labelledby="teams-panel-title"
          >
            <div className="publishing-filter-heading">
              <h2 id="teams-panel-title">{teamsPanelTitle(panel)}</h2>
              <IconButton label="Close panel" Icon={X} onClick={() => moveTo(undefined)} />
            </div>
            <fieldset
              key={teamsPanelKey(panel)}
              className="ops-local"
              disabled={saving.busy}
              onChange={() => {
                if (panel.type !== 'filters') side.changed()
              }}
            >
              <TeamsPanelBody
                panel={panel}
                data={data}
                workspace={workspace}
                self={self}
                filters={filters}
                setFilters={setFilters}
                save={(command) => void saving.save(command)}
              />
            </fieldset>
            {saving.busy ? (
              <StatusLine>Saving…</StatusLine>
            ) : (
              <StatusLine error={saving.feedback.error}>{saving.feedback.text}</StatusLine>
            )}
          </aside>
        ) : null}
      </div>
    </section>
  )
}
