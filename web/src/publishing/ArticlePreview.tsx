import type { ReactNode } from 'react'
import { mutedTextClass } from '../frame/kit'
import type { StaffApi } from '../frame/records'
import { splitRuns } from './document'
import { isImageBlock, isTextBlock, isVideoBlock } from './blocks'
import { PrivateImage } from './media/PrivateImage'
import type { ArticleDraft, Mark, TextBlock } from './records'
import './publishing.css'

const markTags: Readonly<Record<Mark, 'strong' | 'em' | 'u' | 's'>> = {
  bold: 'strong',
  italic: 'em',
  underline: 'u',
  strike: 's',
}

/** The run's text inside one element per mark, the first mark innermost. */
export function wrapMarks(text: string, marks: readonly Mark[]): ReactNode {
  return marks.reduce<ReactNode>((inner, mark) => {
    const Tag = markTags[mark]
    return <Tag>{inner}</Tag>
  }, text)
}

export function PreviewTextBlock({ block }: { block: TextBlock }) {
  const Tag = block.type === 'heading' ? 'h2' : 'p'
  return (
    <Tag data-indent={block.format?.indent || undefined}>
      {splitRuns(block).map((run, index) => (
        <span key={index}>{wrapMarks(run.text, run.marks)}</span>
      ))}
    </Tag>
  )
}

export interface ArticlePreviewProps {
  api: StaffApi
  slug: string
  draft: ArticleDraft
}

/** The read-only body of a draft, as it will read. */
export function ArticlePreview({ api, slug, draft }: ArticlePreviewProps) {
  return (
    <section className="publishing-prose publishing-reading-body" aria-label="Article preview">
      {draft.body.map((block, index) => {
        if (isTextBlock(block)) return <PreviewTextBlock key={index} block={block} />
        if (isImageBlock(block)) {
          return <PrivateImage key={index} api={api} slug={slug} asset={block} />
        }
        if (isVideoBlock(block)) {
          return (
            <p key={index} className={`text-sm ${mutedTextClass}`}>
              {block.caption}
            </p>
          )
        }
        return null
      })}
    </section>
  )
}
