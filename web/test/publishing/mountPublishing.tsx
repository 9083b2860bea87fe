// Mounts the publishing page the way the desk does: one guard slot, and `navigate` as a guarded
// visit that changes the publishing view (a visit to the same view changes nothing and asks nothing).
import { render } from '@testing-library/react'
import type { ConnectedWorkspaceId, EditorialRole, PublishingView } from '../../src/frame/records'
import PublishingWorkspace from '../../src/publishing/PublishingWorkspace'
import { pageDesk } from '../desk/pageDesk'
import type { FakeService } from '../fake-service'

export interface MountOptions {
  workspace?: ConnectedWorkspaceId
  role?: EditorialRole
  intent?: string
  view?: PublishingView
  includeGroup?: boolean
}

function sameView(a: PublishingView | undefined, b: PublishingView | undefined): boolean {
  return a?.type === b?.type && a?.value === b?.value
}

export function mountPublishing(service: FakeService, options: MountOptions = {}) {
  const workspace = options.workspace ?? 'group'
  const api = service.api.forDesk(workspace)
  const desk = pageDesk<PublishingView>(options.view, sameView)

  function Desk() {
    return (
      <PublishingWorkspace
        api={api}
        role={options.role ?? 'publisher'}
        workspace={workspace}
        intent={options.intent}
        view={desk.useView()}
        navigate={desk.navigate}
        replace={desk.replace}
        guard={desk.registerGuard}
        includeGroup={options.includeGroup ?? false}
      />
    )
  }

  const view = render(<Desk />)
  const { slot, registerGuard, navigate, replace, allowLeave, current, visit } = desk
  return { ...view, slot, registerGuard, navigate, replace, allowLeave, current, visit }
}
