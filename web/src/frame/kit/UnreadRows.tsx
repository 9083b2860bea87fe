import { StatusLine } from './StatusLine'

/** What a list says of the rows of its answer that it could not read and leaves out. */
export function unreadRowsText(count: number): string {
  return count === 1
    ? '1 entry could not be read and is not shown.'
    : `${count.toLocaleString()} entries could not be read and are not shown.`
}

export interface UnreadRowsProps {
  /** Rows of the answer left out; none shows nothing. */
  count: number
}

/** The status line of a list whose answer held rows it could not read. */
export function UnreadRows({ count }: UnreadRowsProps) {
  return <StatusLine>{count > 0 ? unreadRowsText(count) : ''}</StatusLine>
}
