import { useCallback, useEffect, useRef, useState } from 'react'
import { useLatest, type Feedback } from '../../frame/kit'
import { ApiError, errorMessage } from '../../frame/records'
import type { StaffApi } from '../../frame/records'
import { buildCommand, commandProblem, isArchived } from '../draft'
import type { Article, ArticleAction, ArticleDraft } from '../records'
import { sendArticleCommand } from '../service'
import { requestIdFor, serialiseCommand, type RequestMemory } from './requestIds'

export const confirmTexts: Readonly<Record<Exclude<ArticleAction, 'save'>, string>> = {
  publish: 'Publish this revision to the public websites?',
  unpublish: 'Remove this article from the public websites?',
  archive: 'Archive this article and remove any live publication?',
}

export const resultTexts: Readonly<Record<ArticleAction, string>> = {
  save: 'Draft saved',
  publish: 'Article published',
  unpublish: 'Article unpublished',
  archive: 'Article archived',
}

export const conflictCode = 'revision_conflict'

export interface ArticleWorkflowInput {
  api: StaffApi
  /** The saved article's slug, or the reserved or following slug of an unsaved one. */
  slug: string
  /** The last article received; none for an unsaved article. */
  article: Article | undefined
  draft: ArticleDraft
  /** No unsaved changes and the role is "publisher". */
  permitted: boolean
  workspace: string
  /** Called with the answer of every successful command. */
  saved: (article: Article) => void
}

export interface ArticleWorkflow {
  /** The action in flight, or none. */
  busy: ArticleAction | undefined
  /** A command is in flight: true from the click on, before `busy` has rendered. */
  sending: () => boolean
  /** Set by a refused revision; stays for the editor's life. */
  conflict: boolean
  feedback: Feedback
  /** Resolves to the answer on success and to nothing otherwise. */
  submit: (action: ArticleAction) => Promise<Article | undefined>
}

const noFeedback: Feedback = { text: '', error: false }

function confirmCommand(action: ArticleAction, article: Article | undefined, permitted: boolean): boolean {
  if (action === 'save') return true
  if (article === undefined || !permitted) return false
  return window.confirm(confirmTexts[action])
}

/** The save, publish, unpublish and archive commands of one editor, one at a time. */
export function useArticleWorkflow(input: ArticleWorkflowInput): ArticleWorkflow {
  const [busy, setBusy] = useState<ArticleAction | undefined>(undefined)
  const [conflict, setConflict] = useState(false)
  const [feedback, setFeedback] = useState<Feedback>(noFeedback)
  // Refs, not state: a second click in the same moment must already see them.
  const inFlight = useRef<AbortController | undefined>(undefined)
  const inConflict = useRef(false)
  const memory = useRef<RequestMemory | undefined>(undefined)
  const latest = useLatest(input)

  useEffect(
    () => () => {
      inFlight.current?.abort()
    },
    [],
  )

  const submit = useCallback(
    async (action: ArticleAction): Promise<Article | undefined> => {
      const { api, slug, article, draft, permitted, workspace } = latest.current
      if (inFlight.current !== undefined || isArchived(article) || inConflict.current) return undefined

      const problem = commandProblem(action, slug, draft, workspace)
      if (problem !== undefined) {
        setFeedback({ text: problem, error: true })
        return undefined
      }
      if (!confirmCommand(action, article, permitted)) return undefined

      const payload = buildCommand(action, article, draft)
      memory.current = requestIdFor(memory.current, serialiseCommand(slug, payload))
      const { requestId } = memory.current

      const controller = new AbortController()
      const { signal } = controller
      inFlight.current = controller
      setBusy(action)
      setFeedback(noFeedback)
      try {
        const answer = await sendArticleCommand(api, slug, { ...payload, requestId }, signal)
        if (signal.aborted) return undefined
        latest.current.saved(answer)
        setFeedback({ text: `${resultTexts[action]} · revision ${answer.revision}`, error: false })
        memory.current = undefined
        return answer
      } catch (failure) {
        if (signal.aborted) return undefined
        if (failure instanceof ApiError && failure.code === conflictCode) {
          inConflict.current = true
          setConflict(true)
        }
        setFeedback({ text: errorMessage(failure), error: true })
        return undefined
      } finally {
        if (inFlight.current === controller) inFlight.current = undefined
        if (!signal.aborted) setBusy(undefined)
      }
    },
    [latest],
  )

  const sending = useCallback(() => inFlight.current !== undefined, [])

  return { busy, sending, conflict, feedback, submit }
}
