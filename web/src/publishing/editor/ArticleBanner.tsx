import { ArrowLeft, ImagePlus, Pencil } from 'lucide-react'
import type { ReactNode } from 'react'

export interface BannerDetails {
  title: string
  category: string
  summary: string
  author: string
}

export interface BannerImage {
  src: string
  alt: string
}

export interface ArticleBannerProps {
  details: BannerDetails
  image?: BannerImage
  publishedAt?: string
  actions?: ReactNode
  back: () => void
  /** Given in edit mode: the title becomes a button and the back button reads "Editing". */
  editTitle?: () => void
  /** Given while a banner may be uploaded. */
  upload?: () => void
}

const untitled = 'Untitled article'

/** The banner's first enabled action: where the focus waits while an article or story is read. */
export function bannerFirstAction(root: HTMLElement | null): HTMLElement | null {
  return root?.querySelector<HTMLElement>('.publishing-banner-actions button:not(:disabled)') ?? null
}

/** The banner's way back, there whenever the banner is. */
export function bannerBack(root: HTMLElement | null): HTMLElement | null {
  return root?.querySelector<HTMLElement>('.publishing-banner-back') ?? null
}

/** The publication day, medium style in UTC, or nothing when the time does not parse. */
export function publicationDate(publishedAt: string | undefined): string {
  if (!publishedAt) return ''
  const time = Date.parse(publishedAt)
  if (Number.isNaN(time)) return ''
  return new Date(time).toLocaleDateString(undefined, { dateStyle: 'medium', timeZone: 'UTC' })
}

export function ArticleBanner({ details, image, publishedAt, actions, back, editTitle, upload }: ArticleBannerProps) {
  const title = details.title || untitled
  const byline = [details.author, publicationDate(publishedAt)].filter((part) => part !== '').join(' · ')
  return (
    <header
      className="publishing-banner"
      data-image={image ? 'true' : undefined}
      data-placeholder={upload ? 'true' : undefined}
    >
      {image ? (
        <img className="publishing-banner-image" src={image.src} alt={image.alt} referrerPolicy="no-referrer" />
      ) : null}
      <div className="publishing-banner-chrome">
        <button
          type="button"
          className="publishing-banner-back"
          title={editTitle ? 'Exit editing' : 'Back to Publishing'}
          onClick={back}
        >
          <ArrowLeft size={16} aria-hidden="true" />
          {editTitle ? 'Editing' : 'Publishing'}
        </button>
        {actions ? <div className="publishing-banner-actions">{actions}</div> : null}
      </div>
      {upload ? (
        <button type="button" className="publishing-banner-upload" onClick={upload}>
          <ImagePlus size={22} aria-hidden="true" />
          Click to upload banner
        </button>
      ) : null}
      <div className="publishing-banner-details">
        {details.category ? <p className="publishing-banner-category">{details.category}</p> : null}
        <h1>
          {editTitle ? (
            <button type="button" className="publishing-title-link" aria-label="Edit article title" onClick={editTitle}>
              <span>{title}</span>
              <Pencil size={18} aria-hidden="true" />
            </button>
          ) : (
            title
          )}
        </h1>
        {details.summary ? <p className="publishing-banner-summary">{details.summary}</p> : null}
        {byline ? <p className="publishing-banner-byline">{byline}</p> : null}
      </div>
    </header>
  )
}
