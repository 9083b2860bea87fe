import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, type RefObject } from 'react'
import { ArrowLeft } from 'lucide-react'
import {
  ArticleSkeleton,
  IconButton,
  StatusLine,
  buttonClass,
  focusIsLost,
  handFocus,
  useAsyncData,
  useLatest,
} from '../frame/kit'
import type {
  ConnectedWorkspaceId,
  EditorialRole,
  NavigationGuard,
  PublishingView,
  RegisterGuard,
  StaffApi,
} from '../frame/records'
import { ArticleCatalog } from './catalog/ArticleCatalog'
import type { EditorControls } from './controls'
import { ArticleEditor } from './editor'
import type { Article } from './records'
import { readArticle } from './service'
import type { WebsiteStory } from './stories/reader'
import { StoryView } from './stories/StoryView'
import './publishing.css'

export interface PublishingWorkspaceProps {
  api: StaffApi
  role: EditorialRole
  workspace: ConnectedWorkspaceId
  intent?: string
  /** None: the catalog. */
  view?: PublishingView
  /** Visits the current location with that view, or none; false when the guard refused. */
  navigate: (view?: PublishingView) => boolean
  /** Puts that view in place of the current one: no move, so no guard is asked. */
  replace: (view: PublishingView) => void
  guard: RegisterGuard
  includeGroup: boolean
}

function BackHeader({ close, backButton }: { close: () => void; backButton: RefObject<HTMLButtonElement | null> }) {
  // While the article loads (or failed to), the way back holds the focus that the hidden catalog lost.
  useLayoutEffect(() => {
    if (focusIsLost()) backButton.current?.focus()
  }, [backButton])
  return (
    <header className="publishing-top">
      <IconButton ref={backButton} label="Back to Publishing" Icon={ArrowLeft} size={17} onClick={close} />
      <h1>Publishing</h1>
    </header>
  )
}

/** A new article's editor after its first save: it goes on, under the key it opened with, as its slug's editor. */
interface SavedNewEditor {
  slug: string
  reloads: number
  key: string
}

interface EditorViewProps {
  slug: string
  reloads: number
  copy: Article | undefined
  savedNew: SavedNewEditor | undefined
  controls: EditorControls
}

/** The editor view: reads a saved article first; a new article needs no read. */
function EditorView({ slug, reloads, copy, savedNew, controls }: EditorViewProps) {
  const { api, close } = controls
  const backButton = useRef<HTMLButtonElement>(null)
  const held = savedNew?.slug === slug && savedNew.reloads === reloads ? savedNew : undefined
  const unread = slug === '' || held !== undefined
  const read = useAsyncData(
    useCallback(
      (signal: AbortSignal) => (unread ? Promise.resolve(undefined) : readArticle(api, slug, signal)),
      // eslint-disable-next-line react-hooks/exhaustive-deps -- the reload count belongs to the read: a reload reads again and shows loading
      [api, slug, reloads, unread],
    ),
  )
  if (!unread && read.data === undefined) {
    return (
      <div className="publishing-editor-view">
        <BackHeader close={close} backButton={backButton} />
        {read.error !== undefined ? (
          <section className="publishing-editor-content">
            <div className="publishing-list-feedback">
              <StatusLine error>{read.error}</StatusLine>
              <button
                type="button"
                className={buttonClass}
                onClick={() => {
                  // Retry gives way to the loading state: the way back holds the focus again.
                  handFocus(backButton.current)
                  read.reload()
                }}
              >
                Retry
              </button>
            </div>
          </section>
        ) : (
          <ArticleSkeleton editing />
        )}
      </div>
    )
  }
  return (
    <div className="publishing-editor-view">
      <ArticleEditor
        key={held?.key ?? `${slug}:${reloads}`}
        {...controls}
        existing={unread ? undefined : read.data}
        copy={copy}
      />
    </div>
  )
}

/** The publishing section: the article catalog, an article's editor, or a website story. */
export default function PublishingWorkspace({
  api,
  role,
  workspace,
  intent,
  view,
  navigate,
  replace,
  guard,
  includeGroup,
}: PublishingWorkspaceProps) {
  const [reloads, setReloads] = useState(0)
  const [refresh, setRefresh] = useState(0)
  const [copy, setCopy] = useState<Article | undefined>(undefined)
  const [savedNew, setSavedNew] = useState<SavedNewEditor | undefined>(undefined)
  const editorGuard = useRef<NavigationGuard | undefined>(undefined)
  const editorWasOpen = useRef(view?.type === 'editor')
  const shownView = useLatest(view)
  const shownReloads = useLatest(reloads)
  // The slug of the last article or story shown, for the catalog's row when the user comes back.
  const [lastSlug, setLastSlug] = useState<string | undefined>(view?.value)
  if (view !== undefined && view.value !== lastSlug) setLastSlug(view.value)

  // The desk asks the page; the page asks whichever editor is open.
  useEffect(() => {
    guard(() => (editorGuard.current ? editorGuard.current() : true))
    return () => guard()
  }, [guard])

  const editorOpen = view?.type === 'editor'
  useEffect(() => {
    if (editorWasOpen.current && !editorOpen) {
      setCopy(undefined)
      setRefresh((count) => count + 1)
    }
    editorWasOpen.current = editorOpen
  }, [editorOpen])

  // Once the view leaves that slug, coming back to it reads the article like any other.
  const editorSlug = editorOpen ? view.value : undefined
  if (savedNew && savedNew.slug !== editorSlug) setSavedNew(undefined)

  const open = useCallback(
    (slug: string) => {
      if (navigate({ type: 'editor', value: slug })) setCopy(undefined)
    },
    [navigate],
  )
  const read = useCallback(
    (story: WebsiteStory) => {
      navigate({ type: 'story', value: story.slug, products: story.products })
    },
    [navigate],
  )
  const create = useCallback(() => open(''), [open])

  const controls = useMemo<EditorControls>(
    () => ({
      api,
      workspace,
      role,
      includeGroup,
      close: () => {
        navigate()
      },
      setGuard: (next) => {
        editorGuard.current = next
      },
      reload: () => {
        if (editorGuard.current && !editorGuard.current()) return
        setReloads((count) => count + 1)
      },
      duplicate: (article) => {
        if (navigate({ type: 'editor', value: '' })) setCopy(article)
      },
      saved: (article) => {
        const current = shownView.current
        if (current?.type !== 'editor' || current.value !== '') return
        // The new article's first save: the view becomes its editor, in place of the new-article
        // entry, with the same editor going on. The next count keeps a later new article's
        // editor from taking this one's key.
        const count = shownReloads.current
        setSavedNew({ slug: article.slug, reloads: count + 1, key: `:${count}` })
        setReloads(count + 1)
        setCopy(undefined)
        replace({ type: 'editor', value: article.slug })
      },
    }),
    [api, workspace, role, includeGroup, navigate, replace, shownView, shownReloads],
  )

  return (
    <div className="publishing-workspace">
      <ArticleCatalog
        api={api}
        workspace={workspace}
        intent={intent}
        open={open}
        read={read}
        create={create}
        visible={view === undefined}
        refresh={refresh}
        returnTo={view === undefined ? lastSlug : undefined}
      />
      {view?.type === 'story' ? (
        <StoryView key={view.value} slug={view.value} products={view.products} controls={controls} />
      ) : null}
      {view?.type === 'editor' ? (
        <EditorView slug={view.value} reloads={reloads} copy={copy} savedNew={savedNew} controls={controls} />
      ) : null}
    </div>
  )
}
