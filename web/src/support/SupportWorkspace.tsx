import { useCallback, useMemo, useRef, useState } from 'react'
import { Headphones, RefreshCw, SlidersHorizontal } from 'lucide-react'
import {
  DataGrid,
  FilterPane,
  PageTop,
  SearchBox,
  StatusLine,
  UnreadRows,
  buttonClass,
  formatDateTime,
  personColumn,
  statusColumn,
  textColumn,
  useAsyncData,
  useDebouncedQuery,
  useFilterPane,
  listEmpty,
  IconButton,
  handFocus,
  landingAttribute,
  rowOpener,
} from '../frame/kit'
import type { GridColumn } from '../frame/kit'
import { allowedCategories, readInboxSearch } from '../frame/records'
import type { InboxRole, RegisterGuard, StaffApi } from '../frame/records'
import { InquiryCase } from './InquiryCase'
import { inboxSearchPath, type InboxEntry } from './records'
import {
  filtersForIntent,
  inboxOptions,
  inboxRows,
  inboxSearchBody,
  isFiltered,
  kindTabs,
  noFilters,
  statusFilterOptions,
} from './search'
import type { InboxFilters, InboxFolder, InboxRow } from './search'
import { SupportSelect } from './SupportSelect'
import './support.css'

export interface SupportWorkspaceProps {
  api: StaffApi
  workspace: string
  role: InboxRole
  intent?: string
  /** The inquiry open as a case; none shows the list. */
  selected?: string
  /** Opens a case, or returns to the list when called with nothing; false when the guard refused. */
  navigate: (messageId?: string) => boolean
  guard: RegisterGuard
}

/** The service answers at most this many entries per search. */
const resultWindow = 100

const filtersId = 'support-filters'
/** What a case shows while its thread is first read. */
const caseLoading = '.support-history-skeleton'
const statusTriggerId = 'support-inbox-status'

export const inboxColumns: GridColumn<InboxRow>[] = [
  personColumn<InboxRow>('sender', 'Sender'),
  { ...textColumn<InboxRow>('email', 'Email'), drop: 'first' },
  textColumn<InboxRow>('subject', 'Subject', true),
  {
    key: 'type',
    label: 'Type',
    drop: 'second',
    render: (row) => (
      <span className="support-kind" data-kind={row.type.toLowerCase()}>
        {row.type}
      </span>
    ),
  },
  {
    key: 'received',
    label: 'Received',
    numeric: true,
    render: (row) => {
      if (!row.received) return '—'
      const iso = new Date(row.received).toISOString()
      return <time dateTime={iso}>{formatDateTime(iso)}</time>
    },
  },
  statusColumn<InboxRow>('status', 'Status'),
]

