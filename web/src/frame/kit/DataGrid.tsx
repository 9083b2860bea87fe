import { useLayoutEffect, useMemo, useRef, useState, type ReactNode } from 'react'
import { ArrowDown, ArrowUp, ArrowUpDown, ChevronLeft, ChevronRight } from 'lucide-react'
import { cellText, field, isMissing, type GridColumn } from './gridColumns'
import { usePagerFocus } from './usePagerFocus'
import { IconButton } from './IconButton'

export interface DataGridProps<Row extends object> {
  rows: readonly Row[]
  columns: readonly GridColumn<Row>[]
  /** The table's accessible name. */
  title: string
  /** Shown under the header row when there are no rows. */
  empty?: ReactNode
  sortBy?: string
  descending?: boolean
  inspect?: (row: Row) => void
  selected?: Row
  /** Inspecting opens another view rather than a panel, so the open button has no expanded state. */
  links?: boolean
  paged?: boolean
  /** When given, only a change of this value returns the grid to its first page. */
  view?: unknown
  /**
   * What the list's live line says while it has no rows to page through: its loading label, or
   * the title of its empty state. The line stays in the page while the list reloads, so its next
   * words are spoken.
   */
  status?: string
}

export const gridPageSize = 20

const collator = new Intl.Collator('en', { numeric: true, sensitivity: 'base' })

/** Numbers by difference, everything else as text with the en collator (case and accents ignored, 9 before 10). */
export function compareGridValues(a: unknown, b: unknown): number {
  if (typeof a === 'number' && typeof b === 'number') return a - b
  return collator.compare(String(a), String(b))
}

interface Placed<Row> {
  row: Row
  /** Position in the list the page passed, the row's identity when it has no key. */
  index: number
}

/** A stable sorted copy; rows without a value for the key stay after the others in both directions. */
export function sortRows<Row extends object>(
  rows: readonly Row[],
  key: string | undefined,
  descending: boolean,
): Placed<Row>[] {
  const placed = rows.map((row, index) => ({ row, index }))
  if (key === undefined) return placed
  const direction = descending ? -1 : 1
  return placed.sort((x, y) => {
    const a = field(x.row, key)
    const b = field(y.row, key)
    const missingA = isMissing(a)
    const missingB = isMissing(b)
    if (missingA || missingB) return missingA === missingB ? 0 : missingA ? 1 : -1
    return direction * compareGridValues(a, b)
  })
}

function rowKey(row: object, index: number): string {
  const key = field(row, 'key')
  return isMissing(key) ? `#${index}` : `k:${String(key)}`
}

const grouping = new Intl.NumberFormat()

/** The open button of the shown row whose `key` is the given one, in the grids inside `container`. */
export function rowOpener(container: ParentNode, key: string): HTMLElement | null {
  const row = Array.from(container.querySelectorAll('.ops-grid tr[data-key]')).find(
    (item) => item.getAttribute('data-key') === key,
  )
  return row?.querySelector<HTMLElement>('button.ops-open') ?? null
}

