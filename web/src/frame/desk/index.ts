export { CommandPalette, type CommandPaletteProps } from './CommandPalette'
export { ConsoleDesk, landingWorkspace, type ConsoleDeskProps } from './ConsoleDesk'
export { ConsoleRoot } from './ConsoleRoot'
export { ConsoleBoundary, consoleFailureText, type ConsoleBoundaryProps } from './ConsoleBoundary'
export { PageBoundary, pageFailureText, type PageBoundaryProps } from './PageBoundary'
export {
  pageLocation,
  sameLocation,
  type DeskLocation,
  type NavigationGuard,
  type PublishingView,
  type RegisterGuard,
} from './location'
export { MainLayout, type MainLayoutProps } from './MainLayout'
export { deskClient, localDataPages, PageRouter, type PageRouterProps } from './PageRouter'
export type {
  LocalDataPageProps,
  OverviewPageProps,
  PublishingPageProps,
  SupportPageProps,
  TeamsPageProps,
} from './pageModules'
export { paletteCommands, type PaletteCommand } from './paletteCommands'
export type { SectionsChoice, SettingsPageProps } from './settingsArea'
export type { SignInFormProps } from './signInFrame'
export { handleDeskKey, useDeskShortcuts, type DeskShortcutInputs } from './useDeskShortcuts'
export { useLayerMemory } from './useLayerMemory'
export { useViewHistory, type ViewHistory } from './useViewHistory'
