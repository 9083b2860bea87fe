// Where the keyboard focus goes when a change removes a grid's row from outside the row (its side
// panel, say): the row that takes its place, else the one before it, else the empty list's action,
// else the list itself. A row removed while the focus is inside it needs none of this: the focus
// keeper hands it to the row's neighbour.
function shownRows(list: ParentNode): Element[] {
  return Array.from(list.querySelectorAll('.ops-grid tbody tr[data-key]'))
}

/**
 * The successor of the shown row with this key, asked again as the list changes: the row now at
 * its place (the next one, or one that moved up from a later page), else the last row before it.
 */
export function removedRowSuccessor(list: ParentNode, key: string): () => Element | null {
  const place = Math.max(
    shownRows(list).findIndex((row) => row.getAttribute('data-key') === key),
    0,
  )
  return () => {
    const rows = shownRows(list).filter((row) => row.getAttribute('data-key') !== key)
    const row = rows.length > 0 ? rows[Math.min(place, rows.length - 1)] : undefined
    return (
      row?.querySelector('button.ops-open') ??
      list.querySelector('.ops-empty button') ??
      list.querySelector('table.ops-grid')
    )
  }
}
