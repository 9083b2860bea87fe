import { useEffect, useRef, useState } from 'react'
import { Image as ImageIcon } from 'lucide-react'
import type { StaffApi } from '../../frame/records'
import { usePrivateImage } from '../media/usePrivateImage'
import type { ArticleImage } from '../records'
import { readArticle } from '../service'

export interface CoverThumbnailProps {
  src: string | undefined
  /** Shimmer even without a source: the cover is still being found. */
  waiting: boolean
}

type ImageLoad = 'loading' | 'loaded' | 'failed'

export function CoverThumbnail({ src, waiting }: CoverThumbnailProps) {
  const [load, setLoad] = useState<{ src: string; state: ImageLoad } | undefined>(undefined)
  // A new source starts again from loading.
  const state: ImageLoad = load !== undefined && load.src === src ? load.state : 'loading'
  const shimmer = src !== undefined ? state === 'loading' : waiting
  const showImage = src !== undefined && state !== 'failed'
  return (
    <span className={shimmer ? 'publishing-thumbnail publishing-skeleton' : 'publishing-thumbnail'} aria-hidden="true">
      {showImage ? (
        <img
          key={src}
          src={src}
          alt=""
          loading="lazy"
          referrerPolicy="no-referrer"
          onLoad={() => setLoad({ src, state: 'loaded' })}
          onError={() => setLoad({ src, state: 'failed' })}
        />
      ) : shimmer ? null : (
        <ImageIcon size={14} />
      )}
    </span>
  )
}

interface CoverRead {
  key: string
  cover?: ArticleImage
  failed?: boolean
}

export interface ArticleThumbnailProps {
  api: StaffApi
  slug: string
  revision: number
}

/** A managed row's banner: read once the row comes near the viewport, and again for a new revision. */
export function ArticleThumbnail({ api, slug, revision }: ArticleThumbnailProps) {
  const frame = useRef<HTMLSpanElement>(null)
  // Without an observer to ask, every row counts as near.
  const [seen, setSeen] = useState(() => typeof IntersectionObserver === 'undefined')
  const [read, setRead] = useState<CoverRead | undefined>(undefined)
  const key = `${slug}:${revision}`

  useEffect(() => {
    const element = frame.current
    if (seen || element === null) return
    const observer = new IntersectionObserver(
      (entries) => {
        if (!entries.some((entry) => entry.isIntersecting)) return
        observer.disconnect()
        setSeen(true)
      },
      { rootMargin: '80px' },
    )
    observer.observe(element)
    return () => observer.disconnect()
  }, [seen])

  useEffect(() => {
    if (!seen) return
    const controller = new AbortController()
    readArticle(api, slug, controller.signal).then(
      (article) => {
        if (!controller.signal.aborted) setRead({ key, cover: article?.draft?.cover })
      },
      () => {
        if (!controller.signal.aborted) setRead({ key, failed: true })
      },
    )
    return () => controller.abort()
  }, [api, slug, key, seen])

  const current = read?.key === key ? read : undefined
  // A cover without a media id has no image to wait for.
  const cover = current?.cover?.mediaId ? current.cover : undefined
  const image = usePrivateImage(api, slug, cover?.mediaId)
  const waiting = !seen || current === undefined || (cover !== undefined && image === undefined)
  return (
    <span ref={frame} className="publishing-thumbnail-frame">
      <CoverThumbnail src={image?.url} waiting={waiting} />
    </span>
  )
}
