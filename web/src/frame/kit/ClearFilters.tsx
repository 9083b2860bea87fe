import type { MouseEvent } from 'react'

export interface ClearFiltersProps {
  /** Empties the list's search and filters. */
  clear: () => void
}

/** The search field of the list around an element: the nearest one up its ancestors. */
function listSearchField(from: Element): HTMLElement | null {
  for (let box = from.parentElement; box !== null; box = box.parentElement) {
    const field = box.querySelector<HTMLElement>('input[data-context-search]')
    if (field !== null) return field
  }
  return null
}

/**
 * "Clear filters" in an empty list. The rows it brings back take its place, so the focus goes on
 * to the list's search field, where the next key belongs, instead of falling with the button.
 */
export function ClearFilters({ clear }: ClearFiltersProps) {
  const click = (event: MouseEvent<HTMLButtonElement>) => {
    const field = listSearchField(event.currentTarget)
    clear()
    field?.focus()
  }
  return (
    <button type="button" className="ops-button" onClick={click}>
      Clear filters
    </button>
  )
}
