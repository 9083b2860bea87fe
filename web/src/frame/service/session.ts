import { PreviewService, previewActor } from './preview'
import type { Identity, Session, SessionState } from './types'

export const previewIdentity: Identity = Object.freeze({ id: 'preview', email: 'preview@example.com' })

// Made once when the script starts; a reload brings fresh samples.
const previewService = new PreviewService()

const previewSession: Session = Object.freeze({
  actor: previewActor,
  identity: previewIdentity,
  api: previewService,
})

function signOut(): void {
  window.location.reload()
}

const previewState: SessionState = Object.freeze({ session: previewSession, signOut })

/** The offline preview's session: always signed in as the preview actor. */
export function usePreviewSession(): SessionState {
  return previewState
}
