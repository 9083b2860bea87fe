// A contract-faithful fake of the staff service, for tests and the harness page only.
export { FakeService, createFakeService, fakeServiceMarker } from './service'
export type {
  CallMatcher,
  FailRule,
  Failure,
  FakeCall,
  FakeMethod,
  FakeServiceOptions,
  FakeStaffApi,
  FakeStore,
  HeldCall,
  Hold,
} from './service'
export { kindOf } from './inbox'
export { revisionText } from './teams'
export * from './records'
export { fullAccessActor, sampleArticles, sampleService, sampleTeams, sampleThreads } from './samples'
