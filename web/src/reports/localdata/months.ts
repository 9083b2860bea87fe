// Calendar months as YYYY-MM text, always through the device's local calendar.

const pad = (value: number, width: number) => String(value).padStart(width, '0')

/** The local calendar month of the date. */
export function monthKey(date: Date): string {
  return `${pad(date.getFullYear(), 4)}-${pad(date.getMonth() + 1, 2)}`
}

/** The month n calendar months after the given one (n may be negative). */
export function addMonths(month: string, count: number): string {
  const [year, number] = month.split('-').map(Number)
  const date = new Date(2000, 0, 1, 12)
  // Set the year apart: the Date constructor reads years below 100 as 19xx.
  date.setFullYear(year, number - 1 + count, 1)
  return monthKey(date)
}

/** The 1st of the month at local noon, so that no time zone shift moves it to another month. */
export function monthDate(month: string): Date {
  const [year, number] = month.split('-').map(Number)
  const date = new Date(2000, 0, 1, 12)
  date.setFullYear(year, number - 1, 1)
  return date
}
