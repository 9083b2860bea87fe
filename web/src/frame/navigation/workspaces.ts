import type { ConnectedWorkspaceId, Workspace } from './types'

export const workspaces: readonly Workspace[] = [
  { id: 'group', name: 'Qel Group', company: 'qel', product: false, connected: true },
  { id: 'zelvo', name: 'ZELVO', company: 'qel', product: true, connected: true },
  { id: 'varrow', name: 'Varrow', company: 'qel', product: true, connected: false },
  { id: 'tessin', name: 'Tessin', company: 'qel', product: true, connected: false },
  { id: 'one', name: 'Qel One', company: 'qel', product: true, connected: false },
  { id: 'pendrel', name: 'Pendrel Works', company: 'pendrel', product: false, connected: true },
]

/** The connected workspace ids in table order: the allowed values of the stored workspace. */
export const connectedWorkspaceIds: readonly ConnectedWorkspaceId[] = workspaces
  .filter((workspace) => workspace.connected)
  .map((workspace) => workspace.id as ConnectedWorkspaceId)

function findWorkspace(id: string): Workspace | undefined {
  return workspaces.find((workspace) => workspace.id === id)
}

export function isConnected(id: string): boolean {
  return findWorkspace(id)?.connected === true
}

/** The product id of article destinations and inbox searches. */
export function productOf(id: string): 'zelvo' | 'pendrel' | 'qel' {
  if (id === 'zelvo') return 'zelvo'
  if (id === 'pendrel') return 'pendrel'
  return 'qel'
}

export function workspaceName(id: string): string {
  return findWorkspace(id)?.name ?? ''
}
