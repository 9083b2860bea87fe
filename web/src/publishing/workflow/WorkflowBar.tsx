import { Button, buttonClass } from '../../frame/kit'
import type { EditorialRole } from '../../frame/records'
import { isArchived } from '../draft'
import type { Article, ArticleAction } from '../records'

export interface WorkflowBarProps {
  role: EditorialRole
  article: Article | undefined
  /** The editor is disabled or has unsaved changes; the buttons stay focusable while a command runs. */
  disabled: boolean
  submit: (action: ArticleAction) => unknown
}

/** Publish, unpublish and archive: for publishers, on a saved article that is not archived. */
export function WorkflowBar({ role, article, disabled, submit }: WorkflowBarProps) {
  if (role !== 'publisher' || article === undefined || isArchived(article)) return null
  const live = article.published !== undefined && article.published !== null
  return (
    <div className="publishing-workflow">
      <Button className={buttonClass} unavailable={disabled} onClick={() => void submit('publish')}>
        {live ? 'Publish revision' : 'Publish article'}
      </Button>
      {live ? (
        <Button className={buttonClass} unavailable={disabled} onClick={() => void submit('unpublish')}>
          Unpublish
        </Button>
      ) : null}
      <Button className={buttonClass} unavailable={disabled} onClick={() => void submit('archive')}>
        Archive
      </Button>
    </div>
  )
}
