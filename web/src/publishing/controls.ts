// What the publishing page hands every article editor and story view.
import type { ConnectedWorkspaceId, EditorialRole, NavigationGuard, StaffApi } from '../frame/records'
import type { Article } from './records'

export interface EditorControls {
  /** The workspace's client. */
  api: StaffApi
  workspace: ConnectedWorkspaceId
  role: EditorialRole
  /** New ZELVO drafts also target the group site. */
  includeGroup: boolean
  /** Back to the catalog, through the desk's guard. */
  close: () => void
  /** Fills the page's slot with the open editor's guard; called without one, empties it. */
  setGuard: (guard?: NavigationGuard) => void
  /** Asks the editor's guard, then reads the article again into a fresh editor. */
  reload: () => void
  /** Opens a new editor on a copy of the article's draft. */
  duplicate: (article: Article) => void
  /** Told the article after every successful command; a new article's first save names the view after it. */
  saved: (article: Article) => void
}
