import { ArrowUpRight } from 'lucide-react'
import { cardClass, mutedTextClass } from '../../frame/kit'
import type { SummaryCardSpec } from './summary'

export interface SummaryCardProps {
  card: SummaryCardSpec
  open: () => void
}

export function SummaryCard({ card, open }: SummaryCardProps) {
  const { Icon, label, value } = card
  return (
    <article className={`${cardClass} relative flex min-h-[108px] flex-col gap-2 p-4`}>
      <Icon aria-hidden="true" className={`size-5 ${mutedTextClass}`} />
      <h3 className={`pr-8 text-sm font-normal ${mutedTextClass}`}>{label}</h3>
      <p className={typeof value === 'number' ? 'text-2xl font-semibold tabular-nums' : 'text-sm font-medium'}>
        {typeof value === 'number' ? value.toLocaleString() : value}
      </p>
      <button
        type="button"
        aria-label={'Open ' + label.toLowerCase()}
        title={'Open ' + label.toLowerCase()}
        onClick={open}
        className="absolute top-2 right-2 inline-flex size-8 items-center justify-center rounded-md hover:bg-neutral-100 focus-visible:outline-2 focus-visible:outline-indigo-500 dark:hover:bg-neutral-800"
      >
        <ArrowUpRight aria-hidden="true" className="size-4" />
      </button>
    </article>
  )
}
