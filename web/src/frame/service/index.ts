export type { Identity, JsonOptions, ServiceBody, Session, SessionState, StaffApi } from './types'
export type { FollowUp, InboxEntry, InquiryThread, Reply } from './inbox'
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
