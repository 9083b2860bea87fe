import { Component, Fragment, type ErrorInfo, type ReactNode } from 'react'

export interface ErrorBoundaryProps {
  /** What shows in place of children that threw; `retry` mounts them afresh. */
  fallback: (failure: unknown, retry: () => void) => ReactNode
  /** A new value drops a shown failure and mounts the children afresh; children that stand are kept. */
  resetKey?: unknown
  /** Told once for each failure caught. */
  failed?: (failure: unknown, info: ErrorInfo) => void
  children?: ReactNode
}

interface ErrorBoundaryState {
  failure: { error: unknown } | null
  resetKey: unknown
  attempt: number
}

/** Keeps a fault of its children in their own place: the rest of the tree renders on. */
export class ErrorBoundary extends Component<ErrorBoundaryProps, ErrorBoundaryState> {
  state: ErrorBoundaryState = { failure: null, resetKey: this.props.resetKey, attempt: 0 }

  static getDerivedStateFromError(error: unknown): Partial<ErrorBoundaryState> {
    return { failure: { error } }
  }

  static getDerivedStateFromProps(
    props: ErrorBoundaryProps,
    state: ErrorBoundaryState,
  ): Partial<ErrorBoundaryState> | null {
    if (Object.is(props.resetKey, state.resetKey)) return null
    // Children that still stand keep their state; only a failure gives way.
    if (!state.failure) return { resetKey: props.resetKey }
    return { failure: null, resetKey: props.resetKey, attempt: state.attempt + 1 }
  }

  componentDidCatch(error: unknown, info: ErrorInfo): void {
    this.props.failed?.(error, info)
  }

  retry = (): void => {
    this.setState((was) => ({ failure: null, attempt: was.attempt + 1 }))
  }

  render(): ReactNode {
    const { failure, attempt } = this.state
    if (failure) return this.props.fallback(failure.error, this.retry)
    return <Fragment key={attempt}>{this.props.children}</Fragment>
  }
}
