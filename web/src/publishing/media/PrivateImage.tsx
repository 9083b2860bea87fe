import { StatusLine, mutedTextClass } from '../../frame/kit'
import type { StaffApi } from '../../frame/records'
import type { ArticleImage } from '../records'
import { mediaLoadingText, useMediaLoading } from './mediaLoading'
import { usePrivateImage } from './usePrivateImage'

export interface PrivateImageProps {
  api: StaffApi
  slug: string
  asset: ArticleImage
}

/** A private image of the article as a figure, or its loading or error line. */
export function PrivateImage({ api, slug, asset }: PrivateImageProps) {
  const image = usePrivateImage(api, slug, asset.mediaId)
  const loading = image === undefined
  const said = useMediaLoading(loading)
  if (image?.url === undefined) {
    // The line around says it while the image loads.
    if (loading && said) return <p className={`text-sm ${mutedTextClass}`}>{mediaLoadingText}</p>
    return <StatusLine error={!loading}>{image?.error ?? mediaLoadingText}</StatusLine>
  }
  return (
    <figure className="publishing-private-image">
      <img src={image.url} alt={asset.alt} />
      {asset.caption ? <figcaption className={`text-sm ${mutedTextClass}`}>{asset.caption}</figcaption> : null}
    </figure>
  )
}
