// A body block the service sent malformed, or of a kind the console does not know, is skipped alike by
// the block test, the converters, the checks and the preview: none of them throws on it.
import { render, screen } from '@testing-library/react'
import { describe, expect, it } from 'vitest'
import type { StaffApi } from '../frame/records'
import { ArticlePreview } from './ArticlePreview'
import { isImageBlock, isMediaBlock, isTextBlock, isVideoBlock } from './blocks'
import { bodyToDocument } from './document'
import { draftProblem, missingForPublishing } from './draft'
import type { ArticleDraft, Block } from './records'

const malformed: [string, unknown][] = [
  ['a paragraph without its text', { type: 'paragraph' }],
  ['a heading whose text is a number', { type: 'heading', text: 42 }],
  ['a paragraph whose spans are not a list', { type: 'paragraph', text: 'a', format: { spans: 'bold' } }],
  ['a paragraph with a span without marks', { type: 'paragraph', text: 'ab', format: { spans: [{ from: 0, to: 1 }] } }],
  ['a paragraph whose indent is text', { type: 'paragraph', text: 'a', format: { indent: 'two' } }],
  ['an image without its alternative text', { type: 'image', mediaId: 'm1' }],
  ['an image without its media id', { type: 'image', alt: 'A cat' }],
  ['a video without its caption', { type: 'video', mediaId: 'v1' }],
  ['a block of an unknown kind', { type: 'table', text: 'cells', mediaId: 'x' }],
  ['a block without a kind', { text: 'loose' }],
]

const kept: Block[] = [
  { type: 'heading', text: 'Kept heading' },
  { type: 'paragraph', text: 'Kept paragraph', format: { indent: 1, spans: [{ from: 0, to: 4, marks: ['bold'] }] } },
  { type: 'video', mediaId: 'v2', caption: 'Kept caption' },
]

const draftWith = (body: unknown[]): ArticleDraft => ({
  title: 'T',
  summary: 'S',
  author: 'A',
  category: '',
  products: ['qel'],
  tags: [],
  body: body as Block[],
})

const api: StaffApi = { json: () => Promise.reject(new Error('no service')), forDesk: () => api }

describe('a malformed or unknown block', () => {
  it.each(malformed)('%s is no block of any kind', (_name, block) => {
    expect([isTextBlock(block), isImageBlock(block), isVideoBlock(block), isMediaBlock(block)]).toEqual([
      false,
      false,
      false,
      false,
    ])
  })

  it.each(malformed)('%s is left out of the editor document, the blocks around it kept', (_name, block) => {
    const document = bodyToDocument([kept[0], block as Block, kept[1], kept[2]])
    expect(document.content.map((node) => node.type)).toEqual(['heading', 'paragraph', 'video'])
    expect(document.content[1].content?.[0]).toEqual({ type: 'text', text: 'Kept', marks: [{ type: 'bold' }] })
  })

  it.each(malformed)('%s is left out of the preview', (_name, block) => {
    render(<ArticlePreview api={api} slug="s" draft={draftWith([block, ...kept])} />)
    const preview = screen.getByRole('region', { name: 'Article preview' })
    expect(preview.children).toHaveLength(3)
    expect(preview).toHaveTextContent('Kept headingKept paragraphKept caption')
  })

  it.each(malformed)('%s breaks none of the checks, and is no content to publish', (_name, block) => {
    expect(draftProblem(draftWith([block, kept[0]]))).toBeUndefined()
    expect(missingForPublishing(draftWith([block]))).toBe(true)
  })

  it('still counts against the block limit', () => {
    expect(draftProblem(draftWith(Array.from({ length: 81 }, () => ({ type: 'paragraph' }))))).toBe(
      'Keep the article body within 80 blocks and 40,000 characters.',
    )
  })
})
