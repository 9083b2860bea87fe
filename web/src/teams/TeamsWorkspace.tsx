// The teams page of a workspace: members, teams, roles and access activity, with a side panel
// that shows or edits one record. Every change carries the revision of the loaded data.
import { useMemo, useRef, useState, type ReactNode } from 'react'
import { Plus, RefreshCw, RotateCcwClock, SlidersHorizontal, UsersRound, X } from 'lucide-react'
import {
  Button,
  CursorPager,
  useKeptPager,
  DataGrid,
  listEmpty,
  type EmptyListState,
  PageTop,
  SearchBox,
  StatusLine,
  UnreadRows,
  buttonClass,
  handFocus,
  removedRowSuccessor,
  useSidePanel,
  IconButton,
} from '../frame/kit'
import type { RegisterGuard, StaffApi } from '../frame/records'
import { teamColumns, teamRows, teamSections, teamsPanelFor, type TeamRowsBySection, type TeamSectionId } from './lists'
import { sameTeamsPanel, teamsPanelKey, teamsPanelTitle, type TeamsPanel } from './panel'
import { noMemberFilters, type MemberFilterValues, type TeamsCommand, type TeamsData } from './records'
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
export const loadingText = 'Loading teams…'
const noMatchText = 'No matching records'

const newMember: TeamsPanel = { type: 'member' }
const newTeam: TeamsPanel = { type: 'team' }
const filtersPanel: TeamsPanel = { type: 'filters' }
const noRows: readonly never[] = []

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

/** The section's list with nothing in it; members and teams offer to add the first. */
function emptySection(section: TeamSectionId, openNew: () => void): EmptyListState {
  if (section === 'activity') return { title: 'No changes yet', Icon: RotateCcwClock }
  return {
    title: section === 'teams' ? 'No teams yet' : 'No members yet',
    Icon: UsersRound,
    action: (
      <button type="button" className="ops-button" onClick={openNew}>
        <Plus size={14} aria-hidden="true" />
        {section === 'teams' ? 'Create team' : 'Add member'}
      </button>
    ),
  }
}

interface TeamsListProps<S extends TeamSectionId> {
  section: S
  rows: readonly TeamRowsBySection[S][]
  panel: TeamsPanel | undefined
  toggle: (next: TeamsPanel) => void
  empty: ReactNode
  /** What the list's live line says while it has no rows to page through. */
  status: string
  /** Only a change of this returns the rows to their first page: a refetch keeps the place. */
  view: string
}

function TeamsList<S extends TeamSectionId>({ section, rows, panel, toggle, empty, status, view }: TeamsListProps<S>) {
  const selected =
    panel === undefined ? undefined : rows.find((row) => sameTeamsPanel(teamsPanelFor(section, row), panel))
  const newestFirst = section === 'activity'
  return (
    <DataGrid
      rows={rows}
      columns={teamColumns[section]}
      title={teamSections.find((item) => item.id === section)?.name ?? ''}
      empty={empty}
      status={status}
      view={view}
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
  // While another page loads, the pager stays in place of the rows that went, with the focus; a
  // later page that fails to read keeps it too, so that the way back is there.
  if (!useKeptPager(teams.page > 1 || Boolean(cursor), teams.loading)) return null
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
  const column = useRef<HTMLDivElement>(null)
  // The row whose record the save in flight removes.
  const removing = useRef<string | undefined>(undefined)
  // The save succeeded: nothing is unsaved any more, so the panel closes without asking. A removed
  // record's row goes with the refetch, and the focus that went back to it with the panel must
  // not fall with it.
  const saved = () => {
    const key = removing.current
    removing.current = undefined
    if (key !== undefined && column.current !== null) handFocus(removedRowSuccessor(column.current, key))
    side.finish()
  }
  const saving = useTeamsSave(api, teams, saved)
  const send = (command: TeamsCommand) => {
    removing.current = command.action === 'remove' ? command.uid : command.action === 'delete' ? command.id : undefined
    void saving.save(command)
  }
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

  // The list it reloads takes the focus from the Retry that goes.
  const retry = () => {
    handFocus(() => column.current?.querySelector('table.ops-grid'))
    teams.reload()
  }

  const filtered = search.trim() !== '' || (section === 'members' && hasMemberFilter(filters))
  const newPanel = section === 'teams' ? newTeam : newMember
  const paneShown = panel !== undefined && data !== undefined
  // Activity records the answer held but the console could not read.
  const unread = section === 'activity' && data !== undefined ? data.unread : 0

  const rows = useMemo(
    () => (data === undefined ? noRows : teamRows(section, data, { search, filters, workspace })),
    [data, section, search, filters, workspace],
  )

  // The list stays while it loads or fails, so that its live line is there to say what comes:
  // the loading state, then its rows' range or its empty state. An answer whose every record was
  // left out is not an empty record: the unread line says what happened.
  const { empty, status } =
    teams.error !== undefined
      ? {
          empty: (
            <div className="publishing-list-feedback">
              <StatusLine error>{teams.error}</StatusLine>
              <Button className={buttonClass} onClick={retry}>
                Retry
              </Button>
            </div>
          ),
          status: '',
        }
      : listEmpty({
          rows: rows.length,
          loading: data === undefined ? loadingText : undefined,
          unread,
          narrowed: filtered ? { title: noMatchText, Icon: UsersRound, clear: clearFilters } : undefined,
          none: emptySection(section, () => moveTo(newPanel)),
        })
  const view = [teams.page, search, filters.team, filters.role, filters.status].join('\n')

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
        <div className="publishing-list-column ops-body" ref={column}>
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
          {/* The save feedback shows here while no panel is open; the line is always there to say it. */}
          <StatusLine error={saving.feedback.error}>{panel === undefined ? saving.feedback.text : ''}</StatusLine>
          {/* A grid of its own per section, so sorting and row paging start over on a tab change. */}
          <TeamsList
            key={section}
            section={section}
            rows={rows}
            panel={panel}
            toggle={toggle}
            empty={empty}
            status={status}
            view={view}
          />
          <UnreadRows count={unread} />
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
            {/* Refusing input while a save is in flight, not disabled: the focus stays where it is. */}
            <fieldset
              key={teamsPanelKey(panel)}
              className="ops-local"
              aria-disabled={saving.busy ? true : undefined}
              onChange={() => {
                if (panel.type !== 'filters' && !saving.busy) side.changed()
              }}
            >
              <TeamsPanelBody
                panel={panel}
                data={data}
                workspace={workspace}
                self={self}
                filters={filters}
                setFilters={setFilters}
                save={send}
                busy={saving.busy}
              />
            </fieldset>
            {/* One line whose regions keep their roles: "Saving…" is polite, a failure an alert. */}
            <StatusLine error={!saving.busy && saving.feedback.error}>
              {saving.busy ? 'Saving…' : saving.feedback.text}
            </StatusLine>
          </aside>
        ) : null}
      </div>
    </section>
  )
}
