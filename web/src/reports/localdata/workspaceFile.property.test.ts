import fc from 'fast-check'
import { describe, expect, it } from 'vitest'
import { exampleData } from './example'
import { LocalDataError, checkMessage, fileMessages, readWorkspaceFile, workspaceMessage } from './workspaceFile'

const now = new Date('2026-06-15T12:00:00Z')
const workspace = 'group'
const valid = { workspace, ...exampleData(now) }
const validText = JSON.stringify(valid)

type Json = unknown
type Path = (string | number)[]

function paths(value: Json, at: Path = []): Path[] {
  if (typeof value !== 'object' || value === null) return [at]
  const keys = Array.isArray(value) ? value.map((_, index) => index) : Object.keys(value)
  return [at, ...keys.flatMap((key) => paths((value as Record<string | number, Json>)[key], [...at, key]))]
}

const allPaths = paths(valid).filter((path) => path.length > 0)

type Change =
  | { kind: 'set'; path: Path; value: Json }
  | { kind: 'drop'; path: Path }
  | { kind: 'add'; path: Path; key: string; value: Json }

function changed(change: Change): Json {
  const copy = structuredClone(valid) as Json
  const parentPath = change.kind === 'add' ? change.path : change.path.slice(0, -1)
  let parent = copy as Record<string | number, Json>
  for (const key of parentPath) parent = parent[key] as Record<string | number, Json>
  if (change.kind === 'add') {
    if (typeof parent === 'object' && parent !== null) (parent as Record<string, Json>)[change.key] = change.value
    return copy
  }
  const last = change.path[change.path.length - 1]
  if (change.kind === 'set') parent[last] = change.value
  else if (Array.isArray(parent)) parent.splice(last as number, 1)
  else delete parent[last]
  return copy
}

const path = fc.constantFrom(...allPaths)
const change: fc.Arbitrary<Change> = fc.oneof(
  fc.record({ kind: fc.constant('set' as const), path, value: fc.jsonValue({ maxDepth: 3 }) }),
  fc.record({ kind: fc.constant('drop' as const), path }),
  fc.record({
    kind: fc.constant('add' as const),
    path: fc.constantFrom([], ...allPaths),
    key: fc.oneof(fc.string({ maxLength: 8 }), fc.constantFrom('__proto__', 'constructor', 'budget', 'months')),
    value: fc.jsonValue({ maxDepth: 2 }),
  }),
)

// A change to the text itself: a character put in, taken out or replaced somewhere in the file.
const textChange = fc
  .record({ at: fc.nat({ max: validText.length }), drop: fc.nat({ max: 3 }), put: fc.string({ maxLength: 3 }) })
  .map(({ at, drop, put }) => validText.slice(0, at) + put + validText.slice(at + drop))

const fixed = new Set<string>([...Object.values(fileMessages), workspaceMessage(workspace)])

/** The file loads, or is refused with exactly one of the checker's own messages; nothing else escapes. */
function loadsOrRefuses(text: string): void {
  let failure: unknown
  try {
    readWorkspaceFile(text, workspace, now)
    return
  } catch (error) {
    failure = error
  }
  expect(failure).toBeInstanceOf(LocalDataError)
  const { message } = failure as LocalDataError
  const name = /^Check (.+) in your local data\.$/.exec(message)?.[1]
  expect(fixed.has(message) || (name !== undefined && message === checkMessage(name))).toBe(true)
}

describe('workspace file checker', () => {
  it('loads the valid file it starts from', () => {
    expect(readWorkspaceFile(validText, workspace, now).months).toHaveLength(12)
  })

  it('loads or refuses with one of its messages whatever value is changed, dropped or added', () => {
    fc.assert(
      fc.property(change, (one) => loadsOrRefuses(JSON.stringify(changed(one)))),
      { numRuns: 2000 },
    )
  })

  it('loads or refuses with one of its messages whatever is typed into the text', () => {
    fc.assert(fc.property(textChange, loadsOrRefuses), { numRuns: 1000 })
  })
})
