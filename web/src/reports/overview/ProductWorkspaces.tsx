import { ChevronRight, Layers } from 'lucide-react'
import { cardClass, mutedTextClass } from '../../frame/kit'
import { isWorkspaceAvailable, shownWorkspaces, type ScopedActor } from '../../frame/records'

export interface ProductWorkspacesProps {
  actor: ScopedActor
  change: (workspace: string) => void
}

export function ProductWorkspaces({ actor, change }: ProductWorkspacesProps) {
  const rows = shownWorkspaces(actor).filter((workspace) => workspace.product)
  return (
    <section aria-labelledby="overview-products-heading" className="mt-8">
      <h2 id="overview-products-heading" className="mb-3 text-base font-semibold">
        Product workspaces
      </h2>
      <div className={`${cardClass} divide-y divide-neutral-200 dark:divide-neutral-800`}>
        {rows.map((workspace) => (
          <button
            key={workspace.id}
            type="button"
            disabled={!isWorkspaceAvailable(actor, workspace.id)}
            onClick={() => change(workspace.id)}
            className="flex w-full items-center gap-3 px-4 py-3 text-left text-sm first:rounded-t-xl last:rounded-b-xl hover:bg-neutral-50 focus-visible:outline-2 focus-visible:outline-indigo-500 disabled:cursor-not-allowed disabled:opacity-50 disabled:hover:bg-transparent dark:hover:bg-neutral-800"
          >
            <Layers aria-hidden="true" className={`size-4 shrink-0 ${mutedTextClass}`} />
            <span className="min-w-0 flex-1 truncate font-medium">{workspace.name}</span>
            <ChevronRight aria-hidden="true" className={`size-4 shrink-0 ${mutedTextClass}`} />
          </button>
        ))}
      </div>
    </section>
  )
}
