import type { ComponentType, LazyExoticComponent } from 'react'
import { preloadedLazy } from '../kit'
import type { Actor, ConnectedWorkspaceId, EditorialRole, InboxRole, ScopedActor } from '../navigation'
import type { StaffApi } from '../service'
import type { PublishingView, RegisterGuard } from './location'

// The props each working area's page takes from the router.

export interface LocalDataPageProps {
  actor: Actor
  workspace: ConnectedWorkspaceId
  page: string
  guard: RegisterGuard
}

export interface TeamsPageProps {
  api: StaffApi
  workspace: ConnectedWorkspaceId
  self: string
  guard: RegisterGuard
}

export interface OverviewPageProps {
  api: StaffApi
  actor: ScopedActor
  workspace: ConnectedWorkspaceId
  go: (page: string, intent?: string) => void
  change: (workspace: string) => void
}

export interface PublishingPageProps {
  api: StaffApi
  role: EditorialRole
  workspace: ConnectedWorkspaceId
  intent?: string
  view?: PublishingView
  navigate: (view?: PublishingView) => boolean
  replace: (view: PublishingView) => void
  guard: RegisterGuard
  includeGroup: boolean
}

export interface SupportPageProps {
  api: StaffApi
  workspace: ConnectedWorkspaceId
  role: InboxRole
  intent?: string
  selected?: string
  navigate: (messageId?: string) => boolean
  guard: RegisterGuard
}

export type PageModule<P> = LazyExoticComponent<ComponentType<P>>

// Each area's page is loaded on first use and stays loaded; the build inlines
// them into the one script. Every load starts as the console starts, so a page
// shown first needs no fallback.
export const localDataModule: PageModule<LocalDataPageProps> = preloadedLazy(
  () => import('../../reports/LocalDataPage'),
)
export const teamsModule: PageModule<TeamsPageProps> = preloadedLazy(() => import('../../teams/TeamsWorkspace'))
export const overviewModule: PageModule<OverviewPageProps> = preloadedLazy(
  () => import('../../reports/OverviewWorkspace'),
)
export const publishingModule: PageModule<PublishingPageProps> = preloadedLazy(
  () => import('../../publishing/PublishingWorkspace'),
)
export const supportModule: PageModule<SupportPageProps> = preloadedLazy(() => import('../../support/SupportWorkspace'))
