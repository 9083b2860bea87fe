// Loading placeholders: one hidden status text for assistive technology, bars for the eye.

export interface ListSkeletonProps {
  label: string
  /** False where the list's own live line says the label: it is then said once, in a region already there. */
  live?: boolean
}

export function ListSkeleton({ label, live = true }: ListSkeletonProps) {
  return (
    <>
      {live ? (
        <p role="status" className="sr-only">
          {label}
        </p>
      ) : null}
      <div className="ops-loading" aria-hidden="true">
        <div className="publishing-skeleton" />
        <div className="publishing-skeleton" />
        <div className="publishing-skeleton" />
        <div className="publishing-skeleton" />
      </div>
    </>
  )
}

export interface ArticleSkeletonProps {
  editing?: boolean
}

export function ArticleSkeleton({ editing = false }: ArticleSkeletonProps) {
  const frame = editing ? 'publishing-editor-content' : 'publishing-site-article'
  return (
    <>
      <p role="status" className="sr-only">
        {editing ? 'Loading article editor…' : 'Loading story…'}
      </p>
      <div className={`publishing-article-skeleton ${frame}`} aria-hidden="true">
        <div className="publishing-skeleton publishing-skeleton-title" />
        <div className="publishing-skeleton publishing-skeleton-meta" />
        <div className="publishing-skeleton publishing-skeleton-banner" />
        <div className="publishing-skeleton-excerpt">
          <div className="publishing-skeleton" />
          <div className="publishing-skeleton" />
          <div className="publishing-skeleton" />
        </div>
      </div>
    </>
  )
}

/** The shape of the publishing catalog while its page module loads. */
export function PublishingSkeleton() {
  return (
    <div className="publishing-workspace">
      <header className="publishing-top">
        <h1>Publishing</h1>
      </header>
      <div className="publishing-catalog-layout">
        <div className="publishing-list-column">
          <div className="publishing-list-search" aria-hidden="true">
            <div className="publishing-skeleton publishing-skeleton-search" />
          </div>
          <ListSkeleton label="Loading articles…" />
        </div>
      </div>
    </div>
  )
}
