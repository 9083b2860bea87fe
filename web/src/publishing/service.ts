// Service paths and reads of the publishing area.

import type { StaffApi, Unread } from '../frame/records'
import { readArticleAnswer, readHistoryAnswer, readMediaAnswer } from './answers'
import type { Article, ArticleCommand, ArticleHistory, MediaAnswer } from './records'

/** One article's path: the read and every command. */
export function articlePath(slug: string): string {
  return '/staff/articles/' + encodeURIComponent(slug)
}

export function historyPath(slug: string): string {
  return articlePath(slug) + '/history'
}

/** Where an article's images are uploaded. */
export function mediaPath(slug: string): string {
  return articlePath(slug) + '/media'
}

/** One private image of an article, read through the client's image operation. */
export function mediaItemPath(slug: string, mediaId: string): string {
  return mediaPath(slug) + '/' + encodeURIComponent(mediaId)
}

export function readArticle(api: StaffApi, slug: string, signal: AbortSignal): Promise<Article> {
  return api.json(articlePath(slug), { signal }).then(readArticleAnswer)
}

export function sendArticleCommand(
  api: StaffApi,
  slug: string,
  body: ArticleCommand,
  signal: AbortSignal,
): Promise<Article> {
  return api.json(articlePath(slug), { signal, body }).then(readArticleAnswer)
}

export function readArticleHistory(api: StaffApi, slug: string, signal: AbortSignal): Promise<ArticleHistory & Unread> {
  return api.json(historyPath(slug), { signal }).then(readHistoryAnswer)
}

/** Sends the image file itself as the body. */
export function uploadMedia(api: StaffApi, slug: string, file: File, signal: AbortSignal): Promise<MediaAnswer> {
  return api.json(mediaPath(slug), { signal, body: file }).then(readMediaAnswer)
}

/** The bytes of a private image; a client without an image operation cannot give any. */
export function readMedia(api: StaffApi, slug: string, mediaId: string, signal: AbortSignal): Promise<Blob> {
  if (!api.image) return Promise.reject(new Error('This client reads no images.'))
  return api.image(mediaItemPath(slug, mediaId), signal)
}
