export type { Identity, JsonOptions, ServiceBody, Session, SessionState, StaffApi } from './types'
export type { FollowUp, InboxEntry, InquiryThread, Reply } from './inbox'
export { readInboxEntry, readInboxSearch, readInquiryThread } from './inbox'
export {
  AnswerShapeError,
  anything,
  flag,
  integer,
  isRecord,
  listOf,
  number,
  oneOf,
  optional,
  present,
  reads,
  record,
  recordOf,
  rowsOf,
  text,
} from './shapes'
export type { Fields, Reader, RecordReaders } from './shapes'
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
