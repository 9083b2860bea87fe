import type { ConnectedWorkspaceId, PageId } from '../navigation'

/** Sub-view of the publishing page; absent means its catalog. */
export type PublishingView =
  { type: 'editor'; value: string } | { type: 'story'; value: string; products: readonly string[] }

/** One entry of the desk's in-memory history. */
export interface DeskLocation {
  workspace: ConnectedWorkspaceId
  page: PageId
  intent?: string
  publishing?: PublishingView
  inquiry?: string
}

/** Returns true when the open page may be left, false to stop. */
export type NavigationGuard = () => boolean

/** Fills the guard slot, or empties it when called without a guard. */
export type RegisterGuard = (guard?: NavigationGuard) => void

// A story's products are not compared: the slug already names the story.
export function sameLocation(a: DeskLocation, b: DeskLocation): boolean {
  return (
    a.page === b.page &&
    a.workspace === b.workspace &&
    a.intent === b.intent &&
    a.inquiry === b.inquiry &&
    a.publishing?.type === b.publishing?.type &&
    a.publishing?.value === b.publishing?.value
  )
}

// Where `go` leads: only the new-article editor carries a publishing view, and
// it keeps the publishing page's intent so that page is not mounted afresh.
export function pageLocation(current: DeskLocation, page: PageId, intent?: string): DeskLocation {
  if (page === 'publishing' && intent === 'new') {
    const location: DeskLocation = {
      page: 'publishing',
      workspace: current.workspace,
      publishing: { type: 'editor', value: '' },
    }
    if (current.page === 'publishing' && current.intent !== undefined) location.intent = current.intent
    return location
  }
  const location: DeskLocation = { page, workspace: current.workspace }
  if (intent !== undefined) location.intent = intent
  return location
}
