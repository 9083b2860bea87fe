import type { ReactNode } from 'react'
import { PlannedSection } from '../kit'
import { canOpen, isReady, scopedActor } from '../navigation'
import type { Session, StaffApi } from '../service'
import type { DeskLocation, PublishingView, RegisterGuard } from './location'
import {
  localDataModule as LocalDataPage,
  overviewModule as OverviewWorkspace,
  publishingModule as PublishingWorkspace,
  supportModule as SupportWorkspace,
  teamsModule as TeamsWorkspace,
} from './pageModules'

export const localDataPages: readonly string[] = [
  'staff',
  'queues',
  'approvals',
  'activity',
  'usage',
  'costs',
  'forecast',
]

export interface PageRouterProps {
  session: Session
  location: DeskLocation
  go: (page: string, intent?: string) => void
  change: (workspace: string) => void
  openPublishing: (view?: PublishingView) => boolean
  replacePublishing: (view: PublishingView) => void
  openInquiry: (messageId?: string) => boolean
  registerGuard: RegisterGuard
  includeGroup: boolean
}

// One bound client per session client and workspace, so pages that memoise
// their loads on the client keep them across renders and workspace round trips.
const deskClients = new WeakMap<StaffApi, Map<string, StaffApi>>()

export function deskClient(api: StaffApi, workspace: string): StaffApi {
  let clients = deskClients.get(api)
  if (!clients) {
    clients = new Map()
    deskClients.set(api, clients)
  }
  let client = clients.get(workspace)
  if (!client) {
    client = api.forDesk(workspace)
    clients.set(workspace, client)
  }
  return client
}

export function PageRouter(props: PageRouterProps): ReactNode {
  const { session, location, go, change, openPublishing, replacePublishing, openInquiry, registerGuard, includeGroup } =
    props
  const { actor } = session
  const { workspace, page, intent } = location

  if (page === 'settings' || !canOpen(actor, workspace, page)) return null

  if (localDataPages.includes(page)) {
    return (
      <LocalDataPage
        key={`${workspace}:${page}`}
        actor={actor}
        workspace={workspace}
        page={page}
        guard={registerGuard}
      />
    )
  }

  if (!isReady(workspace, page)) return <PlannedSection key={page} id={page} />

  const api = deskClient(session.api, workspace)
  const scoped = scopedActor(actor, workspace)

  if (page === 'teams') {
    return <TeamsWorkspace key={workspace} api={api} workspace={workspace} self={scoped.uid} guard={registerGuard} />
  }

  if (page === 'overview') {
    return <OverviewWorkspace key={workspace} api={api} actor={scoped} workspace={workspace} go={go} change={change} />
  }

  if (page === 'publishing' && scoped.editorial) {
    return (
      <PublishingWorkspace
        key={`${workspace}:${intent ?? ''}`}
        api={api}
        role={scoped.editorial}
        workspace={workspace}
        intent={intent}
        view={location.publishing}
        navigate={openPublishing}
        replace={replacePublishing}
        guard={registerGuard}
        includeGroup={includeGroup && !scoped.product}
      />
    )
  }

  if (page === 'support' && scoped.inbox) {
    return (
      <SupportWorkspace
        key={`${workspace}:${intent ?? ''}`}
        api={api}
        workspace={workspace}
        role={scoped.inbox}
        intent={intent}
        selected={location.inquiry}
        navigate={openInquiry}
        guard={registerGuard}
      />
    )
  }

  return null
}
