// Stand-ins for the working areas' page modules in desk tests: each records the
// props it was given and how often it was mounted, and the guarded ones fill the
// guard slot the way the real pages do.
import { lazy, useEffect, useRef } from 'react'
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
}

function record<P>(): PageRecord<P> {
  return {
    mounts: 0,
    props: [],
    last() {
      return this.props[this.props.length - 1]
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
  reset() {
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
    entry.mounts += 1
  }, [entry])
}

function useGuard(guard: (fn?: () => boolean) => void) {
  useEffect(() => {
    guard(() => fakePages.guard())
    return () => guard()
  }, [guard])
}

function LocalDataPage(props: LocalDataPageProps) {
  useRecorded(fakePages.localData, props)
  useGuard(props.guard)
  return <p data-testid="page">local data {props.page}</p>
}

function TeamsWorkspace(props: TeamsPageProps) {
  useRecorded(fakePages.teams, props)
  useGuard(props.guard)
  return <p data-testid="page">teams</p>
}

function OverviewWorkspace(props: OverviewPageProps) {
  useRecorded(fakePages.overview, props)
  return <p data-testid="page">overview</p>
}

function PublishingWorkspace(props: PublishingPageProps) {
  useRecorded(fakePages.publishing, props)
  useGuard(props.guard)
  return (
    <div data-testid="page">
      publishing
      <input aria-label="Search articles" data-context-search defaultValue="draft" />
    </div>
  )
}

function SupportWorkspace(props: SupportPageProps) {
  useRecorded(fakePages.support, props)
  useGuard(props.guard)
  return (
    <div data-testid="page">
      support {props.intent ?? ''} {props.selected ?? ''}
      <button type="button" onClick={() => props.navigate('demo-1')}>
        Open demo-1
      </button>
    </div>
  )
}

export const fakeModules = {
  localDataModule: lazy(async () => ({ default: LocalDataPage })),
  teamsModule: lazy(async () => ({ default: TeamsWorkspace })),
  overviewModule: lazy(async () => ({ default: OverviewWorkspace })),
  publishingModule: lazy(async () => ({ default: PublishingWorkspace })),
  supportModule: lazy(async () => ({ default: SupportWorkspace })),
}
