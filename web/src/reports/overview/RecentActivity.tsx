import { cardClass, formatDateTime, mutedTextClass } from '../../frame/kit'
import type { ActivityItem } from './activity'

export interface RecentActivityProps {
  items: readonly ActivityItem[]
  /** At least one read has delivered a list, empty or not. */
  delivered: boolean
}

export function RecentActivity({ items, delivered }: RecentActivityProps) {
  return (
    <section aria-labelledby="overview-activity-heading" className="mt-6">
      <h2 id="overview-activity-heading" className="mb-3 text-base font-semibold">
        Recent activity
      </h2>
      <div className={cardClass}>
        {items.length === 0 ? (
          <p className={`px-4 py-3 text-sm ${mutedTextClass}`}>
            {delivered
              ? 'No activity in the current results.'
              : 'Recent activity is unavailable while data loads or the service is offline.'}
          </p>
        ) : (
          <ul className="divide-y divide-neutral-200 dark:divide-neutral-800">
            {items.map((item) => (
              <li key={item.id} className="flex items-center justify-between gap-4 px-4 py-3">
                <div className="min-w-0">
                  <p className="truncate text-sm font-medium">{item.value}</p>
                  <p className={`text-xs ${mutedTextClass}`}>{item.kind}</p>
                </div>
                <time dateTime={item.date} className={`shrink-0 text-sm ${mutedTextClass}`}>
                  {formatDateTime(item.date)}
                </time>
              </li>
            ))}
          </ul>
        )}
      </div>
    </section>
  )
}
