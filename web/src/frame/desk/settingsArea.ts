import type { Theme } from '../chrome'
import type { ConnectedWorkspaceId } from '../navigation'
import type { Session } from '../service'
import type { RegisterGuard } from './location'

/** The sections chooser's view of the desk's hidden-sections state. */
export interface SectionsChoice {
  workspace: ConnectedWorkspaceId
  hidden: readonly string[]
  guard: RegisterGuard
  allowLeave: () => boolean
  saved: (hidden: readonly string[]) => void
}

export interface SettingsPageProps {
  session: Session
  theme: Theme
  setTheme: (theme: Theme) => void
  collapsed: boolean
  toggle: () => void
  signOut: () => void
  back: () => void
  railHidden: boolean
  start?: string
  includeGroup: boolean
  setIncludeGroup: (include: boolean) => void
  choice: SectionsChoice
}
