export type {
  Actor,
  ConnectedWorkspaceId,
  EditorialRole,
  InboxCategory,
  InboxRole,
  InquiryStatus,
  Layer,
  LayerId,
  PageId,
  Scope,
  ScopedActor,
  ScopeKey,
  Section,
  SectionGroup,
  Workspace,
  WorkspaceId,
} from './types'
export { connectedWorkspaceIds, isConnected, productOf, workspaceName, workspaces } from './workspaces'
export {
  allSections,
  canHide,
  defineSection,
  findSection,
  layerOf,
  layers,
  pinnedSections,
  readySections,
  visibleGroups,
} from './sections'
export { allowedCategories, categoryLabels, statusLabels } from './inbox'
export { canOpen, isReady, isWorkspaceAvailable, landingPage, scopedActor, shownWorkspaces } from './access'
