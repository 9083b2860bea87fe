import type { RefObject } from 'react'
import { StatusLine, buttonClass, type Feedback } from '../../frame/kit'
import { isArchived } from '../draft'
import type { Article } from '../records'

export interface ArticleStatusProps {
  article: Article | undefined
  editing: boolean
  dirty: boolean
  feedback: Feedback
  coverError?: string
  conflict: boolean
  reload: () => void
  reloadButton?: RefObject<HTMLButtonElement | null>
}

export function articleState(article: Article | undefined): string {
  if (isArchived(article)) return 'Archived'
  return article?.published ? 'Published' : 'Draft'
}

export function ArticleStatus({
  article,
  editing,
  dirty,
  feedback,
  coverError,
  conflict,
  reload,
  reloadButton,
}: ArticleStatusProps) {
  return (
    <div className="publishing-article-status">
      <span className="publishing-article-state">{articleState(article)}</span>
      {editing && dirty ? <span>Unsaved changes</span> : null}
      <StatusLine error={feedback.error}>{feedback.text}</StatusLine>
      <StatusLine error>{coverError}</StatusLine>
      {conflict ? (
        <button ref={reloadButton} type="button" className={buttonClass} onClick={reload}>
          Reload latest revision
        </button>
      ) : null}
    </div>
  )
}
