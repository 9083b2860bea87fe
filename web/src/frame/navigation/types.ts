import type { LucideIcon } from 'lucide-react'

export type EditorialRole = 'editor' | 'publisher'
export type InboxRole = 'support' | 'privacy' | 'administrator'

/** The actor's rights in one workspace; an absent field means no such role. */
export interface Scope {
  manager?: boolean
  editorial?: EditorialRole
  inbox?: InboxRole
  /** Any non-empty value marks product staff. */
  product?: string
}

/** Workspace keys that carry a scope of their own on the actor. */
export type ScopeKey = 'group' | 'zelvo' | 'pendrel'

/**
 * The actor's identity with one workspace's scope laid over it. An `Actor`
 * without scopes is used as it is, so it fits this shape too.
 */
export interface ScopedActor extends Scope {
  uid: string
  owner?: boolean
  scopes?: Partial<Record<ScopeKey, Scope>>
}

/** The signed-in staff member, as the session read answers it. */
export interface Actor extends ScopedActor {
  /** Workspace id to the section ids the actor hides there. */
  hiddenSections?: Record<string, string[]>
}

export type WorkspaceId = 'group' | 'zelvo' | 'varrow' | 'tessin' | 'one' | 'pendrel'
export type ConnectedWorkspaceId = 'group' | 'zelvo' | 'pendrel'

export interface Workspace {
  id: WorkspaceId
  name: string
  company: string
  product: boolean
  connected: boolean
}

export type LayerId = 'operations' | 'management'

export interface Section {
  id: string
  name: string
  Icon: LucideIcon
  about: string
  /** Column titles of the planned grid; empty when it has none. */
  columns: readonly string[]
}

export interface SectionGroup {
  /** Empty for the first group of a layer, which is shown without a heading. */
  name: string
  sections: readonly Section[]
}

export interface Layer {
  id: LayerId
  name: string
  Icon: LucideIcon
  groups: readonly SectionGroup[]
}

/** A section id, or "settings" for the settings area. */
export type PageId = string

export type InboxCategory = 'zelvo_support' | 'zelvo_contact' | 'zelvo_privacy' | 'qel_contact' | 'pendrel_contact'

export type InquiryStatus = 'open' | 'in_progress' | 'resolved'