export default function SupportWorkspace({
  api,
  workspace,
  role,
  intent,
  selected,
  navigate,
  guard,
}: SupportWorkspaceProps) {
  const allowed = useMemo(() => allowedCategories(role, workspace), [role, workspace])
  const [filters, setFilters] = useState<InboxFilters>(() => filtersForIntent(intent, allowed))
  // A choice that changes nothing keeps the filters, so it starts no search.
  const changeFilters = (change: Partial<InboxFilters>) =>
    setFilters((was) => {
      const next = { ...was, ...change }
      return next.folder === was.folder && next.status === was.status && next.kind === was.kind ? was : next
    })
  const search = useDebouncedQuery()
  const root = useRef<HTMLDivElement>(null)

  const fetcher = useCallback(
    (signal: AbortSignal) =>
      api
        .json(inboxSearchPath, { signal, body: inboxSearchBody(workspace, filters, search.query) })
        .then(readInboxSearch),
    [api, workspace, filters, search.query],
  )
  const result = useAsyncData(fetcher)
  const messages = useMemo<InboxEntry[]>(() => result.data?.messages ?? [], [result.data])
  const unread = result.data?.unread ?? 0
  // The service's window counts every entry it sent, read or not.
  const windowFull = messages.length + unread === resultWindow
  const rows = useMemo(() => inboxRows(messages), [messages])

  const caseOpen = selected !== undefined
  const { button: filtersButton, ...pane } = useFilterPane(!caseOpen, () =>
    root.current?.querySelector<HTMLElement>(`#${statusTriggerId}`),
  )

  const filterActive = filters.status !== '' || filters.folder !== 'all'
  const filtered = isFiltered(filters, search.query)
  const busy = result.loading || search.waiting
  const view = JSON.stringify([filters, search.query])

  const clearFilters = () => {
    setFilters(noFilters)
    search.setText('')
  }

  const selectedEntry = caseOpen ? messages.find((entry) => entry.messageId === selected) : undefined

  const { empty, status } = listEmpty({
    rows: rows.length,
    loading: busy ? 'Loading inquiries…' : undefined,
    unread,
    narrowed: filtered ? { title: 'No matching inquiries', Icon: Headphones, clear: clearFilters } : undefined,
    none: { title: 'No inquiries yet', Icon: Headphones },
  })
  const failed = result.error !== undefined
  const notices = unread > 0 || windowFull

  const openCase = (messageId: string) => {
    // The list goes hidden under the focused row; the case's heading takes the focus, or the case
    // itself once it has settled without one (unavailable, or failed before its entry was known).
    handFocus(() => {
      const inquiry = root.current?.querySelector<HTMLElement>('.support-case')
      if (!inquiry) return null
      return inquiry.querySelector<HTMLElement>('h1') ?? (inquiry.querySelector(caseLoading) ? null : inquiry)
    })
    navigate(messageId)
  }

  const backToList = (messageId: string) => {
    const list = root.current
    // Back on the list, the row of the case just left, when it is shown; else the list's heading.
    handFocus(() => (list ? (rowOpener(list, messageId) ?? list.querySelector<HTMLElement>('#support-heading')) : null))
    navigate()
  }

  return (
    <div ref={root} className="support-workspace" data-case={caseOpen}>
      <section className="support-list ops" aria-labelledby="support-heading" hidden={caseOpen}>
        <PageTop
          title="Support"
          id="support-heading"
          actions={
            <>
              <IconButton label="Refresh inbox" Icon={RefreshCw} unavailable={result.loading} onClick={result.reload} />
              <IconButton
                ref={filtersButton}
                label="Filters"
                Icon={SlidersHorizontal}
                expanded={pane.open}
                aria-controls={pane.open ? filtersId : undefined}
                data-active={filterActive}
                onClick={pane.toggle}
              />
            </>
          }
        />
        <div
          className={
            pane.open ? 'publishing-catalog-layout publishing-catalog-with-filters' : 'publishing-catalog-layout'
          }
        >
          <div className="publishing-list-column ops-body">
            <SearchBox label="Search inquiries" value={search.text} change={search.setText} apply={search.apply} />
            <div className="ops-tabs" role="group" aria-label="Inquiry sections">
              {kindTabs(allowed).map((tab) => (
                <button
                  key={tab.label}
                  type="button"
                  aria-pressed={filters.kind === tab.kind}
                  onClick={() => changeFilters({ kind: tab.kind, folder: 'all' })}
                >
                  {tab.label}
                </button>
              ))}
            </div>
            {/* The results stay in the page through a failure and its retry, so the grid's live line is
                heard, and the focus of a Retry that goes lands on them. */}
            <div
              className="support-results"
              aria-busy={busy}
              data-failed={failed}
              {...{ [landingAttribute]: true }}
              tabIndex={-1}
            >
              {failed && (
                <div className="publishing-list-feedback">
                  <StatusLine error>{result.error}</StatusLine>
                  <button type="button" className={buttonClass} onClick={result.reload}>
                    Retry
                  </button>
                </div>
              )}
              <DataGrid
                rows={rows}
                columns={inboxColumns}
                title="Inquiries"
                sortBy="received"
                descending
                links
                view={view}
                inspect={(row: InboxRow) => openCase(row.key)}
                status={failed ? '' : status}
                empty={failed ? null : empty}
              />
              <div className={notices ? 'publishing-list-feedback' : undefined}>
                <UnreadRows count={unread} />
                <StatusLine>{windowFull ? '100 results. Use search or filters to narrow the list.' : ''}</StatusLine>
              </div>
            </div>
          </div>
          {pane.open && (
            <FilterPane id={filtersId} dismiss={pane.close}>
              <SupportSelect
                label="Status"
                id={statusTriggerId}
                value={filters.status}
                options={statusFilterOptions}
                change={(status) => changeFilters({ status })}
              />
              <SupportSelect
                label="Inbox"
                value={filters.folder}
                options={inboxOptions(allowed)}
                change={(folder) => changeFilters({ folder: folder as InboxFolder, kind: '' })}
              />
            </FilterPane>
          )}
        </div>
      </section>
      {caseOpen && (
        <InquiryCase
          key={selected}
          api={api}
          messageId={selected}
          entry={selectedEntry}
          allowed={allowed}
          changed={result.refetch}
          guard={guard}
          back={() => backToList(selected)}
        />
      )}
    </div>
  )
}
