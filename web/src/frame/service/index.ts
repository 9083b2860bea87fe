export type { Identity, JsonOptions, ServiceBody, Session, SessionState, StaffApi } from './types'
export {
  ApiError,
  apiErrorMessage,
  connectionFailureText,
  errorMessage,
  serviceFailureText,
  teamErrorMessage,
} from './errors'
