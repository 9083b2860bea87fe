import { StatusLine, mutedTextClass } from '../../frame/kit'
import type { StaffApi } from '../../frame/records'
import type { ArticleImage } from '../records'
import { usePrivateImage } from './usePrivateImage'

export interface PrivateImageProps {
  api: StaffApi
  slug: string
  asset: ArticleImage
}

/** A private image of the article as a figure, or its loading or error line. */
export function PrivateImage({ api, slug, asset }: PrivateImageProps) {
  const image = usePrivateImage(api, slug, asset.mediaId)
  if (image?.url === undefined) {
    return <StatusLine error={image !== undefined}>{image?.error ?? 'Loading private media…'}</StatusLine>
  }
  return (
    <figure className="publishing-private-image">
      <img src={image.url} alt={asset.alt} />
      {asset.caption ? <figcaption className={`text-sm ${mutedTextClass}`}>{asset.caption}</figcaption> : null}
    </figure>
  )
}
