import { describe, expect, it } from 'vitest'
import {
  blockToNode,
  bodyToDocument,
  documentToBody,
  nodeToTextBlock,
  splitRuns,
  textNodes,
  type LooseNode,
} from './document'
import type { Block, TextBlock } from './records'

const b = (type: string) => ({ type })

describe('splitRuns', () => {
  it.each<[string, TextBlock, { text: string; marks: string[] }[]]>([
    ['no spans', { type: 'paragraph', text: 'plain' }, [{ text: 'plain', marks: [] }]],
    ['an empty text', { type: 'paragraph', text: '' }, []],
    [
      'a span in the middle',
      { type: 'paragraph', text: 'one two three', format: { spans: [{ from: 4, to: 7, marks: ['bold'] }] } },
      [
        { text: 'one ', marks: [] },
        { text: 'two', marks: ['bold'] },
        { text: ' three', marks: [] },
      ],
    ],
    [
      'touching spans at both ends',
      {
        type: 'heading',
        text: 'abcdef',
        format: {
          spans: [
            { from: 0, to: 3, marks: ['italic'] },
            { from: 3, to: 6, marks: ['bold', 'strike'] },
          ],
        },
      },
      [
        { text: 'abc', marks: ['italic'] },
        { text: 'def', marks: ['bold', 'strike'] },
      ],
    ],
    [
      'overlapping spans repeat no text',
      {
        type: 'paragraph',
        text: 'abcdefgh',
        format: {
          spans: [
            { from: 0, to: 5, marks: ['bold'] },
            { from: 3, to: 8, marks: ['italic'] },
          ],
        },
      },
      [
        { text: 'abcde', marks: ['bold'] },
        { text: 'fgh', marks: ['italic'] },
      ],
    ],
    [
      'a span past the end is clipped',
      {
        type: 'paragraph',
        text: 'abc',
        format: {
          spans: [
            { from: 1, to: 9, marks: ['underline'] },
            { from: 5, to: 7, marks: ['bold'] },
          ],
        },
      },
      [
        { text: 'a', marks: [] },
        { text: 'bc', marks: ['underline'] },
      ],
    ],
    [
      'marks come out in the fixed order, unknown ones left out',
      {
        type: 'paragraph',
        text: 'ab',
        format: { spans: [{ from: 0, to: 2, marks: ['strike', 'code', 'bold'] as never }] },
      },
      [{ text: 'ab', marks: ['bold', 'strike'] }],
    ],
  ])('%s', (_, block, runs) => {
    expect(splitRuns(block)).toEqual(runs)
  })
})

describe('textNodes', () => {
  it.each<[string, string, string[], unknown[]]>([
    ['plain text', 'hi', [], [{ type: 'text', text: 'hi' }]],
    [
      'line breaks become hard breaks and keep the marks',
      'a\n\nb\n',
      ['bold'],
      [
        { type: 'text', text: 'a', marks: [b('bold')] },
        { type: 'hardBreak', marks: [b('bold')] },
        { type: 'hardBreak', marks: [b('bold')] },
        { type: 'text', text: 'b', marks: [b('bold')] },
        { type: 'hardBreak', marks: [b('bold')] },
      ],
    ],
    ['an unmarked break has no marks key', '\n', [], [{ type: 'hardBreak' }]],
    ['nothing', '', ['italic'], []],
  ])('%s', (_, text, marks, nodes) => {
    expect(textNodes(text, marks as never)).toEqual(nodes)
  })
})

