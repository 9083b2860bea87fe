import { X } from 'lucide-react'
import { useEffect, useRef } from 'react'
import { inputLimits } from '../draft'
import type { ArticleDraft } from '../records'
import { IconButton } from '../../frame/kit'

export interface SeoSettingsProps {
  draft: ArticleDraft
  change: (partial: Partial<ArticleDraft>) => void
  disabled: boolean
  close: () => void
}

// An emptied field leaves the key out, so typing and removing a text leaves no change behind.
const typed = (text: string) => (text === '' ? undefined : text)

/** The texts for search engines; they are trimmed and dropped when blank only when a save is sent. */
export function SeoSettings({ draft, change, disabled, close }: SeoSettingsProps) {
  const seoTitle = useRef<HTMLInputElement>(null)

  useEffect(() => {
    seoTitle.current?.focus()
  }, [])

  return (
    <aside className="publishing-inspector" id="publishing-seo-settings" aria-labelledby="publishing-seo-title">
      <div className="publishing-inspector-heading">
        <h2 id="publishing-seo-title">SEO settings</h2>
        <IconButton label="Close SEO settings" Icon={X} onClick={close} />
      </div>
      <fieldset className="publishing-inspector-content" disabled={disabled}>
        <label className="publishing-field">
          SEO title
          <input
            ref={seoTitle}
            className="publishing-control"
            type="text"
            maxLength={inputLimits.seoTitle}
            placeholder={draft.title || 'Use article title'}
            value={draft.seoTitle ?? ''}
            onChange={(event) => change({ seoTitle: typed(event.target.value) })}
          />
        </label>
        <label className="publishing-field">
          SEO description
          <textarea
            className="publishing-control"
            rows={3}
            maxLength={inputLimits.seoDescription}
            placeholder="Use article summary"
            value={draft.seoDescription ?? ''}
            onChange={(event) => change({ seoDescription: typed(event.target.value) })}
          />
        </label>
        <label className="publishing-field">
          Tags
          <input
            className="publishing-control"
            type="text"
            maxLength={inputLimits.tags}
            placeholder="Separate tags with commas"
            value={draft.tags.join(',')}
            onChange={(event) => change({ tags: event.target.value === '' ? [] : event.target.value.split(',') })}
          />
        </label>
      </fieldset>
    </aside>
  )
}
