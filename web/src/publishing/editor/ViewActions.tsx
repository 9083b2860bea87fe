import { Copy, Pencil, RotateCcwClock, type LucideIcon } from 'lucide-react'
import { hasMedia, isArchived } from '../draft'
import type { Article, ArticleDraft } from '../records'

export interface ViewActionsProps {
  /** The saved article; none for a story or an unsaved draft. */
  article?: Article
  /** The draft shown; a copy is offered only while it has no media. */
  draft?: ArticleDraft
  edit: () => void
  history?: () => void
  duplicate?: (article: Article) => void
}

function HeaderButton({ name, Icon, run }: { name: string; Icon: LucideIcon; run: () => void }) {
  return (
    <button type="button" className="publishing-header-button" title={name} aria-label={name} onClick={run}>
      <Icon size={16} aria-hidden="true" />
    </button>
  )
}

export function ViewActions({ article, draft, edit, history, duplicate }: ViewActionsProps) {
  return (
    <>
      {article && history ? <HeaderButton name="Revision history" Icon={RotateCcwClock} run={history} /> : null}
      {article && duplicate && !hasMedia(draft ?? article.draft) ? (
        <HeaderButton name="Duplicate article" Icon={Copy} run={() => duplicate(article)} />
      ) : null}
      {isArchived(article) ? null : <HeaderButton name="Edit article" Icon={Pencil} run={edit} />}
    </>
  )
}
