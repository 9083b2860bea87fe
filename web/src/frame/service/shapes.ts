// Readers of the service's answers. Every area reads what the service sends through these before a
// page uses it, under these rules: an optional key that is null reads as absent, as JSON services
// write an empty field; a row of a list that is not a record of its kind is left out and counted, so
// the page can say so; a single record (a thread, an article, the list answer itself) that is not of
// its shape fails the read, which shows the connection text like any failure that is not a refusal.

/** An answer, or a part of one, that is not of the shape the console reads. */
export class AnswerShapeError extends Error {
  /** Which part is wrong, as the keys down to it and what it is not: "entry › from › not a text". */
  readonly where: string

  constructor(where: string) {
    super(`The service's answer is not readable: ${where}.`)
    this.name = 'AnswerShapeError'
    this.where = where
  }
}

/** Reads one value: gives it in its checked form, or throws an `AnswerShapeError`. */
export type Reader<T> = (value: unknown) => T

export type Fields = Record<string, unknown>

export function isRecord(value: unknown): value is Fields {
  return typeof value === 'object' && value !== null && !Array.isArray(value)
}

function kind<T>(name: string, test: (value: unknown) => value is T): Reader<T> {
  return (value) => {
    if (!test(value)) throw new AnswerShapeError(`not ${name}`)
    return value
  }
}

export const text: Reader<string> = kind('a text', (value): value is string => typeof value === 'string')
export const flag: Reader<boolean> = kind('a flag', (value): value is boolean => typeof value === 'boolean')
export const integer: Reader<number> = kind('a whole number', (value): value is number => Number.isInteger(value))
export const number: Reader<number> = kind(
  'a number',
  (value): value is number => typeof value === 'number' && Number.isFinite(value),
)
/** Any value the answer holds, null included: an opaque token the console only sends back as it came. */
export const carried: Reader<unknown> = kind('present', (value): value is unknown => value !== undefined)
/** Any record, its keys unread. */
export const record: Reader<Fields> = kind('a record', isRecord)
/** Anything at all, carried unread. */
export const anything: Reader<unknown> = (value) => value

/** A key that may be absent; null is how many services write an absent key, and reads the same. */
export function optional<T>(read: Reader<T>): Reader<T | undefined> {
  return (value) => (value === undefined || value === null ? undefined : read(value))
}

export function oneOf<T extends string>(values: readonly T[]): Reader<T> {
  return kind(`one of ${values.join(', ')}`, (value): value is T => values.some((known) => known === value))
}

/** A list whose every item reads; one that does not fails the list. */
export function listOf<T>(read: Reader<T>): Reader<T[]> {
  return (value) => {
    if (!Array.isArray(value)) throw new AnswerShapeError('not a list')
    return value.map((item) => read(item))
  }
}

/** The rows of a list that read, and how many of its rows did not. */
export interface Rows<T> {
  rows: T[]
  unread: number
}

/** A list of records: the rows that do not read are left out and counted, the list itself must be one. */
export function rowsOf<T>(read: Reader<T>): Reader<Rows<T>> {
  return (value) => {
    if (!Array.isArray(value)) throw new AnswerShapeError('not a list')
    const rows: T[] = []
    let unread = 0
    for (const item of value) {
      try {
        rows.push(read(item))
      } catch (failure) {
        if (!(failure instanceof AnswerShapeError)) throw failure
        unread += 1
      }
    }
    return { rows, unread }
  }
}

/** How many rows of an answer's lists could not be read and are left out. */
export interface Unread {
  unread: number
}

export type RecordReaders<T> = { [K in keyof T]-?: Reader<T[K]> }

/**
 * A record whose named keys read. Keys it does not name are carried unchanged, so a record the
 * console sends back keeps what it does not know; an optional key that is absent or null is absent.
 */
export function recordOf<T>(fields: RecordReaders<T>): Reader<T> {
  const keys = Object.keys(fields) as (keyof T & string)[]
  return (value) => {
    if (!isRecord(value)) throw new AnswerShapeError('not a record')
    const result: Fields = { ...value }
    for (const key of keys) {
      let read: unknown
      try {
        read = fields[key](value[key])
      } catch (failure) {
        if (failure instanceof AnswerShapeError) throw new AnswerShapeError(`${key} › ${failure.where}`)
        throw failure
      }
      if (read === undefined) delete result[key]
      else result[key] = read
    }
    return result as T
  }
}

type ListKeys<T> = { [K in keyof T]-?: T[K] extends readonly unknown[] ? K : never }[keyof T]
type RowOf<L> = L extends readonly (infer R)[] ? R : never

/**
 * A record whose lists under the keys of `lists` are read row by row, as `rowsOf` reads them: each
 * keeps the rows that read, and `unread` counts the rows left out of all of them.
 */
export function recordWithRows<T, K extends ListKeys<T>>(
  fields: RecordReaders<Omit<T, K>>,
  lists: { [P in K]-?: Reader<RowOf<T[P]>> },
): Reader<T & Unread> {
  const listKeys = Object.keys(lists) as (K & string)[]
  const listReaders: Record<string, Reader<unknown>> = {}
  for (const key of listKeys) listReaders[key] = rowsOf(lists[key])
  const readAll = recordOf<Fields>({ ...(fields as Record<string, Reader<unknown>>), ...listReaders })
  return (value) => {
    const result = readAll(value)
    let unread = 0
    for (const key of listKeys) {
      const list = result[key] as Rows<unknown>
      result[key] = list.rows
      unread += list.unread
    }
    return { ...result, unread } as T & Unread
  }
}

/** Whether a value reads, for rules that tell kinds apart by their shape. */
export function reads(read: Reader<unknown>, value: unknown): boolean {
  try {
    read(value)
    return true
  } catch (failure) {
    if (failure instanceof AnswerShapeError) return false
    throw failure
  }
}
