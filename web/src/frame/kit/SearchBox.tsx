import type { FormEvent } from 'react'
import { Search } from 'lucide-react'

export interface SearchBoxProps {
  label: string
  value: string
  change: (text: string) => void
  /** Runs the search at once (Enter). */
  apply: () => void
}

export const searchMaxLength = 100

/** The list search field; Ctrl+F finds it by its data-context-search attribute. */
export function SearchBox({ label, value, change, apply }: SearchBoxProps) {
  const submit = (event: FormEvent<HTMLFormElement>) => {
    // Enter must search, never submit the page anywhere.
    event.preventDefault()
    apply()
  }
  return (
    <form role="search" className="publishing-list-search" onSubmit={submit}>
      <Search size={16} aria-hidden="true" />
      <input
        type="search"
        data-context-search=""
        aria-label={label}
        placeholder={label}
        maxLength={searchMaxLength}
        value={value}
        onChange={(event) => change(event.target.value)}
      />
    </form>
  )
}
