// The article editor alone (a saved article with ?article=<slug>, else a new article) and the
// website story view alone (?story=<slug>), over the sample data, with the publishing page's
// controls standing in: one guard slot asked before close, reload and duplicate, as the page does.
import { useEffect, useRef, useState, type ReactNode } from 'react'
import {
  errorMessage,
  type ConnectedWorkspaceId,
  type EditorialRole,
  type NavigationGuard,
} from '../../../src/frame/records'
import type { EditorControls } from '../../../src/publishing/controls'
import { ArticleEditor } from '../../../src/publishing/editor'
import type { Article } from '../../../src/publishing/records'
import { readArticle } from '../../../src/publishing/service'
import { StoryView } from '../../../src/publishing/stories'
import type { FakeService } from '../../fake-service'
import { registerScenario, roleFrom, workspaceFrom, type HarnessContext } from '../registry'

interface Opening {
  /** Counts openings, so every reload and duplicate mounts a fresh editor. */
  key: number
  slug: string
  copy?: Article
}

interface PageProps {
  fake: FakeService
  params: URLSearchParams
  workspace: ConnectedWorkspaceId
  role: EditorialRole
}

/** The page's workspace and the editorial role of ?actor= there; no role, no page. */
function pageProps({ fake, actor, params }: HarnessContext): PageProps {
  const workspace = workspaceFrom(params)
  return { fake, params, workspace, role: roleFrom(actor, workspace, 'editorial') }
}

function usePageControls(
  { fake, params, workspace, role }: PageProps,
  reopen: (next: (opening: Opening) => Opening) => void,
) {
  const [api] = useState(() => fake.api.forDesk(workspace))
  const [closed, setClosed] = useState(0)
  const slot = useRef<NavigationGuard | undefined>(undefined)
  const allowed = () => slot.current === undefined || slot.current()
  const controls: EditorControls = {
    api,
    workspace,
    role,
    includeGroup: params.get('includeGroup') === 'true',
    close: () => {
      if (allowed()) setClosed((count) => count + 1)
    },
    setGuard: (guard) => {
      slot.current = guard
    },
    reload: () => {
      if (allowed()) reopen((opening) => ({ ...opening, key: opening.key + 1 }))
    },
    duplicate: (article) => {
      if (allowed()) reopen((opening) => ({ key: opening.key + 1, slug: '', copy: article }))
    },
    // Here a saved new article stays the editor it is; only the page names its view.
    saved: () => {},
  }
  return { controls, closed }
}

function Frame({ closed, children }: { closed: number; children: ReactNode }) {
  return (
    <main className="publishing-workspace h-screen overflow-auto">
      {children}
      <p className="sr-only" role="status" aria-label="Page calls">
        {closed > 0 ? `closed ${closed}` : ''}
      </p>
    </main>
  )
}

function EditorPage(props: PageProps) {
  const { params } = props
  const [opening, setOpening] = useState<Opening>({ key: 0, slug: params.get('article') ?? '' })
  const { controls, closed } = usePageControls(props, setOpening)
  const [read, setRead] = useState<{ key: number; article?: Article; error?: string } | undefined>(undefined)
  const { api } = controls

  useEffect(() => {
    if (opening.slug === '') return
    const controller = new AbortController()
    readArticle(api, opening.slug, controller.signal).then(
      (article) => {
        if (!controller.signal.aborted) setRead({ key: opening.key, article })
      },
      (failure: unknown) => {
        if (!controller.signal.aborted) setRead({ key: opening.key, error: errorMessage(failure) })
      },
    )
    return () => controller.abort()
  }, [api, opening])

  let content: ReactNode
  if (opening.slug === '') {
    content = <ArticleEditor key={opening.key} {...controls} copy={opening.copy} />
  } else if (read?.key !== opening.key) {
    content = <p role="status">Loading article editor…</p>
  } else if (read.error !== undefined) {
    content = <p role="alert">{read.error}</p>
  } else {
    content = <ArticleEditor key={opening.key} {...controls} existing={read.article} />
  }
  return <Frame closed={closed}>{content}</Frame>
}

function StoryPage(props: PageProps) {
  const { params } = props
  const [, setOpening] = useState<Opening>({ key: 0, slug: '' })
  const { controls, closed } = usePageControls(props, setOpening)
  const products = (params.get('products') ?? '').split(',').filter((id) => id !== '')
  return (
    <Frame closed={closed}>
      <StoryView slug={params.get('story') ?? ''} products={products} controls={controls} />
    </Frame>
  )
}

registerScenario({
  id: 'publishing-editor',
  title: 'The article editor alone (?article=, ?actor=, ?workspace=, ?includeGroup=) over the sample articles',
  render: (context) => <EditorPage {...pageProps(context)} />,
})

registerScenario({
  id: 'publishing-editor-story',
  title: 'The website story view alone (?story=, ?products=, ?actor=, ?workspace=)',
  render: (context) => <StoryPage {...pageProps(context)} />,
})
