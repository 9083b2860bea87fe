// The table pages of work records: search, filter tabs, the grid and the record panel's content.
import { useDeferredValue, useLayoutEffect, useMemo, useRef, useState, type ReactNode } from 'react'
import { History, Inbox, ListChecks, type LucideIcon } from 'lucide-react'
import {
  DataGrid,
  SearchBox,
  handFocus,
  iconColumn,
  personColumn,
  statusColumn,
  useLatest,
  type GridColumn,
} from '../../frame/kit'
import { formatCell } from './formats'
import { workSections, type SectionId, type WorkRecord } from './vocabulary'

/** Filter tabs stop being useful beyond this many distinct values. */
export const maxFilterValues = 6

const rowIcons: Readonly<Record<Exclude<SectionId, 'staff'>, LucideIcon>> = {
  queues: Inbox,
  approvals: ListChecks,
  activity: History,
}

/** The first character of each of the first two blank-separated words, in upper case. */
export function nameBadge(name: string): string {
  return name
    .split(/\s+/)
    .filter((word) => word !== '')
    .slice(0, 2)
    .map((word) => String.fromCodePoint(word.codePointAt(0) ?? 0))
    .join('')
    .toUpperCase()
}

function plainText(value: string | number | undefined): string {
  return value === undefined ? '' : String(value)
}

export function workColumns(section: SectionId): GridColumn<WorkRecord>[] {
  return workSections[section].columns.map((column, index): GridColumn<WorkRecord> => {
    const base = { key: column.key, label: column.label, numeric: column.type === 'count' }
    if (index === 0 && section !== 'staff') {
      return { ...base, ...iconColumn<WorkRecord>(column.key, column.label, rowIcons[section]) }
    }
    if (index === 0) return { ...base, ...personColumn<WorkRecord>(column.key, column.label, { badge: nameBadge }) }
    if (column.key === 'status') return { ...base, ...statusColumn<WorkRecord>(column.key, column.label) }
    return {
      ...base,
      render: (row) => {
        const value = row[column.key]
        return (
          <span className="ops-elide" title={plainText(value)}>
            {value === undefined ? '' : formatCell(value, column.type)}
          </span>
        )
      },
    }
  })
}

/** The column's allowed values, or the distinct values in character order when there are few. */
export function filterValues(section: SectionId, rows: readonly WorkRecord[]): string[] {
  const { filter, columns } = workSections[section]
  const allowed = columns.find((column) => column.key === filter)?.allowed
  if (allowed) return [...allowed]
  const distinct = [...new Set(rows.map((row) => plainText(row[filter])))]
  if (distinct.length > maxFilterValues) return []
  // Plain code-unit order, so upper case sorts before lower case.
  return distinct.sort((a, b) => (a < b ? -1 : a > b ? 1 : 0))
}

/** Rows whose filter column equals the chosen value and that contain the search text in any field. */
export function matchingRows(
  section: SectionId,
  rows: readonly WorkRecord[],
  search: string,
  filter: string,
): WorkRecord[] {
  const needle = search.trim().toLowerCase()
  const { filter: filterKey, columns } = workSections[section]
  return rows.filter(
    (row) =>
      (filter === '' || row[filterKey] === filter) &&
      (needle === '' || columns.some((column) => plainText(row[column.key]).toLowerCase().includes(needle))),
  )
}

const countFormat = new Intl.NumberFormat()

/** The count of shown rows: 1 record, 0 records, 1,234 records. */
export function recordCount(count: number): string {
  return `${countFormat.format(count)} ${count === 1 ? 'record' : 'records'}`
}

export const noMatchTitle = 'No matching records'

export interface WorkTableProps {
  page: SectionId
  rows: readonly WorkRecord[]
  title: string
  empty: ReactNode
  selected?: WorkRecord
  /** With a row, opens its record panel; without, lets go of the selection. */
  inspect: (row?: WorkRecord) => void
  /**
   * Hears what the table now shows (its count, or that nothing matches), for the page's live
   * line, which stays while the table is made anew.
   */
  say?: (text: string) => void
}

const firstSort: Partial<Record<SectionId, string>> = { activity: 'at', approvals: 'date' }

export function WorkTable({ page, rows, title, empty, selected, inspect, say }: WorkTableProps) {
  const [text, setText] = useState('')
  const [filter, setFilter] = useState('')
  // Typing stays responsive while thousands of rows are filtered.
  const search = useDeferredValue(text)
  const section = workSections[page]
  const values = useMemo(() => filterValues(page, rows), [page, rows])
  const shown = useMemo(() => matchingRows(page, rows, search, filter), [page, rows, search, filter])
  const columns = useMemo(() => workColumns(page), [page])
  const lower = title.toLowerCase()
  const query = useRef<HTMLDivElement>(null)

  const outcome = rows.length > 0 && shown.length === 0 ? noMatchTitle : recordCount(shown.length)
  const sayRef = useLatest(say)
  // Before paint, so that the line never shows the count of the table this one replaced.
  useLayoutEffect(() => sayRef.current?.(outcome), [sayRef, outcome])

  const changeSearch = (next: string) => {
    setText(next)
    inspect()
  }
  const changeFilter = (next: string) => {
    setFilter(next)
    inspect()
  }
  const clear = () => {
    // "Clear filters" goes with the empty result; the emptied search box takes the focus.
    handFocus(() => query.current?.querySelector('input'))
    setText('')
    setFilter('')
    inspect()
  }

  const sortBy = firstSort[page]
  return (
    <>
      <div className="ops-query" ref={query}>
        <SearchBox label={`Search ${lower}`} value={text} change={changeSearch} apply={() => {}} />
        {/* Said through the page's live line, which outlives this table. */}
        <span className="ops-count">{recordCount(shown.length)}</span>
      </div>
      {values.length > 0 ? (
        <div className="ops-tabs" role="group" aria-label={`Filter by ${section.filter}`}>
          {['', ...values].map((value) => (
            <button key={value} type="button" aria-pressed={filter === value} onClick={() => changeFilter(value)}>
              {value === '' ? 'All' : value}
            </button>
          ))}
        </div>
      ) : null}
      <DataGrid
        rows={shown}
        columns={columns}
        title={title}
        selected={selected}
        sortBy={sortBy}
        descending={sortBy !== undefined}
        inspect={(row) => (row === selected ? inspect() : inspect(row))}
        empty={
          rows.length > 0 ? (
            <div className="ops-empty">
              <strong>{noMatchTitle}</strong>
              <button type="button" className="ops-button" onClick={clear}>
                Clear filters
              </button>
            </div>
          ) : (
            empty
          )
        }
      />
    </>
  )
}

export function RecordDetails({ page, row }: { page: SectionId; row: WorkRecord }) {
  return (
    <dl className="ops-detail">
      {workSections[page].columns.map((column) => {
        const value = row[column.key]
        return (
          <div key={column.key}>
            <dt>{column.label}</dt>
            <dd>{value === undefined ? '' : formatCell(value, column.type)}</dd>
          </div>
        )
      })}
    </dl>
  )
}
