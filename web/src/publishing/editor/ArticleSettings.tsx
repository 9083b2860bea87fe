import { ImagePlus, Trash } from 'lucide-react'
import { useRef, type Ref } from 'react'
import { buttonClass, handFocus, IconButton } from '../../frame/kit'
import { destinationOptions, inputLimits } from '../draft'
import type { ArticleDraft } from '../records'
import { MediaFields } from './MediaFields'

export interface ArticleSettingsProps {
  workspace: string
  draft: ArticleDraft
  change: (partial: Partial<ArticleDraft>) => void
  disabled: boolean
  titleRef: Ref<HTMLInputElement>
  upload: () => void
  previousCategory: string
}

function DestinationChoices({
  workspace,
  products,
  change,
}: {
  workspace: string
  products: string[]
  change: (products: string[]) => void
}) {
  return (
    <fieldset className="publishing-destinations">
      <legend>Destinations</legend>
      {destinationOptions(workspace).map((option) => (
        <label key={option.id}>
          <input
            type="checkbox"
            checked={products.includes(option.id)}
            onChange={(event) =>
              change(event.target.checked ? [...products, option.id] : products.filter((id) => id !== option.id))
            }
          />
          {option.label}
        </label>
      ))}
    </fieldset>
  )
}

export function ArticleSettings({
  workspace,
  draft,
  change,
  disabled,
  titleRef,
  upload,
  previousCategory,
}: ArticleSettingsProps) {
  const offered = draft.category || previousCategory
  const uploadButton = useRef<HTMLButtonElement>(null)
  return (
    <aside
      className="publishing-inspector"
      id="publishing-article-settings"
      aria-labelledby="publishing-inspector-title"
    >
      <h2 className="publishing-inspector-title" id="publishing-inspector-title">
        Article settings
      </h2>
      <fieldset className="publishing-inspector-content" disabled={disabled}>
        <label className="publishing-field">
          Title
          <input
            ref={titleRef}
            className="publishing-control"
            type="text"
            maxLength={inputLimits.title}
            value={draft.title}
            onChange={(event) => change({ title: event.target.value })}
          />
        </label>
        <label className="publishing-field">
          Summary
          <textarea
            className="publishing-control"
            rows={3}
            maxLength={inputLimits.summary}
            value={draft.summary}
            onChange={(event) => change({ summary: event.target.value })}
          />
        </label>
        <label className="publishing-field">
          Author
          <input
            className="publishing-control"
            type="text"
            maxLength={inputLimits.author}
            value={draft.author}
            onChange={(event) => change({ author: event.target.value })}
          />
        </label>
        <label className="publishing-field">
          Category
          <select
            className="publishing-control"
            value={draft.category}
            onChange={(event) => change({ category: event.target.value })}
          >
            <option value="">No category</option>
            {offered ? <option value={offered}>{offered}</option> : null}
          </select>
        </label>
        <DestinationChoices
          workspace={workspace}
          products={draft.products}
          change={(products) => change({ products })}
        />
        <div className="publishing-inspector-banner">
          <h3>Banner</h3>
          {draft.cover ? <MediaFields image={draft.cover} update={(cover) => change({ cover })} /> : null}
          <div className="publishing-inspector-banner-actions">
            <button ref={uploadButton} type="button" className={buttonClass} onClick={upload}>
              <ImagePlus size={16} aria-hidden="true" />
              {draft.cover ? 'Replace banner' : 'Upload banner'}
            </button>
            {draft.cover ? (
              <IconButton
                label="Remove banner"
                Icon={Trash}
                onClick={() => {
                  // Gone with the banner; the upload button, now "Upload banner", takes its place.
                  handFocus(uploadButton.current)
                  change({ cover: undefined })
                }}
              />
            ) : null}
          </div>
        </div>
      </fieldset>
    </aside>
  )
}
