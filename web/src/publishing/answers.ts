// The article service's answers as the publishing area reads them. An article is one record: when
// it does not read, the read or the command fails with the connection text. Its body keeps every
// block that is a record, read by the block test where it is of a kind the console shows.
import {
  anything,
  flag,
  integer,
  listOf,
  optional,
  record,
  recordOf,
  recordWithRows,
  text,
  type Reader,
  type Unread,
} from '../frame/records'
import { readBody } from './blocks'
import type { Article, ArticleDraft, ArticleHistory, ArticleHistoryEvent, ArticleImage, MediaAnswer } from './records'

const readImage = recordOf<ArticleImage>({ mediaId: text, alt: text, caption: optional(text) })

const readDraft = recordOf<ArticleDraft>({
  title: text,
  summary: text,
  author: text,
  category: text,
  products: listOf(text),
  tags: listOf(text),
  // Carried as they came, so a save without a change sends the body back whole.
  body: readBody,
  cover: optional(readImage),
  shareImage: optional(record),
  seoTitle: optional(text),
  seoDescription: optional(text),
})

export const readArticleAnswer: Reader<Article> = recordOf<Article>({
  slug: text,
  revision: integer,
  draft: readDraft,
  published: optional(recordOf<{ publishedAt?: string }>({ publishedAt: optional(text) })),
  archived: optional(anything),
})

/** The history: events that do not read are left out and counted. */
export const readHistoryAnswer: Reader<ArticleHistory & Unread> = recordWithRows<ArticleHistory, 'events'>(
  { limited: optional(flag) },
  { events: recordOf<ArticleHistoryEvent>({ action: text, articleRevision: integer, at: text }) },
)

export const readMediaAnswer: Reader<MediaAnswer> = recordOf<MediaAnswer>({ mediaId: text })
