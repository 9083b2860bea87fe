// The one test of what a body block is. The checks, the converters and the preview all ask it, so a
// block the service sent malformed, or of a kind the console does not know, is skipped by each of
// them alike instead of breaking one of them.
import {
  anything,
  integer,
  listOf,
  oneOf,
  optional,
  reads,
  record,
  recordOf,
  rowsOf,
  text,
  type Reader,
} from '../frame/records'
import type { Block, ImageBlock, Mark, Span, TextBlock, TextFormat, VideoBlock } from './records'

const readSpan = recordOf<Span>({
  from: integer,
  to: integer,
  // Unknown mark names are dropped where the marks are read; the list itself must be one.
  marks: listOf(anything) as Reader<Mark[]>,
})

const readFormat = recordOf<TextFormat>({ indent: optional(integer), spans: optional(listOf(readSpan)) })

const readTextBlock = recordOf<TextBlock>({
  type: oneOf(['paragraph', 'heading'] as const),
  text,
  format: optional(readFormat),
})

const readImageBlock = recordOf<ImageBlock>({
  type: oneOf(['image'] as const),
  mediaId: text,
  alt: text,
  caption: optional(text),
})

const readVideoBlock = recordOf<VideoBlock>({ type: oneOf(['video'] as const), mediaId: text, caption: text })

/** A paragraph or heading with its text and a readable format. */
export function isTextBlock(block: unknown): block is TextBlock {
  return reads(readTextBlock, block)
}

export function isImageBlock(block: unknown): block is ImageBlock {
  return reads(readImageBlock, block)
}

export function isVideoBlock(block: unknown): block is VideoBlock {
  return reads(readVideoBlock, block)
}

export function isMediaBlock(block: unknown): block is ImageBlock | VideoBlock {
  return isImageBlock(block) || isVideoBlock(block)
}

const bodyBlock: Reader<Block> = (value) => {
  for (const read of [readTextBlock, readImageBlock, readVideoBlock] as Reader<Block>[]) {
    if (reads(read, value)) return read(value)
  }
  // A kind the console does not show is kept as it came.
  return record(value) as unknown as Block
}

/**
 * A body as the service sent it: a block of a kind the console shows reads as that kind (so its null
 * keys read as absent), any other record is kept as it came, and what is not a record is left out.
 */
export const readBody: Reader<Block[]> = (value) => rowsOf(bodyBlock)(value).rows
