// The article service's answers as the publishing area reads them. An article is one record: when
// it does not read, the read or the command fails with the connection text. Its body keeps every
// block that is a record; which of them the console can show is the block test's to say.
import {
  anything,
  flag,
  integer,
  listOf,
  optional,
  record,
  recordOf,
  rowsOf,
  text,
  type Reader,
} from '../frame/records'
import type {
  Article,
  ArticleDraft,
  ArticleHistory,
  ArticleHistoryEvent,
  ArticleImage,
  Block,
  MediaAnswer,
} from './records'

const readImage = recordOf<ArticleImage>({ mediaId: text, alt: text, caption: optional(text) })

const readDraft = recordOf<ArticleDraft>({
  title: text,
  summary: text,
  author: text,
  category: text,
  products: listOf(text),
  tags: listOf(text),
  // Carried as they came, so a save without a change sends the body back whole.
  body: rowsOf(record) as Reader<unknown[]> as Reader<Block[]>,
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
  archived: anything,
})

export const readHistoryAnswer: Reader<ArticleHistory> = recordOf<ArticleHistory>({
  events: rowsOf(recordOf<ArticleHistoryEvent>({ action: text, articleRevision: integer, at: text })),
  limited: optional(flag),
})

export const readMediaAnswer: Reader<MediaAnswer> = recordOf<MediaAnswer>({ mediaId: text })
