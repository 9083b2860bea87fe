// Mounts the publishing page the way the desk does: one guard slot, and `navigate` as a guarded
// visit that changes the publishing view (a visit to the same view changes nothing and asks nothing).
import { act, render } from '@testing-library/react'
import { useState } from 'react'
import { vi } from 'vitest'
import type { ConnectedWorkspaceId, EditorialRole, NavigationGuard, PublishingView } from '../../src/frame/records'
import PublishingWorkspace from '../../src/publishing/PublishingWorkspace'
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
  const slot: { guard?: NavigationGuard } = {}
  const registerGuard = vi.fn((guard?: NavigationGuard) => {
    slot.guard = guard
  })
  const allowLeave = () => (slot.guard ? slot.guard() : true)
  const desk: { view: PublishingView | undefined; move?: (view?: PublishingView) => void } = { view: options.view }

  const navigate = vi.fn((view?: PublishingView) => {
    if (sameView(view, desk.view)) return true
    if (!allowLeave()) return false
    desk.view = view
    desk.move?.(view)
    return true
  })

  function Desk() {
    const [view, setView] = useState(options.view)
    desk.move = setView
    return (
      <PublishingWorkspace
        api={api}
        role={options.role ?? 'publisher'}
        workspace={workspace}
        intent={options.intent}
        view={view}
        navigate={navigate}
        guard={registerGuard}
        includeGroup={options.includeGroup ?? false}
      />
    )
  }

  const view = render(<Desk />)
  return {
    ...view,
    slot,
    registerGuard,
    navigate,
    allowLeave,
    /** The view the desk shows now. */
    current: () => desk.view,
    /** A move that does not come from the page, such as the window bar's history buttons. */
    visit: (next?: PublishingView) => act(() => navigate(next)),
  }
}
