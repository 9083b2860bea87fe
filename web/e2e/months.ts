/** The month `count` months before this one, as a month field's value ("2026-03"). */
export function monthBefore(count: number): string {
  const date = new Date()
  date.setDate(1)
  date.setMonth(date.getMonth() - count)
  return `${date.getFullYear()}-${String(date.getMonth() + 1).padStart(2, '0')}`
}
