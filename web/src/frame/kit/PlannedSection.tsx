import { findSection } from '../navigation'
import { DataGrid } from './DataGrid'
import type { GridColumn } from './gridColumns'
import { EmptyState } from './EmptyState'
import { PageTop } from './PageTop'

export interface PlannedSectionProps {
  /** A section id. */
  id: string
}

// One constant list, so the grid's page reset never fires.
const noRows: readonly Record<string, unknown>[] = []

const columnCache = new Map<string, readonly GridColumn[]>()

function plannedColumns(id: string, titles: readonly string[]): readonly GridColumn[] {
  let columns = columnCache.get(id)
  if (!columns) {
    columns = titles.map((title) => ({ key: title, label: title }))
    columnCache.set(id, columns)
  }
  return columns
}

/** The page of a section that has no page yet: its planned columns, if any, over a "Not available yet" state. */
export function PlannedSection({ id }: PlannedSectionProps) {
  const section = findSection(id)
  // The router only sends known ids; an unknown one shows nothing rather than failing.
  if (!section) return null
  const empty = (
    <EmptyState Icon={section.Icon} title="Not available yet">
      <p className="console-planned-about">{section.about}</p>
    </EmptyState>
  )
  return (
    <section className="publishing-workspace ops" aria-labelledby="planned-heading">
      <PageTop title={section.name} id="planned-heading" />
      <div className="publishing-catalog-layout">
        <div className="publishing-list-column ops-body">
          {section.columns.length > 0 ? (
            <DataGrid
              rows={noRows}
              columns={plannedColumns(section.id, section.columns)}
              title={section.name}
              empty={empty}
            />
          ) : (
            empty
          )}
        </div>
      </div>
    </section>
  )
}
