// Converters between the stored body blocks and the body editor's document form.
import { isMediaBlock, isTextBlock } from './blocks'
import type { Block, EditorDocument, EditorMark, EditorNode, Mark, Span, TextBlock, TextFormat } from './records'

/** The order marks are stored in, whatever order the editor lists them in. */
export const markOrder: readonly Mark[] = ['bold', 'italic', 'underline', 'strike']

export const maxIndent = 4

export interface TextRun {
  text: string
  marks: Mark[]
}

/** What the converters read from the editor: its JSON, loosely typed. */
export interface LooseNode {
  type?: string
  attrs?: Record<string, unknown>
  content?: readonly LooseNode[]
  text?: string
  marks?: readonly { type?: string }[]
}

function knownMarks(names: readonly unknown[]): Mark[] {
  return markOrder.filter((mark) => names.includes(mark))
}

/**
 * The block's text cut into unmarked and marked runs. Spans that overlap an earlier one or reach
 * past the text are clipped, so no character is ever repeated or invented.
 */
export function splitRuns(block: TextBlock): TextRun[] {
  const { text } = block
  const runs: TextRun[] = []
  let cursor = 0
  for (const span of block.format?.spans ?? []) {
    const from = Math.max(span.from, cursor)
    const to = Math.min(span.to, text.length)
    if (!(to > from)) continue
    if (from > cursor) runs.push({ text: text.slice(cursor, from), marks: [] })
    runs.push({ text: text.slice(from, to), marks: knownMarks(span.marks) })
    cursor = to
  }
  if (cursor < text.length) runs.push({ text: text.slice(cursor), marks: [] })
  return runs
}

/** One run as editor nodes: line breaks become hard breaks, every node carries the run's marks. */
export function textNodes(text: string, marks: readonly Mark[]): EditorNode[] {
  const nodeMarks: EditorMark[] | undefined = marks.length > 0 ? marks.map((type) => ({ type })) : undefined
  return text
    .split(/(\n)/)
    .filter((piece) => piece !== '')
    .map((piece) => {
      const node: EditorNode = piece === '\n' ? { type: 'hardBreak' } : { type: 'text', text: piece }
      if (nodeMarks) node.marks = nodeMarks.map((mark) => ({ ...mark }))
      return node
    })
}

/** One block as a top-level node; a block of a kind the editor does not know, or malformed, gives nothing. */
export function blockToNode(block: Block): EditorNode | undefined {
  if (isTextBlock(block)) {
    const indent = block.format?.indent ?? 0
    return {
      type: block.type,
      attrs: { level: 2, indent },
      content: splitRuns(block).flatMap((run) => textNodes(run.text, run.marks)),
    }
  }
  if (isMediaBlock(block)) {
    const { type, ...attrs } = block
    return { type, attrs: { ...attrs } }
  }
  return undefined
}

export function bodyToDocument(body: readonly Block[]): EditorDocument {
  if (body.length === 0) return { type: 'doc', content: [{ type: 'paragraph' }] }
  return {
    type: 'doc',
    content: body.flatMap((block) => {
      const node = blockToNode(block)
      return node ? [node] : []
    }),
  }
}

// The stored indent is 1 to 4; anything else the editor reports must not reach the service.
function readIndent(value: unknown): number | undefined {
  const number = Number(value)
  if (!Number.isFinite(number) || number < 1) return undefined
  return Math.min(Math.floor(number), maxIndent)
}

function sameMarks(a: readonly Mark[], b: readonly Mark[]): boolean {
  return a.length === b.length && a.every((mark, index) => mark === b[index])
}

/** A paragraph or heading node as a block: its text, its merged spans and its indent. */
export function nodeToTextBlock(node: LooseNode): TextBlock {
  const type = node.type === 'heading' ? 'heading' : 'paragraph'
  let text = ''
  const spans: Span[] = []
  for (const child of node.content ?? []) {
    const start = text.length
    if (child.type === 'hardBreak') text += '\n'
    else if (typeof child.text === 'string') text += child.text
    const marks = knownMarks((child.marks ?? []).map((mark) => mark?.type))
    if (marks.length === 0 || text.length === start) continue
    const last = spans[spans.length - 1]
    if (last && last.to === start && sameMarks(last.marks, marks)) last.to = text.length
    else spans.push({ from: start, to: text.length, marks })
  }
  const block: TextBlock = { type, text }
  const indent = readIndent(node.attrs?.indent)
  if (indent !== undefined || spans.length > 0) {
    const format: TextFormat = {}
    if (indent !== undefined) format.indent = indent
    if (spans.length > 0) format.spans = spans
    block.format = format
  }
  return block
}

function nonEmptyString(value: unknown): value is string {
  return typeof value === 'string' && value !== ''
}

export function documentToBody(document: { content?: readonly LooseNode[] }): Block[] {
  const body: Block[] = []
  for (const node of document.content ?? []) {
    if (node.type === 'paragraph' || node.type === 'heading') {
      body.push(nodeToTextBlock(node))
      continue
    }
    const mediaId = node.attrs?.mediaId
    const alt = node.attrs?.alt
    const caption = node.attrs?.caption
    if (!nonEmptyString(mediaId)) continue
    if (node.type === 'image' && typeof alt === 'string') {
      body.push(nonEmptyString(caption) ? { type: 'image', mediaId, alt, caption } : { type: 'image', mediaId, alt })
    } else if (node.type === 'video' && typeof caption === 'string') {
      body.push({ type: 'video', mediaId, caption })
    }
  }
  return body
}
