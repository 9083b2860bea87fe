import type { Actor } from '../navigation'

/**
 * A request body: a plain record for searches and changes, or the file itself
 * for media uploads. Kept as `object` so that records typed as interfaces fit.
 */
export type ServiceBody = object

export interface JsonOptions {
  signal?: AbortSignal
  /** Present for a search or a change; a plain read passes none. */
  body?: ServiceBody
}

/**
 * The one door to the staff service. Paths start with "/staff/" and every id
 * inside them is percent-encoded by the caller. A refusal rejects with an
 * `ApiError`; an unreachable service rejects with any other error.
 */
export interface StaffApi {
  json<T = unknown>(path: string, options?: JsonOptions): Promise<T>
  /** Private media bytes; the offline preview has none. */
  image?(path: string, signal?: AbortSignal): Promise<Blob>
  /** Attachment bytes; the offline preview has none. */
  blob?(path: string, signal?: AbortSignal): Promise<Blob>
  /** A client bound to one workspace. */
  forDesk(workspace: string): StaffApi
}

export interface Identity {
  id: string
  email: string
}

export interface Session {
  actor: Actor
  identity: Identity
  api: StaffApi
}

/** What a session hook hands the console root. */
export interface SessionState {
  /** Absent while nobody is signed in. */
  session?: Session
  signOut(): void
  /** The sign-in values; only a hook that really signs in gives them. */
  signIn?(email: string, password: string): void
  busy?: boolean
  feedback?: string
  canSignIn?: boolean
}
