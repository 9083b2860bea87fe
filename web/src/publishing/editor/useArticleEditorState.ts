import { useCallback, useMemo, useState } from 'react'
import { useLatest } from '../../frame/kit'
import { productOf } from '../../frame/records'
import { makeSlug, newDraft } from '../draft'
import type { Article, ArticleDraft, ArticleSeed } from '../records'

export interface EditorStart {
  workspace: string
  includeGroup: boolean
  existing?: Article
  copy?: Article
  seed?: ArticleSeed
}

export interface ArticleEditorState {
  draft: ArticleDraft
  editing: boolean
  setEditing: (editing: boolean) => void
  /** The last article received; none until an unsaved article's first save. */
  article: Article | undefined
  slug: string
  dirty: boolean
  /** The category the Category select keeps offering. */
  previousCategory: string
  /** Merges a partial draft into the draft. */
  change: (partial: Partial<ArticleDraft>) => void
  /** Back to the draft as last saved (or as opened). */
  discard: () => void
  /** Fixes the current slug for an unsaved article and returns it. */
  reserveSlug: () => string
  /** Takes a command's answer: its article, and its draft as the draft and as the saved form. */
  adopt: (answer: Article) => void
}

// Copies never share objects with what they were made from.
function copyOf<T>(value: T): T {
  return JSON.parse(JSON.stringify(value)) as T
}

function startDraft({ workspace, includeGroup, existing, copy, seed }: EditorStart): ArticleDraft {
  const source = existing?.draft ?? seed?.draft ?? copy?.draft
  return source ? copyOf(source) : newDraft(productOf(workspace), includeGroup)
}

export function useArticleEditorState(start: EditorStart): ArticleEditorState {
  const [opened] = useState(() => {
    const draft = startDraft(start)
    return { draft, snapshot: JSON.stringify(draft), editorKey: crypto.randomUUID() }
  })
  const [draft, setDraft] = useState<ArticleDraft>(opened.draft)
  const [snapshot, setSnapshot] = useState(opened.snapshot)
  const [editing, setEditing] = useState(start.existing === undefined)
  const [article, setArticle] = useState<Article | undefined>(start.existing)
  const [reserved, setReserved] = useState<string | undefined>(start.seed?.slug)

  const slug = article?.slug ?? reserved ?? makeSlug(draft.title, opened.editorKey)
  // Read by reserveSlug, which may run before the next render.
  const current = useLatest(slug)

  const dirty = useMemo(() => JSON.stringify(draft) !== snapshot, [draft, snapshot])
  const previousCategory = (article ?? start.seed ?? start.copy)?.draft.category ?? ''

  const change = useCallback((partial: Partial<ArticleDraft>) => {
    setDraft((previous) => {
      const next = { ...previous, ...partial }
      // A removed key is absent, not undefined, so the serialised form matches the saved one.
      for (const key of Object.keys(partial) as (keyof ArticleDraft)[]) {
        if (partial[key] === undefined) delete next[key]
      }
      return next
    })
  }, [])

  const discard = useCallback(() => setDraft(JSON.parse(snapshot) as ArticleDraft), [snapshot])

  const reserveSlug = useCallback(() => {
    const fixed = current.current
    setReserved((previous) => previous ?? fixed)
    return fixed
  }, [current])

  const adopt = useCallback((answer: Article) => {
    setArticle(answer)
    setDraft(copyOf(answer.draft))
    setSnapshot(JSON.stringify(answer.draft))
  }, [])

  return { draft, editing, setEditing, article, slug, dirty, previousCategory, change, discard, reserveSlug, adopt }
}
