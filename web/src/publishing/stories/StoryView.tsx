// One website story, shown as it reads on the site, and on "Edit article" imported into a new
// draft whose images are copies in the article's private media.
import { ArrowLeft } from 'lucide-react'
import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react'
import { ArticleSkeleton, StatusLine, buttonClass, focusIsLost, useAsyncData, IconButton } from '../../frame/kit'
import type { EditorControls } from '../controls'
import { makeSlug } from '../draft'
import { ArticleBanner, bannerBack, bannerFirstAction } from '../editor/ArticleBanner'
import { ArticleEditor } from '../editor/ArticleEditor'
import { ViewActions } from '../editor/ViewActions'
import type { ArticleSeed } from '../records'
import { importStory } from './importStory'
import { readStory, type StoryBlock, type StoryPage } from './reader'

export interface StoryViewProps {
  slug: string
  /** The story's products from the catalog row. */
  products: readonly string[]
  controls: EditorControls
}

export const storyLoadFailedText = 'The ZELVO story could not be loaded.'
export const importFailedText = 'The story could not be copied into a draft. Try Edit article again.'

function StoryBody({ blocks }: { blocks: StoryBlock[] }) {
  return (
    <div className="publishing-prose publishing-reading-body">
      {blocks.map((block, index) => {
        if (block.type === 'image') {
          return (
            <figure key={index}>
              <img src={block.image.src} alt={block.image.alt} referrerPolicy="no-referrer" />
              {block.caption ? <figcaption>{block.caption}</figcaption> : null}
            </figure>
          )
        }
        return block.type === 'heading' ? <h2 key={index}>{block.text}</h2> : <p key={index}>{block.text}</p>
      })}
    </div>
  )
}

export function StoryView({ slug, products, controls }: StoryViewProps) {
  const story = useAsyncData(useCallback((signal: AbortSignal) => readStory(slug, signal), [slug]))
  const [seed, setSeed] = useState<ArticleSeed | undefined>(undefined)
  const [importState, setImportState] = useState<'importing' | 'error' | undefined>(undefined)
  const running = useRef<AbortController | undefined>(undefined)
  // One key per view, so every attempt here makes the same slug.
  const [importKey] = useState(() => crypto.randomUUID())

  useEffect(
    () => () => {
      running.current?.abort()
    },
    [],
  )

  const layout = useRef<HTMLDivElement>(null)
  const loadingBack = useRef<HTMLButtonElement>(null)
  // Where the focus waits while "Edit article" is replaced by "Preparing draft…".
  const parked = useRef<HTMLElement | null>(null)
  const shown = story.data !== undefined

  // As with an opened article: the story's first action takes the focus that the hidden catalog
  // lost, the way back holds it while the story loads or fails, and a failed import gives
  // "Edit article" back the focus it took. The imported draft's editor places its own.
  useLayoutEffect(() => {
    const waited = parked.current
    parked.current = null
    if (!shown) {
      if (focusIsLost()) loadingBack.current?.focus()
      return
    }
    const action = bannerFirstAction(layout.current)
    if (focusIsLost() || (waited !== null && document.activeElement === waited && action !== null)) {
      const target = action ?? bannerBack(layout.current)
      target?.focus()
      if (action === null) parked.current = target
    }
  }, [shown, importState, story.error])

  const startImport = (page: StoryPage) => {
    if (running.current) return
    const controller = new AbortController()
    running.current = controller
    setImportState('importing')
    importStory({
      api: controls.api,
      slug: makeSlug(page.title, importKey),
      story: page,
      products: products.length > 0 ? products : ['zelvo'],
      signal: controller.signal,
    }).then(
      (made) => {
        if (running.current === controller) running.current = undefined
        if (controller.signal.aborted) return
        setSeed(made)
        setImportState(undefined)
      },
      () => {
        if (running.current === controller) running.current = undefined
        if (!controller.signal.aborted) setImportState('error')
      },
    )
  }

  if (seed) return <ArticleEditor {...controls} seed={seed} />

  const page = story.data
  if (page) {
    return (
      <div ref={layout} className="publishing-article-layout">
        <article className="publishing-article-main">
          <ArticleBanner
            details={page}
            image={page.cover ? { src: page.cover.src, alt: page.cover.alt } : undefined}
            publishedAt={page.publishedAt}
            back={controls.close}
            actions={
              importState === 'importing' ? (
                <span>Preparing draft…</span>
              ) : (
                <ViewActions edit={() => startImport(page)} />
              )
            }
          />
          {importState === 'error' ? (
            <div className="publishing-article-status">
              <StatusLine error>{importFailedText}</StatusLine>
            </div>
          ) : null}
          <StoryBody blocks={page.blocks} />
        </article>
      </div>
    )
  }

  return (
    <>
      <header className="publishing-top">
        <IconButton ref={loadingBack} label="Back to Publishing" Icon={ArrowLeft} size={17} onClick={controls.close} />
        <h1>Publishing</h1>
      </header>
      {story.error === undefined ? (
        <ArticleSkeleton />
      ) : (
        <div className="publishing-list-feedback">
          <StatusLine error>{storyLoadFailedText}</StatusLine>
          <button type="button" className={buttonClass} onClick={story.reload}>
            Retry
          </button>
        </div>
      )}
    </>
  )
}
