import { useCallback, useEffect, useMemo, useRef, useState } from 'react'
import { ArrowLeft } from 'lucide-react'
import { ArticleSkeleton, StatusLine, buttonClass, useAsyncData } from '../frame/kit'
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
  guard: RegisterGuard
  includeGroup: boolean
}

function BackHeader({ close }: { close: () => void }) {
  return (
    <header className="publishing-top">
      <button
        type="button"
        className="publishing-icon-button"
        aria-label="Back to Publishing"
        title="Back to Publishing"
        onClick={close}
      >
        <ArrowLeft size={17} aria-hidden="true" />
      </button>
      <h1>Publishing</h1>
    </header>
  )
}

interface EditorViewProps {
  slug: string
  reloads: number
  copy: Article | undefined
  controls: EditorControls
}

/** The editor view: reads a saved article first; a new article needs no read. */
function EditorView({ slug, reloads, copy, controls }: EditorViewProps) {
  const { api, close } = controls
  const read = useAsyncData(
    useCallback(
      (signal: AbortSignal) => (slug === '' ? Promise.resolve(undefined) : readArticle(api, slug, signal)),
      // The reload count belongs to the read: a reload reads again and shows loading.
      [api, slug, reloads],
    ),
  )
  if (slug !== '' && read.data === undefined) {
    return (
      <div className="publishing-editor-view">
        <BackHeader close={close} />
        {read.error !== undefined ? (
          <section className="publishing-editor-content">
            <div className="publishing-list-feedback">
              <StatusLine error>{read.error}</StatusLine>
              <button type="button" className={buttonClass} onClick={read.reload}>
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
        key={`${slug}:${reloads}`}
        {...controls}
        existing={slug === '' ? undefined : read.data}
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
  guard,
  includeGroup,
}: PublishingWorkspaceProps) {
  const [reloads, setReloads] = useState(0)
  const [refresh, setRefresh] = useState(0)
  const [copy, setCopy] = useState<Article | undefined>(undefined)
  const editorGuard = useRef<NavigationGuard | undefined>(undefined)
  const editorWasOpen = useRef(view?.type === 'editor')
  const shownView = useRef(view)
  shownView.current = view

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
        // From the new-article editor (after its first save) the location does not change, so no
        // fresh editor would mount: ask its guard here and start the copy in a new one.
        const current = shownView.current
        if (current?.type === 'editor' && current.value === '') {
          if (editorGuard.current && !editorGuard.current()) return
          setCopy(article)
          setReloads((count) => count + 1)
          return
        }
        if (navigate({ type: 'editor', value: '' })) setCopy(article)
      },
    }),
    [api, workspace, role, includeGroup, navigate],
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
      />
      {view?.type === 'story' ? (
        <StoryView key={view.value} slug={view.value} products={view.products} controls={controls} />
      ) : null}
      {view?.type === 'editor' ? (
        <EditorView slug={view.value} reloads={reloads} copy={copy} controls={controls} />
      ) : null}
    </div>
  )
}
