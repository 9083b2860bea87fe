// The shared list and panel kit: every list page of the console is built from these.
import './kit.css'

export { cardClass, inputClass, buttonClass, primaryButtonClass, mutedTextClass } from './classes'
export {
  DataGrid,
  textColumn,
  personColumn,
  iconColumn,
  statusColumn,
  compareGridValues,
  sortRows,
  gridPageSize,
} from './DataGrid'
export type { GridColumn, DataGridProps } from './DataGrid'
export { useAsyncData } from './useAsyncData'
export type { AsyncData, Fetcher } from './useAsyncData'
export { useSidePanel } from './useSidePanel'
export type { SidePanelState, GuardRegistration } from './useSidePanel'
export { useFilterPane } from './useFilterPane'
export type { FilterPaneState } from './useFilterPane'
export { useDebouncedQuery, searchDelayMs } from './useDebouncedQuery'
export type { DebouncedQuery } from './useDebouncedQuery'
export { SearchBox, searchMaxLength } from './SearchBox'
export type { SearchBoxProps } from './SearchBox'
export { PageTop, PageHeader } from './PageTop'
export type { PageTopProps, PageHeaderProps } from './PageTop'
export { FilterPane } from './FilterPane'
export type { FilterPaneProps } from './FilterPane'
export { StatusLine } from './StatusLine'
export type { Feedback, StatusLineProps } from './StatusLine'
export { EmptyState } from './EmptyState'
export type { EmptyStateProps } from './EmptyState'
export { ListSkeleton, ArticleSkeleton, PublishingSkeleton } from './skeletons'
export type { ListSkeletonProps, ArticleSkeletonProps } from './skeletons'
export { CursorPager } from './CursorPager'
export type { CursorPagerProps } from './CursorPager'
export { PlannedSection } from './PlannedSection'
export type { PlannedSectionProps } from './PlannedSection'
export { formatDateTime, initials, safeFailureText, failureTextLimit } from './text'
export { ErrorBoundary } from './ErrorBoundary'
export type { ErrorBoundaryProps } from './ErrorBoundary'
export { FailureNotice } from './FailureNotice'
export type { FailureNoticeProps } from './FailureNotice'
