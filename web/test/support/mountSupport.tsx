// Mounts the support page the way the desk does: one guard slot, and `navigate`
// as a guarded visit that changes the selected inquiry.
import { render } from '@testing-library/react'
import type { InboxRole } from '../../src/frame/records'
import SupportWorkspace from '../../src/support/SupportWorkspace'
import { pageDesk } from '../desk/pageDesk'
import type { FakeService } from '../fake-service'

export interface MountOptions {
  workspace?: 'group' | 'zelvo' | 'pendrel'
  role?: InboxRole
  intent?: string
  selected?: string
}

export function mountSupport(service: FakeService, options: MountOptions = {}) {
  const workspace = options.workspace ?? 'group'
  const api = service.api.forDesk(workspace)
  const desk = pageDesk<string>(options.selected, (a, b) => a === b)

  function Desk() {
    return (
      <SupportWorkspace
        api={api}
        workspace={workspace}
        role={options.role ?? 'support'}
        intent={options.intent}
        selected={desk.useView()}
        navigate={desk.navigate}
        guard={desk.registerGuard}
      />
    )
  }

  const view = render(<Desk />)
  const { slot, registerGuard, navigate, allowLeave, visit } = desk
  return { ...view, slot, registerGuard, navigate, allowLeave, visit }
}

/** Bodies of the inbox searches, in order. */
export function searchBodies(service: FakeService): unknown[] {
  return service.callsTo('/staff/inbox/search').map((call) => call.body)
}
