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

/** Longest fault text shown to staff; a longer one is more likely a dump than a message. */
export const failureTextLimit = 200

/**
 * A fault's own message when it is fit to show: one short line of printable text. Anything else
 * (not an error, an empty or long message, several lines, control characters) gives nothing.
 */
export function safeFailureText(failure: unknown): string | undefined {
  if (!(failure instanceof Error) || typeof failure.message !== 'string') return undefined
  const text = failure.message.trim()
  if (text === '' || text.length > failureTextLimit) return undefined
  if (/[\p{Cc}\p{Cf}\p{Co}\p{Cn}\u2028\u2029]/u.test(text)) return undefined
  return text
}

// Every control and format character, and the line and paragraph separators, by category rather
// than by a list: in a name from outside they can reorder, hide or break what is shown, so that
// "invoice\u202Egnp.exe" reads as "invoiceexe.png". Letters, marks and spaces of every script stay.
const hiddenCharacters = /[\p{Cc}\p{Cf}\p{Zl}\p{Zp}]/gu

/** A file name from a sender as it may be shown and offered for download; empty reads "attachment". */
export function displayFileName(name: string | null | undefined): string {
  const shown = typeof name === 'string' ? name.replace(hiddenCharacters, '') : ''
  return shown.trim() === '' ? 'attachment' : shown
}
