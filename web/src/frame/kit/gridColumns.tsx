// The grid's column record and the column kinds every list builds its grid from.
import type { ReactNode } from 'react'
import type { LucideIcon } from 'lucide-react'
import { initials } from './text'

/** One column of a `DataGrid`. Sorting always compares the row field named by `key`. */
export interface GridColumn<Row = Record<string, unknown>> {
  key: string
  label: string
  /** Right-aligned, icon before the title, sorts descending first. */
  numeric?: boolean
  /** Its elided cells may grow wider. */
  wide?: boolean
  /** Hidden when the list column gets narrow; "first" goes sooner than "second". */
  drop?: 'first' | 'second'
  render?: (row: Row) => ReactNode
}

/** The row's field by name; rows are plain records. */
export function field(row: object, key: string): unknown {
  return (row as Record<string, unknown>)[key]
}

/** No value: undefined, null or NaN. */
export function isMissing(value: unknown): boolean {
  return value === undefined || value === null || (typeof value === 'number' && Number.isNaN(value))
}

/** A cell's text: the value as text, empty for no value. */
export function cellText(value: unknown): string {
  return isMissing(value) ? '' : String(value)
}

/** A column that shows the text of the row's field named by its key. */
function fieldColumn<Row extends object>(
  key: string,
  label: string,
  show: (text: string) => ReactNode,
): GridColumn<Row> {
  return { key, label, render: (row) => show(cellText(field(row, key))) }
}

/** The text elided, with the full text on hover. */
function Elided({ text }: { text: string }) {
  return (
    <span className="ops-elide" title={text}>
      {text}
    </span>
  )
}

/** A column whose cell is the row's field, elided, with the full text on hover. */
export function textColumn<Row extends object = Record<string, unknown>>(
  key: string,
  label: string,
  wide = false,
): GridColumn<Row> {
  return { ...fieldColumn<Row>(key, label, (text) => <Elided text={text} />), wide }
}

export interface PersonColumnOptions {
  /** The badge's letters for a name; the kit's initials unless given. */
  badge?: (name: string) => string
}

/** A person: the initials badge (hidden from assistive technology), then the elided name. */
export function personColumn<Row extends object = Record<string, unknown>>(
  key: string,
  label: string,
  { badge = initials }: PersonColumnOptions = {},
): GridColumn<Row> {
  return fieldColumn(key, label, (name) => (
    <>
      <span className="ops-initials" aria-hidden="true">
        {badge(name)}
      </span>
      <Elided text={name} />
    </>
  ))
}

/** The row's kind as an icon (hidden from assistive technology), then the elided text. */
export function iconColumn<Row extends object = Record<string, unknown>>(
  key: string,
  label: string,
  Icon: LucideIcon,
): GridColumn<Row> {
  return fieldColumn(key, label, (text) => (
    <>
      <Icon size={15} aria-hidden="true" />
      <Elided text={text} />
    </>
  ))
}

/** A status word as its label; the style sheet colours it by `data-status`. */
export function statusColumn<Row extends object = Record<string, unknown>>(
  key: string,
  label: string,
): GridColumn<Row> {
  return fieldColumn(key, label, (status) => (
    <span className="ops-status" data-status={status}>
      {status}
    </span>
  ))
}
