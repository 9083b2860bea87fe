// One article, read, written and put through its workflow. Each opening gets an editor of its
// own, so nothing here outlives one article, copy, seed or reload.
import { Earth, SlidersHorizontal } from 'lucide-react'
import { Suspense, useCallback, useEffect, useRef, useState } from 'react'
import { handFocus, preloadedLazy } from '../../frame/kit'
import { ArticlePreview } from '../ArticlePreview'
import type { EditorControls } from '../controls'
import { isArchived } from '../draft'
import { MediaLoadingLine } from '../media/mediaLoading'
import { MediaUploadDialog } from '../media/MediaUploadDialog'
import { usePrivateImage } from '../media/usePrivateImage'
import type { Article, ArticleImage, ArticleSeed, Block } from '../records'
import { useArticleWorkflow } from '../workflow/useArticleWorkflow'
import { RevisionHistory } from '../workflow/RevisionHistory'
import { WorkflowBar } from '../workflow/WorkflowBar'
import { ArticleBanner } from './ArticleBanner'
import { ArticleSettings } from './ArticleSettings'
import { ArticleStatus } from './ArticleStatus'
import { SaveButton } from './SaveButton'
import { SeoSettings } from './SeoSettings'
import { discardQuestion, useArticleGuard } from './useArticleGuard'
import { useArticleEditorState } from './useArticleEditorState'
import { useEditorFocus } from './useEditorFocus'
import { ViewActions } from './ViewActions'
import './editor.css'

// Its load starts with the page's, so entering edit mode waits only when it is still on its way.
const WritingCanvas = preloadedLazy(() =>
  import('../body/WritingCanvas').then((module) => ({ default: module.WritingCanvas })),
)

export interface ArticleEditorProps extends EditorControls {
  /** The article read for a saved article. */
  existing?: Article
  /** The article being duplicated. */
  copy?: Article
  /** A draft made from a website story. */
  seed?: ArticleSeed
}

type DialogSlot = 'cover' | 'history' | undefined

/** The inspector's "Upload banner" or "Replace banner". */
function bannerUploadButton(root: HTMLElement | null): HTMLElement | null {
  return root?.querySelector<HTMLElement>('.publishing-inspector-banner-actions button') ?? null
}

