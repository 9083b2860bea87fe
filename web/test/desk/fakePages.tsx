// Stand-ins for the working areas' page modules in desk tests: each records the
// props it was given and how often it was mounted, and the guarded ones fill the
// guard slot the way the real pages do.
import { lazy, useEffect, useRef, useState, type ReactNode } from 'react'
import { vi } from 'vitest'
import type {
  LocalDataPageProps,
  OverviewPageProps,
  PublishingPageProps,
  SupportPageProps,
  TeamsPageProps,
} from '../../src/frame/desk'

export interface PageRecord<P> {
  mounts: number
  props: P[]
  last(): P
  mounted(): void
}

function record<P>(): PageRecord<P> {
  return {
    mounts: 0,
    props: [],
    last() {
      return this.props[this.props.length - 1]
    },
    mounted() {
      this.mounts += 1
    },
  }
}

export const fakePages = {
  localData: record<LocalDataPageProps>(),
  teams: record<TeamsPageProps>(),
  overview: record<OverviewPageProps>(),
  publishing: record<PublishingPageProps>(),
  support: record<SupportPageProps>(),
  /** What the guarded pages' guard answers; a test swaps the implementation. */
  guard: vi.fn(() => true),
  /** Pages (by their text: "support", "overview" …) that throw this while rendering, from their first render. */
  failing: new Map<string, unknown>(),
  /** What a page throws once its "Break page" button is pressed. */
  breakWith: new Error('The page broke.') as unknown,
  reset() {
    fakePages.failing.clear()
    fakePages.breakWith = new Error('The page broke.')
    for (const key of ['localData', 'teams', 'overview', 'publishing', 'support'] as const) {
      Object.assign(fakePages[key], { mounts: 0, props: [] })
    }
    fakePages.guard.mockReset().mockImplementation(() => true)
  },
}

function useRecorded<P>(entry: PageRecord<P>, props: P) {
  const counted = useRef(false)
  entry.props.push(props)
  useEffect(() => {
    if (counted.current) return
    counted.current = true
    entry.mounted()
  }, [entry])
}

// A fault of the page's own: from its first render, or once the page's button is pressed.
function useFault(name: string): ReactNode {
  const [broken, setBroken] = useState(false)
  if (fakePages.failing.has(name)) throw fakePages.failing.get(name)
  if (broken) throw fakePages.breakWith
  return (
    <button type="button" onClick={() => setBroken(true)}>
      Break page
    </button>
  )
}

function useGuard(guard: (fn?: () => boolean) => void) {
  useEffect(() => {
    guard(() => fakePages.guard())
    return () => guard()
  }, [guard])
}

function LocalDataPage(props: LocalDataPageProps) {
  useRecorded(fakePages.localData, props)
  const breaker = useFault('local data')
  useGuard(props.guard)
  return (
    <>
      <p data-testid="page">local data {props.page}</p>
      {breaker}
    </>
  )
}

function TeamsWorkspace(props: TeamsPageProps) {
  useRecorded(fakePages.teams, props)
  const breaker = useFault('teams')
  useGuard(props.guard)
  return (
    <>
      <p data-testid="page">teams</p>
      {breaker}
    </>
  )
}

function OverviewWorkspace(props: OverviewPageProps) {
  useRecorded(fakePages.overview, props)
  const breaker = useFault('overview')
  return (
    <>
      <p data-testid="page">overview</p>
      {breaker}
    </>
  )
}

function PublishingWorkspace(props: PublishingPageProps) {
  useRecorded(fakePages.publishing, props)
  const breaker = useFault('publishing')
  useGuard(props.guard)
  return (
    <>
      <div data-testid="page">
        publishing
        <input aria-label="Search articles" data-context-search defaultValue="draft" />
        <button type="button" onClick={() => props.replace({ type: 'editor', value: 'saved-piece' })}>
          Name the view saved-piece
        </button>
      </div>
      {breaker}
    </>
  )
}

function SupportWorkspace(props: SupportPageProps) {
  useRecorded(fakePages.support, props)
  const breaker = useFault('support')
  useGuard(props.guard)
  return (
    <>
      <div data-testid="page">
        support {props.intent ?? ''} {props.selected ?? ''}
        <button type="button" onClick={() => props.navigate('demo-1')}>
          Open demo-1
        </button>
      </div>
      {breaker}
    </>
  )
}

export const fakeModules = {
  localDataModule: lazy(async () => ({ default: LocalDataPage })),
  teamsModule: lazy(async () => ({ default: TeamsWorkspace })),
  overviewModule: lazy(async () => ({ default: OverviewWorkspace })),
  publishingModule: lazy(async () => ({ default: PublishingWorkspace })),
  supportModule: lazy(async () => ({ default: SupportWorkspace })),
}