describe('bodyToDocument', () => {
  it('gives one bare paragraph for an empty body', () => {
    expect(bodyToDocument([])).toEqual({ type: 'doc', content: [{ type: 'paragraph' }] })
  })

  it('makes one node per block, with level 2 and the indent on text nodes', () => {
    const body: Block[] = [
      { type: 'heading', text: 'Head', format: { indent: 2 } },
      { type: 'paragraph', text: 'x\ny', format: { spans: [{ from: 0, to: 3, marks: ['bold'] }] } },
      { type: 'image', mediaId: 'm', alt: 'alt', caption: 'cap' },
      { type: 'video', mediaId: 'v', caption: '' },
    ]
    expect(bodyToDocument(body)).toEqual({
      type: 'doc',
      content: [
        { type: 'heading', attrs: { level: 2, indent: 2 }, content: [{ type: 'text', text: 'Head' }] },
        {
          type: 'paragraph',
          attrs: { level: 2, indent: 0 },
          content: [
            { type: 'text', text: 'x', marks: [b('bold')] },
            { type: 'hardBreak', marks: [b('bold')] },
            { type: 'text', text: 'y', marks: [b('bold')] },
          ],
        },
        { type: 'image', attrs: { mediaId: 'm', alt: 'alt', caption: 'cap' } },
        { type: 'video', attrs: { mediaId: 'v', caption: '' } },
      ],
    })
  })

  it('leaves out block kinds the editor does not know', () => {
    expect(blockToNode({ type: 'table', rows: [] } as never)).toBeUndefined()
    expect(bodyToDocument([{ type: 'table' } as never, { type: 'paragraph', text: 'a' }]).content).toHaveLength(1)
  })
})

describe('nodeToTextBlock', () => {
  it.each<[string, LooseNode, TextBlock]>([
    ['an empty paragraph', { type: 'paragraph' }, { type: 'paragraph', text: '' }],
    [
      'a heading with indent 0 has no format',
      { type: 'heading', attrs: { level: 2, indent: 0 }, content: [{ type: 'text', text: 'H' }] },
      { type: 'heading', text: 'H' },
    ],
    [
      'marks in the fixed order',
      { type: 'paragraph', content: [{ type: 'text', text: 'ab', marks: [b('italic'), b('bold')] }] },
      { type: 'paragraph', text: 'ab', format: { spans: [{ from: 0, to: 2, marks: ['bold', 'italic'] }] } },
    ],
    [
      'touching runs with the same marks merge',
      {
        type: 'paragraph',
        content: [
          { type: 'text', text: 'a', marks: [b('bold')] },
          { type: 'hardBreak', marks: [b('bold')] },
          { type: 'text', text: 'b', marks: [b('bold'), b('link')] },
          { type: 'text', text: 'c' },
          { type: 'text', text: 'd', marks: [b('bold')] },
        ],
      },
      {
        type: 'paragraph',
        text: 'a\nbcd',
        format: {
          spans: [
            { from: 0, to: 3, marks: ['bold'] },
            { from: 4, to: 5, marks: ['bold'] },
          ],
        },
      },
    ],
    [
      'different marks side by side stay apart',
      {
        type: 'paragraph',
        content: [
          { type: 'text', text: 'a', marks: [b('bold')] },
          { type: 'text', text: 'b', marks: [b('bold'), b('italic')] },
        ],
      },
      {
        type: 'paragraph',
        text: 'ab',
        format: {
          spans: [
            { from: 0, to: 1, marks: ['bold'] },
            { from: 1, to: 2, marks: ['bold', 'italic'] },
          ],
        },
      },
    ],
    [
      'only unknown marks make no span',
      { type: 'paragraph', content: [{ type: 'text', text: 'x', marks: [b('code')] }] },
      { type: 'paragraph', text: 'x' },
    ],
    [
      'a text node without text adds nothing',
      {
        type: 'paragraph',
        content: [
          { type: 'text', marks: [b('bold')] },
          { type: 'text', text: 'x' },
        ],
      },
      { type: 'paragraph', text: 'x' },
    ],
    [
      'an indent given as text',
      { type: 'paragraph', attrs: { indent: '3' } },
      { type: 'paragraph', text: '', format: { indent: 3 } },
    ],
    [
      'an indent beyond 4 is kept at 4',
      { type: 'paragraph', attrs: { indent: 9 } },
      { type: 'paragraph', text: '', format: { indent: 4 } },
    ],
    [
      'a negative or unreadable indent is none',
      { type: 'paragraph', attrs: { indent: -1 } },
      { type: 'paragraph', text: '' },
    ],
    ['NaN is no indent', { type: 'paragraph', attrs: { indent: 'deep' } }, { type: 'paragraph', text: '' }],
  ])('%s', (_, node, block) => {
    expect(nodeToTextBlock(node)).toEqual(block)
  })
})

