// Text helpers shared by the lists and panels.

const dateTimeFormat = new Intl.DateTimeFormat(undefined, { dateStyle: 'medium', timeStyle: 'short' })

/** A service time in the web view's own locale; anything unreadable reads "Date unavailable". */
export function formatDateTime(value: string | null | undefined): string {
  if (typeof value !== 'string' || value.trim() === '') return 'Date unavailable'
  const date = new Date(value)
  if (Number.isNaN(date.getTime())) return 'Date unavailable'
  return dateTimeFormat.format(date)
}

/** Up to two upper-case letters for an avatar, from a name or an e-mail address. */
export function initials(nameOrAddress: string | null | undefined): string {
  if (typeof nameOrAddress !== 'string') return ''
  return (
    nameOrAddress
      .split(/[\s@.]+/)
      .filter((piece) => piece !== '')
      .slice(0, 2)
      // Whole code points, so a name that starts outside the basic plane keeps its letter.
      .map((piece) => String.fromCodePoint(piece.codePointAt(0) ?? 0))
      .join('')
      .toUpperCase()
  )
}
