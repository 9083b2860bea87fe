// Scenarios of the harness page: each module under scenarios/ registers what it mounts, and the
// page picks one by its query string (?scenario=<id>).
import type { ReactNode } from 'react'
import {
  connectedWorkspaceIds,
  scopedActor,
  type Actor,
  type ConnectedWorkspaceId,
  type ScopedActor,
} from '../../src/frame/navigation'
import { previewActor, type Session } from '../../src/frame/service'
import { fullAccessActor, sampleService, type FakeService } from '../fake-service'

import { harnessMarker } from './marker'

export { harnessMarker }

export interface HarnessContext {
  params: URLSearchParams
  actor: Actor
  /** The fake behind the page; e2e tests reach it as window.__QEL_HARNESS__.fake. */
  fake: FakeService
  session: Session
}

export interface Scenario {
  /** The value of ?scenario=. */
  id: string
  title: string
  /** The fake for this page; the sample data set by default. */
  service?: (actor: Actor, params: URLSearchParams) => FakeService
  render: (context: HarnessContext) => ReactNode
  /** The whole console, under the console's own root boundary; any other scenario is one page under the desk's page boundary. */
  whole?: boolean
  /** The page draws the console frame's element itself (the settings area, the sign-in frame). */
  framed?: boolean
}

declare global {
  interface Window {
    /** Set once the scenario is mounted. */
    __QEL_HARNESS__?: { scenario: string; actor: Actor; fake: FakeService }
    /** An e2e init script may set this to prepare the fake (hold or fail paths) before anything loads. */
    __QEL_HARNESS_SETUP__?: (fake: FakeService, params: URLSearchParams) => void
  }
}

const scenarios = new Map<string, Scenario>()

export function registerScenario(scenario: Scenario): void {
  if (scenarios.has(scenario.id)) throw new Error(`Two harness scenarios are called ${scenario.id}`)
  scenarios.set(scenario.id, scenario)
}

export function findScenario(id: string): Scenario | undefined {
  return scenarios.get(id)
}

export function allScenarios(): Scenario[] {
  return [...scenarios.values()].sort((a, b) => a.id.localeCompare(b.id))
}

/** Actors by name for ?actor=; any other value is read as the actor's JSON. */
export const actorPresets: Readonly<Record<string, Actor>> = {
  preview: previewActor,
  full: fullAccessActor,
  support: {
    uid: 'agent',
    scopes: { group: { inbox: 'support' }, zelvo: { inbox: 'support' }, pendrel: { inbox: 'support' } },
  },
  privacy: { uid: 'privacy-officer', scopes: { zelvo: { inbox: 'privacy' } } },
  'inbox-admin': {
    uid: 'inbox-admin',
    scopes: { group: { inbox: 'administrator' }, zelvo: { inbox: 'administrator' } },
  },
  editor: { uid: 'editor', scopes: { group: { editorial: 'editor' }, zelvo: { editorial: 'editor' } } },
  publisher: { uid: 'publisher', scopes: { group: { editorial: 'publisher' }, zelvo: { editorial: 'publisher' } } },
  'product-publisher': { uid: 'zelvo-publisher', product: 'zelvo', scopes: { zelvo: { editorial: 'publisher' } } },
  manager: { uid: 'manager', scopes: { group: { manager: true }, zelvo: { manager: true } } },
  nobody: { uid: 'nobody', scopes: {} },
}

export function actorFrom(params: URLSearchParams): Actor {
  const value = params.get('actor') ?? 'full'
  if (Object.hasOwn(actorPresets, value)) return actorPresets[value]
  const parsed: unknown = JSON.parse(value)
  if (typeof parsed !== 'object' || parsed === null || typeof (parsed as Actor).uid !== 'string') {
    throw new Error('?actor= must name a preset or hold an actor with a uid')
  }
  return parsed as Actor
}

/** The ?workspace= of a one-page scenario; the group when absent or unknown. */
export function workspaceFrom(params: URLSearchParams): ConnectedWorkspaceId {
  return connectedWorkspaceIds.find((id) => id === params.get('workspace')) ?? 'group'
}

/** The ?actor= editorial or inbox role in a workspace; a page scenario cannot start without it. */
export function roleFrom<Key extends 'editorial' | 'inbox'>(
  actor: Actor,
  workspace: ConnectedWorkspaceId,
  key: Key,
): NonNullable<ScopedActor[Key]> {
  const role = scopedActor(actor, workspace)[key]
  if (role === undefined) throw new Error(`?actor= has no ${key} role in ${workspace}`)
  return role as NonNullable<ScopedActor[Key]>
}

export function defaultService(actor: Actor): FakeService {
  return sampleService({ actor })
}

export function sessionFor(actor: Actor, fake: FakeService): Session {
  return { actor, identity: { id: actor.uid, email: `${actor.uid}@example.com` }, api: fake.api }
}
