import { useLayoutEffect, useMemo, useRef, type RefObject } from 'react'
import { Newspaper, Plus, SlidersHorizontal } from 'lucide-react'
import {
  CursorPager,
  useKeptPager,
  DataGrid,
  FilterPane,
  listEmpty,
  type ListEmpty,
  PageTop,
  SearchBox,
  StatusLine,
  UnreadRows,
  buttonClass,
  focusIsLost,
  handFocus,
  landingAttribute,
  rowOpener,
  statusColumn,
  textColumn,
  type GridColumn,
  useFilterPane,
  IconButton,
} from '../../frame/kit'
import type { StaffApi } from '../../frame/records'
import type { WebsiteStory } from '../stories/reader'
import { articleDateFormat, catalogRows, statusFilters, storiesShownFor, type CatalogRow } from './catalog'
import { ArticleThumbnail, CoverThumbnail } from './thumbnails'
import { useArticleCatalog, type ArticleCatalogState } from './useArticleCatalog'

export const websiteFailureText = 'Could not load stories from the ZELVO site.'

const filtersId = 'publishing-filters'

export interface ArticleCatalogProps {
  api: StaffApi
  workspace: string
  intent: string | undefined
  open: (slug: string) => void
  read: (story: WebsiteStory) => void
  create: () => void
  /** No other view is open. */
  visible: boolean
  /** The page's refresh counter. */
  refresh: number
  /** The slug of the article or story whose view the user comes back from, if any. */
  returnTo?: string
}

function titleCell(api: StaffApi) {
  return (row: CatalogRow) => (
    <>
      {row.article ? (
        <ArticleThumbnail api={api} slug={row.article.slug} revision={row.article.revision} />
      ) : (
        <CoverThumbnail src={row.story?.cover?.src} waiting={false} />
      )}
      <span className="ops-elide" title={row.title}>
        {row.title}
      </span>
    </>
  )
}

function catalogColumns(api: StaffApi): GridColumn<CatalogRow>[] {
  return [
    { key: 'title', label: 'Article', wide: true, render: titleCell(api) },
    textColumn<CatalogRow>('category', 'Category'),
    { ...textColumn<CatalogRow>('author', 'Author'), drop: 'second' },
    {
      key: 'updated',
      label: 'Updated',
      render: (row) =>
        row.updated !== 0 ? (
          <time dateTime={new Date(row.updated).toISOString()}>{articleDateFormat.format(row.updated)}</time>
        ) : (
          '—'
        ),
    },
    statusColumn<CatalogRow>('status', 'Status'),
  ]
}

interface CatalogListProps {
  catalog: ArticleCatalogState
  api: StaffApi
  waiting: boolean
  open: (slug: string) => void
  read: (story: WebsiteStory) => void
  create: () => void
  ref: RefObject<HTMLDivElement | null>
}

/** What the list shows, and its live line says, while it has no rows. */
function emptyContent(catalog: ArticleCatalogState, rows: number, waiting: boolean, create: () => void): ListEmpty {
  const { list, filters, search, setStatus } = catalog
  const clear = () => {
    setStatus('')
    search.setText('')
  }
  return listEmpty({
    rows,
    loading: waiting ? 'Loading articles…' : undefined,
    unread: list.data?.unread ?? 0,
    narrowed:
      filters.status !== '' || filters.q.trim() !== ''
        ? { title: 'No matching articles', Icon: Newspaper, clear }
        : undefined,
    none: {
      title: 'No articles yet',
      Icon: Newspaper,
      action: (
        <button type="button" className="ops-button" onClick={create}>
          <Plus size={14} aria-hidden="true" />
          New article
        </button>
      ),
    },
  })
}

function CatalogList({ catalog, api, waiting, open, read, create, ref }: CatalogListProps) {
  const { list, managed, live, path } = catalog
  const rows = useMemo(() => catalogRows(managed, live), [managed, live])
  const columns = useMemo(() => catalogColumns(api), [api])
  const failed = list.error !== undefined

  const activate = (row: CatalogRow) => {
    const story = live.find((item) => item.slug === row.key)
    if (story) read(story)
    else open(row.key)
  }

  const { empty, status } = emptyContent(catalog, rows.length, waiting, create)

  return (
    // The region Retry reads again: it holds the focus while the list comes back.
    <div
      ref={ref}
      className="publishing-catalog-list"
      aria-busy={waiting}
      tabIndex={-1}
      {...{ [landingAttribute]: '' }}
    >
      {failed ? (
        <div className="publishing-list-feedback">
          <StatusLine error>{list.error}</StatusLine>
          <button
            type="button"
            className={buttonClass}
            onClick={() => {
              handFocus(ref.current)
              list.reload()
            }}
          >
            Retry
          </button>
        </div>
      ) : null}
      {!failed || live.length > 0 ? (
        <DataGrid
          rows={rows}
          columns={columns}
          title="Articles"
          sortBy="updated"
          descending
          paged={false}
          links
          // Another list path is a fresh list: the grid returns to its start, keeping the chosen sort.
          view={path}
          inspect={activate}
          empty={empty}
          status={status}
        />
      ) : null}
    </div>
  )
}

