// The frame's public records and rules for the working areas.

// navigation
export type {
  Actor,
  ConnectedWorkspaceId,
  EditorialRole,
  InboxCategory,
  InboxRole,
  InquiryStatus,
  PageId,
  Scope,
  ScopedActor,
  Section,
  Workspace,
  WorkspaceId,
} from './navigation'
export {
  allowedCategories,
  canOpen,
  categoryLabels,
  findSection,
  isReady,
  productOf,
  scopedActor,
  statusLabels,
  workspaceName,
  workspaces,
  shownWorkspaces,
  isWorkspaceAvailable,
} from './navigation'

// service
export type { Identity, JsonOptions, ServiceBody, Session, StaffApi } from './service'
export type { FollowUp, InboxEntry, InboxSearch, InquiryThread, Reply } from './service'
export { ApiError, apiErrorMessage, errorMessage, teamErrorMessage } from './service'
export { readInboxEntry, readInboxSearch, readInquiryThread } from './service'
// The one set of answer readers every area checks the service's answers with.
export {
  AnswerShapeError,
  anything,
  carried,
  flag,
  integer,
  isRecord,
  listOf,
  number,
  oneOf,
  optional,
  reads,
  record,
  recordOf,
  recordWithRows,
  rowsOf,
  text,
} from './service'
export type { Fields, Reader, RecordReaders, Rows, Unread } from './service'

// desk
export type { DeskLocation, NavigationGuard, PublishingView, RegisterGuard } from './desk/location'
export type { PaletteCommand } from './desk/paletteCommands'
export { usePersistedChoice } from './chrome/usePersistedChoice'
