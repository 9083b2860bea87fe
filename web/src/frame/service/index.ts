export type { Identity, JsonOptions, ServiceBody, Session, SessionState, StaffApi } from './types'
export type { FollowUp, InboxEntry, InboxSearch, InquiryThread, Reply } from './inbox'
export { readInboxEntry, readInboxSearch, readInquiryThread } from './inbox'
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
} from './shapes'
export type { Fields, Reader, RecordReaders, Rows, Unread } from './shapes'
export {
  ApiError,
  apiErrorMessage,
  connectionFailureText,
  errorMessage,
  serviceFailureText,
  teamErrorMessage,
} from './errors'
export { PreviewService, offlinePreviewText, previewActor, previewSamples } from './preview'
export { previewIdentity, usePreviewSession } from './session'
