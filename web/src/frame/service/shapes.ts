// Readers of the service's answers. Every area reads what the service sends through these before a
// page uses it, under one rule: a row of a list that is not a record of its kind is left out; a
// single record (a thread, an article, the list answer itself) that is not of its shape fails the
// read, which shows the connection text like any failure that is not a refusal.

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
/** Any value but null: an opaque token the console only sends back. */
export const present: Reader<unknown> = kind(
  'present',
  (value): value is unknown => value !== undefined && value !== null,
)
/** Any record, its keys unread. */
export const record: Reader<Fields> = kind('a record', isRecord)
/** Anything at all, carried unread. */
export const anything: Reader<unknown> = (value) => value

export function optional<T>(read: Reader<T>): Reader<T | undefined> {
  return (value) => (value === undefined ? undefined : read(value))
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

/** A list of records: the rows that do not read are left out, the list itself must be one. */
export function rowsOf<T>(read: Reader<T>): Reader<T[]> {
  return (value) => {
    if (!Array.isArray(value)) throw new AnswerShapeError('not a list')
    const rows: T[] = []
    for (const item of value) {
      try {
        rows.push(read(item))
      } catch (failure) {
        if (!(failure instanceof AnswerShapeError)) throw failure
      }
    }
    return rows
  }
}

export type RecordReaders<T> = { [K in keyof T]-?: Reader<T[K]> }

/**
 * A record whose named keys read. Keys it does not name are carried unchanged, so a record the
 * console sends back keeps what it does not know; an absent optional key stays absent.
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
      if (read !== undefined || Object.hasOwn(value, key)) result[key] = read
    }
    return result as T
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
