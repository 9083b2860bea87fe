import { allowedCategories } from './inbox'
import { findSection } from './sections'
import type { Actor, ScopedActor, Scope, Workspace } from './types'
import { isConnected, workspaces } from './workspaces'

function scopeFor(scopes: NonNullable<ScopedActor['scopes']>, workspace: string): Scope {
  // zelvo and pendrel carry scopes of their own; every other id falls back to the group's.
  const key = workspace === 'pendrel' || workspace === 'zelvo' ? workspace : 'group'
  return scopes[key] ?? {}
}

const scopeFields = ['manager', 'editorial', 'inbox', 'product'] as const

/**
 * The actor's rights in one workspace. An actor without scopes keeps its
 * top-level roles everywhere and is returned as it is. Only role fields are
 * taken from the scope, so a scope record can never change who the actor is.
 */
export function scopedActor(actor: Actor | ScopedActor, workspace: string): ScopedActor {
  if (actor.scopes == null) return actor
  const result: ScopedActor = { uid: actor.uid }
  if (actor.owner !== undefined) result.owner = actor.owner
  result.scopes = actor.scopes
  if (actor.product !== undefined) result.product = actor.product
  const scope = scopeFor(actor.scopes, workspace)
  for (const field of scopeFields) {
    if (scope[field] !== undefined) Object.assign(result, { [field]: scope[field] })
  }
  return result
}

export function isReady(workspace: string, page: string): boolean {
  if (page === 'settings') return true
  if (page === 'overview') return workspace === 'group'
  return page === 'publishing' || page === 'support' || page === 'teams'
}

export function canOpen(actor: Actor | ScopedActor, workspace: string, page: string): boolean {
  if (page === 'settings') return true
  if (!isConnected(workspace)) return false
  // Only sections of the model are pages; anything else has nothing to show.
  if (!findSection(page)) return false
  const scoped = scopedActor(actor, workspace)
  if (page === 'teams') return scoped.manager === true
  if (page === 'publishing') return Boolean(scoped.editorial)
  if (page === 'support') return Boolean(scoped.inbox) && allowedCategories(scoped.inbox, workspace).length > 0
  return Boolean(scoped.editorial) || Boolean(scoped.inbox) || (scoped.manager === true && !isReady(workspace, page))
}

export function landingPage(actor: Actor | ScopedActor, workspace: string, asked: string = 'overview'): string {
  const askedIsShown = asked !== 'overview' || isReady(workspace, 'overview')
  if (askedIsShown && canOpen(actor, workspace, asked)) return asked
  return ['publishing', 'support', 'teams'].find((page) => canOpen(actor, workspace, page)) ?? 'settings'
}

export function isWorkspaceAvailable(actor: Actor | ScopedActor, workspace: string): boolean {
  return isConnected(workspace) && landingPage(actor, workspace) !== 'settings'
}

/** Every workspace of each company that has at least one available workspace. */
export function shownWorkspaces(actor: Actor | ScopedActor): Workspace[] {
  const companies = new Set(
    workspaces.filter((workspace) => isWorkspaceAvailable(actor, workspace.id)).map((workspace) => workspace.company),
  )
  return workspaces.filter((workspace) => companies.has(workspace.company))
}