export function ArticleEditor({
  api,
  workspace,
  role,
  includeGroup,
  existing,
  copy,
  seed,
  close,
  setGuard,
  reload,
  duplicate,
  saved,
}: ArticleEditorProps) {
  const state = useArticleEditorState({ workspace, includeGroup, existing, copy, seed })
  const { draft, editing, setEditing, article, slug, dirty, change, reserveSlug, adopt } = state
  const adoptAnswer = useCallback(
    (answer: Article) => {
      adopt(answer)
      saved(answer)
    },
    [adopt, saved],
  )

  const workflow = useArticleWorkflow({
    api,
    slug,
    article,
    draft,
    permitted: !dirty && role === 'publisher',
    workspace,
    saved: adoptAnswer,
  })

  const { submit, sending } = workflow
  const busy = workflow.busy !== undefined
  const disabled = busy || isArchived(article) || workflow.conflict

  const [dialog, setDialog] = useState<DialogSlot>(undefined)
  const [seoOpen, setSeoOpen] = useState(false)
  const titleField = useRef<HTMLInputElement>(null)
  const layout = useRef<HTMLDivElement>(null)
  const reloadButton = useRef<HTMLButtonElement>(null)
  const saveButton = useRef<HTMLButtonElement>(null)
  const seoButton = useRef<HTMLButtonElement>(null)
  // The title was asked for while the settings covered it: it takes the focus once shown.
  const titleWanted = useRef(false)

  useArticleGuard({ busy: () => sending() || busy, dirty, setGuard })
  useEditorFocus({
    layout,
    title: titleField,
    save: saveButton,
    editing,
    busy,
    conflict: workflow.conflict,
    reload: reloadButton,
  })

  const cover = usePrivateImage(api, slug, draft.cover?.mediaId)

  const save = useCallback(
    async (leave: boolean) => {
      if (draft.title.trim() !== '') reserveSlug()
      const answer = await submit('save')
      if (answer && leave) {
        setSeoOpen(false)
        setEditing(false)
      }
    },
    [draft.title, reserveSlug, submit, setEditing],
  )

  // Ctrl or Cmd+S saves and leaves edit mode, unless a dialog is open or the editor is disabled.
  useEffect(() => {
    if (!editing || dialog !== undefined || disabled) return
    const onKey = (event: KeyboardEvent) => {
      if (!(event.ctrlKey || event.metaKey) || event.key.toLowerCase() !== 's' || event.repeat) return
      if (document.querySelector('dialog[open]')) return
      event.preventDefault()
      void save(true)
    }
    window.addEventListener('keydown', onKey)
    return () => window.removeEventListener('keydown', onKey)
  }, [editing, dialog, disabled, save])

  useEffect(() => {
    if (seoOpen || !titleWanted.current) return
    titleWanted.current = false
    titleField.current?.focus()
  }, [seoOpen])

  const back = () => {
    if (!editing || article === undefined) {
      close()
      return
    }
    if (sending() || busy) return
    if (dirty && !window.confirm(discardQuestion)) return
    state.discard()
    setSeoOpen(false)
    setEditing(false)
  }

  const editTitle = () => {
    if (seoOpen) {
      titleWanted.current = true
      setSeoOpen(false)
    } else {
      titleField.current?.focus()
    }
  }

  const uploadBanner = () => {
    reserveSlug()
    setDialog('cover')
  }

  const changeBody = useCallback((body: Block[]) => change({ body }), [change])

  const actions = editing ? (
    <>
      <button
        type="button"
        className="publishing-header-button publishing-settings-jump"
        title="Article settings"
        aria-label="Article settings"
        onClick={editTitle}
      >
        <SlidersHorizontal size={16} aria-hidden="true" />
      </button>
      <button
        ref={seoButton}
        type="button"
        className="publishing-header-button"
        aria-expanded={seoOpen}
        aria-controls={seoOpen ? 'publishing-seo-settings' : undefined}
        onClick={() => setSeoOpen((open) => !open)}
      >
        <Earth size={16} aria-hidden="true" />
        SEO
      </button>
      <SaveButton
        busy={workflow.busy === 'save'}
        disabled={disabled}
        save={(leave) => void save(leave)}
        mainRef={saveButton}
      />
    </>
  ) : (
    <ViewActions
      article={article}
      draft={draft}
      edit={() => setEditing(true)}
      history={() => setDialog('history')}
      duplicate={duplicate}
    />
  )

  return (
    <div ref={layout} className="publishing-article-layout" data-editing={editing ? 'true' : 'false'}>
      <MediaLoadingLine>
        <article className="publishing-article-main">
          <ArticleBanner
            details={draft}
            image={cover?.url !== undefined && draft.cover ? { src: cover.url, alt: draft.cover.alt } : undefined}
            publishedAt={article?.published?.publishedAt ?? seed?.publishedAt}
            actions={actions}
            back={back}
            editTitle={editing ? editTitle : undefined}
            upload={editing && !disabled && !draft.cover ? uploadBanner : undefined}
          />
          <ArticleStatus
            article={article}
            editing={editing}
            dirty={dirty}
            feedback={workflow.feedback}
            coverError={cover?.error}
            conflict={workflow.conflict}
            reload={reload}
            reloadButton={reloadButton}
          />
          {editing ? (
            <Suspense
              fallback={
                <p className="publishing-article-status" role="status">
                  Loading writing editor…
                </p>
              }
            >
              <WritingCanvas
                blocks={draft.body}
                change={changeBody}
                disabled={disabled}
                api={api}
                slug={slug}
                reserveSlug={reserveSlug}
              />
            </Suspense>
          ) : (
            <>
              <WorkflowBar role={role} article={article} disabled={disabled || dirty} submit={submit} />
              <ArticlePreview api={api} slug={slug} draft={draft} />
            </>
          )}
        </article>
        {editing ? (
          seoOpen ? (
            <SeoSettings
              draft={draft}
              change={change}
              disabled={disabled}
              close={() => {
                handFocus(seoButton.current)
                setSeoOpen(false)
              }}
            />
          ) : (
            <ArticleSettings
              workspace={workspace}
              draft={draft}
              change={change}
              disabled={disabled}
              titleRef={titleField}
              upload={uploadBanner}
              previousCategory={state.previousCategory}
            />
          )
        ) : null}
        {dialog === 'cover' ? (
          <MediaUploadDialog
            api={api}
            slug={slug}
            target="cover"
            attach={(image: ArticleImage) => {
              change({ cover: image })
              setDialog(undefined)
            }}
            close={() => setDialog(undefined)}
            // Opened from the banner's placeholder, which an image replaces: the inspector's button.
            returnTo={() => bannerUploadButton(layout.current)}
          />
        ) : null}
        {dialog === 'history' && article ? (
          <RevisionHistory api={api} slug={article.slug} close={() => setDialog(undefined)} />
        ) : null}
      </MediaLoadingLine>
    </div>
  )
}
