import type { ReactNode } from 'react'
import type { LucideIcon } from 'lucide-react'
import { ClearFilters } from './ClearFilters'
import { EmptyState } from './EmptyState'
import { ListSkeleton } from './skeletons'

export interface EmptyListState {
  title: string
  Icon: LucideIcon
  /** The empty state's way on (a list that can be filled offers it). */
  action?: ReactNode
}

export interface ListEmptyOptions {
  /** How many rows the list shows: with any, it has no empty state. */
  rows: number
  /** The loading label while the list waits for its answer. */
  loading?: string
  /** Rows of the answer left out: the list's unread line says so, and no empty state claims there is nothing. */
  unread: number
  /** Set while a search or filter narrows the list: its empty state offers to clear them. */
  narrowed?: { title: string; Icon: LucideIcon; clear: () => void }
  /** The list with nothing in it. */
  none: EmptyListState
}

export interface ListEmpty {
  /** What the grid shows under its header row. */
  empty: ReactNode
  /** What the grid's live line says of it (`DataGrid`'s `status`). */
  status: string
}

const nothing: ListEmpty = { empty: null, status: '' }

/**
 * The empty state of a list and the words its live line says of it: the skeleton while it loads,
 * "No matching …" with a way to clear the filters, or the list's own "nothing yet"; nothing at all
 * when rows show or when rows were left out of the answer.
 */
export function listEmpty({ rows, loading, unread, narrowed, none }: ListEmptyOptions): ListEmpty {
  if (rows > 0) return nothing
  if (loading !== undefined) return { empty: <ListSkeleton label={loading} live={false} />, status: loading }
  if (unread > 0) return nothing
  if (narrowed !== undefined) {
    const empty = (
      <EmptyState title={narrowed.title} Icon={narrowed.Icon}>
        <ClearFilters clear={narrowed.clear} />
      </EmptyState>
    )
    return { empty, status: narrowed.title }
  }
  return {
    empty: (
      <EmptyState title={none.title} Icon={none.Icon}>
        {none.action}
      </EmptyState>
    ),
    status: none.title,
  }
}