export function DataGrid<Row extends object>({
  rows,
  columns,
  title,
  empty,
  sortBy,
  descending = false,
  inspect,
  selected,
  links = false,
  paged = true,
  view,
  status = '',
}: DataGridProps<Row>) {
  // Taken once: a page that switches views gives the grid a new identity instead.
  const [sort, setSort] = useState(() => ({ key: sortBy, descending }))
  const [pageIndex, setPageIndex] = useState(0)

  // Back to the first page when the view changes (or, without a view, when new rows arrive),
  // adjusted during render so that a stale page is never painted.
  const resetKey: unknown = view !== undefined ? view : rows
  const [seen, setSeen] = useState<{ key: unknown }>(() => ({ key: resetKey }))
  let currentIndex = pageIndex
  if (!Object.is(seen.key, resetKey)) {
    setSeen({ key: resetKey })
    setPageIndex(0)
    currentIndex = 0
  }

  const sorted = useMemo(() => sortRows(rows, sort.key, sort.descending), [rows, sort.key, sort.descending])

  const pageSize = paged ? gridPageSize : Math.max(rows.length, 1)
  const lastPage = Math.max(Math.ceil(rows.length / pageSize) - 1, 0)
  const shownPage = Math.min(currentIndex, lastPage)
  const start = shownPage * pageSize
  const shown = sorted.slice(start, start + pageSize)
  const onFirstPage = shownPage === 0
  const onLastPage = start + shown.length >= rows.length
  // The pager line stays in the page while the list has no pages, so that what it says next is heard.
  const pagerShown = rows.length > pageSize
  const { footer: pagerFooter, previous: previousButton, next: nextButton } = usePagerFocus(onFirstPage, onLastPage)

  const scrollBox = useRef<HTMLDivElement>(null)
  useLayoutEffect(() => {
    if (scrollBox.current) scrollBox.current.scrollTop = 0
  }, [shownPage, sorted])

  const sortOn = (column: GridColumn<Row>) => {
    setSort((current) =>
      current.key === column.key
        ? { key: current.key, descending: !current.descending }
        : { key: column.key, descending: column.numeric === true },
    )
    setPageIndex(0)
  }

  return (
    <>
      <div className="ops-grid-scroll" ref={scrollBox}>
        <table className="ops-grid" aria-label={title}>
          <thead>
            <tr>
              {columns.map((column) => {
                const active = sort.key === column.key
                const Icon = active ? (sort.descending ? ArrowDown : ArrowUp) : ArrowUpDown
                const icon = <Icon size={12} aria-hidden="true" />
                return (
                  <th
                    key={column.key}
                    scope="col"
                    data-numeric={column.numeric ? 'true' : 'false'}
                    data-drop={column.drop}
                    aria-sort={active ? (sort.descending ? 'descending' : 'ascending') : undefined}
                  >
                    <button type="button" onClick={() => sortOn(column)}>
                      {column.numeric ? icon : null}
                      {column.label}
                      {column.numeric ? null : icon}
                    </button>
                  </th>
                )
              })}
            </tr>
          </thead>
          <tbody>
            {shown.map(({ row, index }) => {
              const isSelected = selected !== undefined && row === selected
              return (
                <tr
                  key={rowKey(row, index)}
                  data-key={isMissing(field(row, 'key')) ? undefined : String(field(row, 'key'))}
                  data-selected={isSelected ? 'true' : 'false'}
                  data-inspect={inspect ? 'true' : 'false'}
                  onClick={inspect ? () => inspect(row) : undefined}
                >
                  {columns.map((column, position) => {
                    const content = column.render ? column.render(row) : cellText(field(row, column.key))
                    return (
                      <td
                        key={column.key}
                        data-numeric={column.numeric ? 'true' : 'false'}
                        data-wide={column.wide ? 'true' : 'false'}
                        data-drop={column.drop}
                      >
                        {position === 0 && inspect ? (
                          <button
                            type="button"
                            className="ops-open"
                            aria-expanded={links ? undefined : isSelected}
                            onClick={(event) => {
                              // The row's own click would inspect a second time.
                              event.stopPropagation()
                              inspect(row)
                            }}
                          >
                            {content}
                          </button>
                        ) : (
                          content
                        )}
                      </td>
                    )
                  })}
                </tr>
              )
            })}
          </tbody>
        </table>
      </div>
      {rows.length === 0 ? empty : null}
      <footer className="publishing-pagination" ref={pagerFooter} data-pager={pagerShown ? 'true' : 'false'}>
        <span aria-live="polite">
          {pagerShown ? `${start + 1}–${start + shown.length} of ${grouping.format(rows.length)}` : status}
        </span>
        {pagerShown ? (
          <>
            <IconButton
              ref={previousButton}
              label="Previous rows"
              Icon={ChevronLeft}
              disabled={onFirstPage}
              // Moves from the page on screen, which may be below the stored index after the list shrank.
              onClick={() => setPageIndex(Math.max(shownPage - 1, 0))}
            />
            <IconButton
              ref={nextButton}
              label="Next rows"
              Icon={ChevronRight}
              disabled={onLastPage}
              onClick={() => setPageIndex(Math.min(shownPage + 1, lastPage))}
            />
          </>
        ) : null}
      </footer>
    </>
  )
}
