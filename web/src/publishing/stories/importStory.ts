// A website story becomes a new draft: its images are copied into private media of the new
// article's slug, one request at a time, and the draft refers to the copies.
import type { StaffApi } from '../../frame/records'
import type { ArticleImage, ArticleSeed, Block } from '../records'
import { uploadMedia } from '../service'
import type { StoryPage } from './reader'
import { imageTimeoutMs, isSiteAsset, siteRequest, withDeadline, type StoryImage } from './site'

export const copyFailedText = 'Unable to copy story image'
export const storyImageAlt = 'Story image'

/** Copies one story image into the slug's private media; the site read is bounded by 20 s. */
export async function copyStoryImage(
  api: StaffApi,
  slug: string,
  image: StoryImage,
  signal: AbortSignal,
): Promise<ArticleImage> {
  // Only the site's own images are ever fetched, whatever record is handed in.
  if (!isSiteAsset(image.src)) throw new Error(copyFailedText)
  const blob = await withDeadline(signal, imageTimeoutMs, async (bounded) => {
    const response = await fetch(image.src, siteRequest(bounded))
    if (!response.ok) throw new Error(copyFailedText)
    return response.blob()
  })
  const file = new File([blob], 'story-image', { type: blob.type })
  // The upload has no deadline of its own; the service judges the file.
  const { mediaId } = await uploadMedia(api, slug, file, signal)
  if (typeof mediaId !== 'string' || mediaId === '') throw new Error(copyFailedText)
  // A blank alt would fail the save check; the copy gets a neutral text instead.
  return { mediaId, alt: image.alt.trim() === '' ? storyImageAlt : image.alt }
}

export interface ImportRequest {
  api: StaffApi
  slug: string
  story: StoryPage
  products: readonly string[]
  signal: AbortSignal
}

/** The draft made from a story; the first failure ends it, copies made before it stay uploaded. */
export async function importStory({ api, slug, story, products, signal }: ImportRequest): Promise<ArticleSeed> {
  const cover = story.cover ? await copyStoryImage(api, slug, story.cover, signal) : undefined
  const body: Block[] = []
  for (const block of story.blocks) {
    if (block.type === 'image') {
      const copy = await copyStoryImage(api, slug, block.image, signal)
      body.push(block.caption === '' ? { type: 'image', ...copy } : { type: 'image', ...copy, caption: block.caption })
    } else {
      body.push({ type: block.type, text: block.text })
    }
  }
  const seed: ArticleSeed = {
    slug,
    publishedAt: story.publishedAt ?? '',
    draft: {
      title: story.title,
      summary: story.summary,
      category: story.category,
      author: story.author,
      products: [...products],
      tags: [],
      body,
    },
  }
  if (cover) seed.draft.cover = cover
  return seed
}
