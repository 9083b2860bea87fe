import { Suspense, useLayoutEffect, useRef } from 'react'
import { Sidebar } from '../chrome'
import { PublishingSkeleton, StatusLine } from '../kit'
import { isReady } from '../navigation'
import { PageBoundary } from './PageBoundary'
import { PageRouter, type PageRouterProps } from './PageRouter'

export interface MainLayoutProps extends PageRouterProps {
  collapsed: boolean
  hidden: readonly string[]
  /** The current entry's place in the history; a change means a move. */
  position: number
}

export function MainLayout({ collapsed, hidden, position, ...router }: MainLayoutProps) {
  const { session, location, go, change } = router
  const main = useRef<HTMLElement>(null)

  // Every move starts the new view at its top; a view that only takes a new name stays where it is.
  useLayoutEffect(() => {
    if (main.current) main.current.scrollTop = 0
  }, [position])

  const overview = location.page === 'overview' && isReady(location.workspace, 'overview')
  const fallback =
    location.page === 'publishing' ? (
      <PublishingSkeleton />
    ) : (
      <div className="console-main-loading">
        <StatusLine>Loading workspace…</StatusLine>
      </div>
    )

  return (
    <div className="console-layout">
      <Sidebar
        actor={session.actor}
        workspace={location.workspace}
        page={location.page}
        hidden={hidden}
        go={go}
        change={change}
        collapsed={collapsed}
      />
      <main ref={main} id="main-content" className="console-main" data-layout={overview ? 'overview' : 'full'}>
        <div className="console-main-inner">
          <PageBoundary location={location} registerGuard={router.registerGuard}>
            <Suspense fallback={fallback}>
              <PageRouter {...router} />
            </Suspense>
          </PageBoundary>
        </div>
      </main>
    </div>
  )
}
