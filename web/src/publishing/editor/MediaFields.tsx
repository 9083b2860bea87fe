import { inputLimits } from '../draft'
import type { ArticleImage } from '../records'

export interface MediaFieldsProps {
  image: ArticleImage
  update: (image: ArticleImage) => void
}

/** The texts of one image: written as typed; an emptied caption means no caption at all. */
export function MediaFields({ image, update }: MediaFieldsProps) {
  return (
    <>
      <label className="publishing-field">
        Alternative text
        <input
          className="publishing-control"
          type="text"
          maxLength={inputLimits.alt}
          value={image.alt}
          onChange={(event) => update({ ...image, alt: event.target.value })}
        />
      </label>
      <label className="publishing-field">
        Caption
        <input
          className="publishing-control"
          type="text"
          maxLength={inputLimits.caption}
          value={image.caption ?? ''}
          onChange={(event) => {
            const next = { ...image }
            delete next.caption
            if (event.target.value !== '') next.caption = event.target.value
            update(next)
          }}
        />
      </label>
    </>
  )
}
