import './console.css'

export { accessText } from './accessTexts'
export { LayerSwitch, type LayerSwitchProps } from './LayerSwitch'
export { SectionRow, type SectionRowProps } from './SectionRow'
export {
  currentWindow,
  invoke,
  isInShell,
  WINDOW_CLOSE_REQUESTED,
  WINDOW_RESIZED,
  type CloseRequestedEvent,
  type ShellBridge,
  type ShellEvent,
  type ShellEventName,
  type ShellTheme,
  type Unlisten,
  type WindowHandle,
} from './shell'
export { Sidebar, type SidebarProps } from './Sidebar'
export { themes, useAppearance, type Appearance, type SidebarChoice, type Theme } from './useAppearance'
export { PREFERENCE_PREFIX, usePersistedChoice } from './usePersistedChoice'
export { WINDOW_CONTROL_UNAVAILABLE, WindowBar, type WindowBarProps, type WindowNavigation } from './WindowBar'
export { WorkspaceMenu, type WorkspaceMenuProps } from './WorkspaceMenu'
