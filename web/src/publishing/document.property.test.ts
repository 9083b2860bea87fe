import fc from 'fast-check'
import { describe, expect, it } from 'vitest'
import { bodyToDocument, documentToBody, markOrder } from './document'
import type { EditorDocument, EditorNode } from './records'

// Documents in the form the body editor keeps them: adjacent text with the same marks is one node,
// marks stand in the stored order, and a caption the editor holds is never an empty text.
const markSet = fc.subarray([...markOrder]).map((marks) => markOrder.filter((mark) => marks.includes(mark)))
const inline = fc.record({
  br: fc.boolean(),
  text: fc.string({ minLength: 1, maxLength: 12 }).filter((text) => !text.includes('\n')),
  marks: markSet,
})

function sameMarks(a: EditorNode, b: EditorNode): boolean {
  return JSON.stringify(a.marks ?? []) === JSON.stringify(b.marks ?? [])
}

function inlineNodes(pieces: readonly { br: boolean; text: string; marks: string[] }[]): EditorNode[] {
  const nodes: EditorNode[] = []
  for (const piece of pieces) {
    const node: EditorNode = piece.br ? { type: 'hardBreak' } : { type: 'text', text: piece.text }
    if (piece.marks.length > 0) node.marks = piece.marks.map((type) => ({ type }))
    const last = nodes[nodes.length - 1]
    if (node.type === 'text' && last?.type === 'text' && sameMarks(last, node)) last.text += node.text ?? ''
    else nodes.push(node)
  }
  return nodes
}

const textNode = fc
  .record({
    type: fc.constantFrom('paragraph', 'heading'),
    indent: fc.integer({ min: 0, max: 4 }),
    pieces: fc.array(inline, { maxLength: 8 }),
  })
  .map(({ type, indent, pieces }): EditorNode => ({ type, attrs: { level: 2, indent }, content: inlineNodes(pieces) }))

const mediaId = fc.string({ minLength: 1, maxLength: 10 })
const imageNode = fc
  .record({
    mediaId,
    alt: fc.string({ maxLength: 10 }),
    caption: fc.option(fc.string({ minLength: 1, maxLength: 10 })),
  })
  .map(({ mediaId, alt, caption }): EditorNode => {
    const attrs: Record<string, unknown> = caption === null ? { mediaId, alt } : { mediaId, alt, caption }
    return { type: 'image', attrs }
  })
const videoNode = fc
  .record({ mediaId, caption: fc.string({ maxLength: 10 }) })
  .map(({ mediaId, caption }): EditorNode => ({ type: 'video', attrs: { mediaId, caption } }))

const editorDocument = fc
  .array(fc.oneof({ weight: 3, arbitrary: textNode }, imageNode, videoNode), { minLength: 1, maxLength: 10 })
  .map((content): EditorDocument => ({ type: 'doc', content }))

describe('body converters', () => {
  it('bring a document the editor holds back unchanged through the stored body', () => {
    fc.assert(
      fc.property(editorDocument, (document) => {
        expect(bodyToDocument(documentToBody(document))).toEqual(document)
      }),
      { numRuns: 500 },
    )
  })

  it('store the same body again from the document they made of it', () => {
    fc.assert(
      fc.property(editorDocument, (document) => {
        const body = documentToBody(document)
        expect(documentToBody(bodyToDocument(body))).toEqual(body)
      }),
      { numRuns: 300 },
    )
  })
})
