// Mounts the support page the way the desk does: one guard slot, and `navigate`
// as a guarded visit that changes the selected inquiry.
import { act, render } from '@testing-library/react'
import { useState } from 'react'
import { vi } from 'vitest'
import type { InboxRole, NavigationGuard } from '../../src/frame/records'
import SupportWorkspace from '../../src/support/SupportWorkspace'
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
  const slot: { guard?: NavigationGuard } = {}
  const registerGuard = vi.fn((guard?: NavigationGuard) => {
    slot.guard = guard
  })
  const allowLeave = () => (slot.guard ? slot.guard() : true)
  const desk: { selected: string | undefined; move?: (messageId?: string) => void } = { selected: options.selected }

  const navigate = vi.fn((messageId?: string) => {
    if (messageId === desk.selected) return true
    if (!allowLeave()) return false
    desk.selected = messageId
    desk.move?.(messageId)
    return true
  })

  function Desk() {
    const [selected, setSelected] = useState(options.selected)
    desk.move = setSelected
    return (
      <SupportWorkspace
        api={api}
        workspace={workspace}
        role={options.role ?? 'support'}
        intent={options.intent}
        selected={selected}
        navigate={navigate}
        guard={registerGuard}
      />
    )
  }

  const view = render(<Desk />)
  return {
    ...view,
    slot,
    registerGuard,
    navigate,
    /** What the desk asks before every move. */
    allowLeave,
    /** A move that does not come from the page, such as the window bar's history buttons. */
    visit: (messageId?: string) => act(() => navigate(messageId)),
  }
}

/** Bodies of the inbox searches, in order. */
export function searchBodies(service: FakeService): unknown[] {
  return service.callsTo('/staff/inbox/search').map((call) => call.body)
}