describe('documentToBody', () => {
  it.each<[string, LooseNode[], Block[]]>([
    [
      'an image keeps its alt untrimmed and drops an empty caption',
      [{ type: 'image', attrs: { mediaId: 'm', alt: ' a ', caption: '' } }],
      [{ type: 'image', mediaId: 'm', alt: ' a ' }],
    ],
    [
      'an image with a caption',
      [{ type: 'image', attrs: { mediaId: 'm', alt: '', caption: 'c' } }],
      [{ type: 'image', mediaId: 'm', alt: '', caption: 'c' }],
    ],
    ['an image without an alt string is dropped', [{ type: 'image', attrs: { mediaId: 'm', alt: null } }], []],
    [
      'media without a media id are dropped',
      [
        { type: 'image', attrs: { mediaId: '', alt: 'a' } },
        { type: 'video', attrs: { caption: 'c' } },
      ],
      [],
    ],
    [
      'a video keeps its caption',
      [{ type: 'video', attrs: { mediaId: 'v', caption: '' } }],
      [{ type: 'video', mediaId: 'v', caption: '' }],
    ],
    ['a video without a caption string is dropped', [{ type: 'video', attrs: { mediaId: 'v' } }], []],
    [
      'other kinds are dropped',
      [
        { type: 'bulletList', content: [] },
        { type: 'horizontalRule', attrs: { mediaId: 'x', alt: 'y' } },
      ],
      [],
    ],
  ])('%s', (_, content, body) => {
    expect(documentToBody({ type: 'doc', content } as never)).toEqual(body)
  })

  it('reads a document without content as an empty body', () => {
    expect(documentToBody({})).toEqual([])
  })

  it('gives one empty paragraph back for the document of an empty body', () => {
    expect(documentToBody(bodyToDocument([]))).toEqual([{ type: 'paragraph', text: '' }])
  })
})

describe('the way there and back', () => {
  it('gives a canonical body back unchanged', () => {
    const body: Block[] = [
      { type: 'heading', text: 'A heading', format: { indent: 1 } },
      {
        type: 'paragraph',
        text: 'Bold and italic\nthen plain, underlined and struck',
        format: {
          indent: 4,
          spans: [
            { from: 0, to: 4, marks: ['bold'] },
            { from: 9, to: 15, marks: ['bold', 'italic'] },
            { from: 15, to: 16, marks: ['italic'] },
            { from: 28, to: 38, marks: ['underline'] },
            { from: 43, to: 48, marks: ['italic', 'underline', 'strike'] },
          ],
        },
      },
      { type: 'paragraph', text: '' },
      { type: 'image', mediaId: 'media/1 x', alt: 'An image', caption: 'Its caption' },
      { type: 'image', mediaId: 'm2', alt: '' },
      { type: 'video', mediaId: 'v1', caption: 'A film' },
      { type: 'paragraph', text: 'Ünïcödé 😀 text', format: { spans: [{ from: 8, to: 10, marks: ['strike'] }] } },
    ]
    expect(documentToBody(bodyToDocument(body))).toEqual(body)
  })

  it('merges touching spans with equal marks and orders the marks', () => {
    const body: Block[] = [
      {
        type: 'paragraph',
        text: 'abcd',
        format: {
          spans: [
            { from: 0, to: 2, marks: ['italic', 'bold'] },
            { from: 2, to: 4, marks: ['bold', 'italic'] },
          ],
        },
      },
    ]
    expect(documentToBody(bodyToDocument(body))).toEqual([
      { type: 'paragraph', text: 'abcd', format: { spans: [{ from: 0, to: 4, marks: ['bold', 'italic'] }] } },
    ])
  })
})