function CatalogPager({ catalog }: { catalog: ArticleCatalogState }) {
  const { pages, list, previous, next } = catalog
  const hasNext = typeof list.data?.next === 'string' && list.data.next !== ''
  if (!useKeptPager(pages.length > 1 || hasNext, list.loading)) return null
  return (
    <CursorPager
      previousLabel="Previous articles page"
      nextLabel="Next articles page"
      page={pages.length}
      previousDisabled={list.loading || pages.length === 1}
      nextDisabled={list.loading || !hasNext}
      onPrevious={previous}
      onNext={next}
    />
  )
}

/** The service's articles page by page, with the website's stories on the first page. */
export function ArticleCatalog({
  api,
  workspace,
  intent,
  open,
  read,
  create,
  visible,
  refresh,
  returnTo,
}: ArticleCatalogProps) {
  const catalog = useArticleCatalog({ api, workspace, intent, refresh })
  const { filters, setStatus, search, list, site, managed, pages } = catalog
  const statusSelect = useRef<HTMLSelectElement>(null)
  const { button: filtersButton, ...pane } = useFilterPane(visible, () => statusSelect.current)
  const root = useRef<HTMLElement>(null)
  const listRegion = useRef<HTMLDivElement>(null)

  // Back from an article or story, the focus goes to that row's open button, or to the search
  // box when the row is not on this page. An open filter pane takes it itself.
  const wasVisible = useRef(visible)
  useLayoutEffect(() => {
    const cameBack = visible && !wasVisible.current
    wasVisible.current = visible
    const section = root.current
    if (!cameBack || pane.open || section === null || !focusIsLost()) return
    const row = returnTo ? rowOpener(section, returnTo) : null
    ;(row ?? section.querySelector<HTMLElement>('input[data-context-search]'))?.focus()
  }, [visible, pane.open, returnTo])

  const showStories = storiesShownFor(filters.status)
  const waiting =
    list.loading || (pages.length === 1 && showStories && site.loading && managed.length === 0) || search.waiting
  const chosen = statusFilters.find((filter) => filter.value !== '' && filter.value === filters.status)

  return (
    <section ref={root} className="publishing-catalog ops" hidden={!visible} aria-labelledby="publishing-heading">
      <PageTop
        title="Publishing"
        id="publishing-heading"
        actions={
          <>
            <IconButton
              ref={filtersButton}
              label="Filters"
              Icon={SlidersHorizontal}
              title={chosen ? `Status · ${chosen.label}` : 'Filters'}
              expanded={pane.open}
              aria-controls={pane.open ? filtersId : undefined}
              data-active={chosen ? 'true' : undefined}
              onClick={pane.toggle}
            />
            <IconButton label="New article" Icon={Plus} size={19} onClick={create} />
          </>
        }
      />
      <div
        className={
          pane.open ? 'publishing-catalog-layout publishing-catalog-with-filters' : 'publishing-catalog-layout'
        }
      >
        <div className="publishing-list-column ops-body">
          <SearchBox label="Search articles" value={search.text} change={search.setText} apply={search.apply} />
          <CatalogList
            ref={listRegion}
            catalog={catalog}
            api={api}
            waiting={waiting}
            open={open}
            read={read}
            create={create}
          />
          <div className="publishing-list-feedback">
            <UnreadRows count={list.data?.unread ?? 0} />
          </div>
          {site.error !== undefined && showStories ? (
            <div className="publishing-list-feedback">
              <StatusLine error>{websiteFailureText}</StatusLine>
              <button
                type="button"
                className={buttonClass}
                onClick={() => {
                  // The stories come back into the list.
                  handFocus(listRegion.current)
                  site.reload()
                }}
              >
                Retry website
              </button>
            </div>
          ) : null}
          <CatalogPager catalog={catalog} />
        </div>
        {pane.open ? (
          <FilterPane id={filtersId} dismiss={pane.close}>
            <label className="publishing-field">
              Status
              <select
                ref={statusSelect}
                className="publishing-control"
                value={filters.status}
                onChange={(event) => setStatus(event.target.value)}
              >
                {statusFilters.map((filter) => (
                  <option key={filter.value} value={filter.value}>
                    {filter.label}
                  </option>
                ))}
              </select>
            </label>
          </FilterPane>
        ) : null}
      </div>
    </section>
  )
}
