import { Editor, type JSONContent } from '@tiptap/core'
import { NodeSelection, Selection, TextSelection } from '@tiptap/pm/state'
import { afterEach, describe, expect, it } from 'vitest'
import { pasteHtml, typeText } from '../../../test/publishing-editor/editorInput'
import { bodyToDocument, documentToBody } from '../document'
import type { Block } from '../records'
import { canvasExtensions } from './extensions'
import { currentIndent, indentBy } from './indent'

const editors: Editor[] = []

afterEach(() => {
  for (const editor of editors.splice(0)) editor.destroy()
  document.body.replaceChildren()
})

function editorWith(body: Block[] | string): Editor {
  const element = document.createElement('div')
  document.body.append(element)
  const editor = new Editor({
    element,
    extensions: canvasExtensions,
    injectCSS: false,
    content: typeof body === 'string' ? body : bodyToDocument(body),
  })
  editors.push(editor)
  return editor
}

const top = (editor: Editor) => (editor.getJSON().content ?? []).map((node: JSONContent) => node.type)

/** Positions of the top-level nodes, in order. */
function positions(editor: Editor): number[] {
  const found: number[] = []
  editor.state.doc.forEach((_, offset) => found.push(offset))
  return found
}

describe('the schema', () => {
  it('holds exactly the body facilities', () => {
    const { schema } = editorWith([])
    expect(Object.keys(schema.nodes).sort()).toEqual([
      'doc',
      'hardBreak',
      'heading',
      'image',
      'paragraph',
      'text',
      'video',
    ])
    expect(Object.keys(schema.marks).sort()).toEqual(['bold', 'italic', 'strike', 'underline'])
    expect(schema.nodes.heading.spec.attrs?.level).toBeDefined()
  })

  it('keeps the kit facilities that are not schema: history, drop and gap cursors, trailing paragraph; no list keys', () => {
    const names = editorWith([]).extensionManager.extensions.map((extension) => extension.name)
    expect(names).toEqual(
      expect.arrayContaining(['undoRedo', 'dropCursor', 'gapCursor', 'trailingNode', 'articleIndent']),
    )
    expect(names).not.toContain('listKeymap')
  })

  it.each([
    ['a list', '- item', 'paragraph', '- item'],
    ['an ordered list', '1. item', 'paragraph', '1. item'],
    ['a quote', '> quoted', 'paragraph', '> quoted'],
    ['a code block', '```code', 'paragraph', '```code'],
    ['a rule', '---', 'paragraph', '---'],
    ['a level-1 heading', '# Title', 'paragraph', '# Title'],
    ['a level-3 heading', '### Title', 'paragraph', '### Title'],
    ['a level-2 heading', '## Title', 'heading', 'Title'],
  ])('typing %s at the start of a line gives a %s', (_, typed, type, text) => {
    const editor = editorWith([])
    editor.commands.focus('start')
    typeText(editor, typed)
    const [node] = editor.getJSON().content ?? []
    expect(node.type).toBe(type)
    expect(editor.state.doc.firstChild?.textContent).toBe(text)
  })

  it('keeps typed inline code and links as plain text', () => {
    const editor = editorWith([])
    editor.commands.focus('start')
    typeText(editor, 'Use `code` or https://zelvo.example now')
    expect(documentToBody(editor.getJSON())).toEqual([
      { type: 'paragraph', text: 'Use `code` or https://zelvo.example now' },
    ])
  })

  it('keeps typed bold markers working as the kit types them', () => {
    const editor = editorWith([])
    editor.commands.focus('start')
    typeText(editor, 'A **bold** word')
    expect(documentToBody(editor.getJSON())).toEqual([
      { type: 'paragraph', text: 'A bold word', format: { spans: [{ from: 2, to: 6, marks: ['bold'] }] } },
    ])
  })

  it('turns pasted lists, quotes, code, rules, links and figures into text blocks only', () => {
    const editor = editorWith([])
    editor.commands.focus('start')
    pasteHtml(
      editor,
      '<h1>Big</h1><ul><li>one</li></ul><ol><li>two</li></ol><blockquote><p>three</p></blockquote><pre><code>four</code></pre><hr><p><a href="https://evil.example">five</a> <code>six</code> <u>seven</u></p><figure><img src="blob:x" alt="eight"><figcaption>nine</figcaption></figure><h3>ten</h3><p data-indent="3">eleven</p>',
    )
    // Only paragraphs: no media node, and h1 and h3 are no headings here.
    expect(new Set(top(editor))).toEqual(new Set(['paragraph']))
    const body = documentToBody(editor.getJSON())
    const texts = body.map((block) => ('text' in block ? block.text : ''))
    expect(texts.join('|')).toContain('five six seven')
    expect(texts).toEqual(expect.arrayContaining(['one', 'two', 'three', 'four', 'ten', 'eleven']))
    expect(body.find((block) => 'text' in block && block.text === 'five six seven')).toMatchObject({
      format: { spans: [{ from: 9, to: 14, marks: ['underline'] }] },
    })
    expect(body.find((block) => 'text' in block && block.text === 'eleven')).not.toHaveProperty('format')
  })
})

describe('the converters through the editor', () => {
  const canonical: Block[] = [
    { type: 'heading', text: 'Opening', format: { indent: 2 } },
    {
      type: 'paragraph',
      text: 'Plain bold\nboth and struck',
      format: {
        indent: 4,
        spans: [
          { from: 6, to: 15, marks: ['bold'] },
          { from: 15, to: 19, marks: ['bold', 'italic', 'underline'] },
          { from: 20, to: 26, marks: ['strike'] },
        ],
      },
    },
    { type: 'image', mediaId: 'media-1', alt: ' Untrimmed alt ', caption: 'A caption' },
    { type: 'image', mediaId: 'media 2/3', alt: '' },
    { type: 'paragraph', text: '' },
    { type: 'paragraph', text: 'Line\n\nbreaks\n' },
    { type: 'video', mediaId: 'video-1', caption: '' },
    { type: 'paragraph', text: 'End' },
  ]

  it('gives back a canonical body unchanged', () => {
    expect(documentToBody(editorWith(canonical).getJSON())).toEqual(canonical)
  })

  it('opens an empty body as one empty paragraph', () => {
    const editor = editorWith([])
    expect(top(editor)).toEqual(['paragraph'])
    expect(documentToBody(editor.getJSON())).toEqual([{ type: 'paragraph', text: '' }])
  })

  it('writes the indent only when it is not 0', () => {
    const html = editorWith([
      { type: 'paragraph', text: 'a' },
      { type: 'paragraph', text: 'b', format: { indent: 3 } },
      { type: 'heading', text: 'c', format: { indent: 1 } },
    ]).getHTML()
    expect(html).toBe('<p>a</p><p data-indent="3">b</p><h2 data-indent="1">c</h2>')
  })

  it.each([
    [{ type: 'image', mediaId: 'm', alt: 'Alt', caption: 'Caption' }, '<figure>Caption</figure>'],
    [{ type: 'image', mediaId: 'm', alt: 'Alt' }, '<figure>Alt</figure>'],
    [{ type: 'image', mediaId: 'm', alt: '' }, '<figure></figure>'],
    [{ type: 'video', mediaId: 'm', caption: 'Clip' }, '<figure>Clip</figure>'],
  ] as [Block, string][])('renders %j as a bare figure', (block, html) => {
    const editor = editorWith([block, { type: 'paragraph', text: '' }])
    expect(editor.getHTML()).toBe(`${html}<p></p>`)
  })

  it('never makes a media node from HTML content', () => {
    const editor = editorWith('<figure>Alt</figure><p>x</p>')
    expect(top(editor)).toEqual(['paragraph', 'paragraph'])
  })
})

describe('the trailing paragraph', () => {
  it.each([
    ['a heading', [{ type: 'heading', text: 'End' }]],
    ['an image', [{ type: 'image', mediaId: 'm', alt: 'a' }]],
    ['a video', [{ type: 'video', mediaId: 'm', caption: '' }]],
  ] as [string, Block[]][])('follows %s after the first transaction, even a cursor move', (_, body) => {
    const editor = editorWith(body)
    expect(top(editor)).toHaveLength(1)
    editor.view.dispatch(editor.state.tr.setSelection(Selection.atStart(editor.state.doc)))
    expect(documentToBody(editor.getJSON())).toEqual([...body, { type: 'paragraph', text: '' }])
  })

  it('is not added after a paragraph', () => {
    const editor = editorWith([{ type: 'paragraph', text: 'End' }])
    editor.commands.setTextSelection(2)
    expect(top(editor)).toEqual(['paragraph'])
  })
})

describe('indent', () => {
  const twoParagraphs: Block[] = [
    { type: 'paragraph', text: 'one', format: { indent: 1 } },
    { type: 'paragraph', text: 'two', format: { indent: 3 } },
  ]

  it('reads the last text block of the selection and moves every one of them in one undo step', () => {
    const editor = editorWith(twoParagraphs)
    const [first, second] = positions(editor)
    editor.commands.setTextSelection({ from: first + 2, to: second + 2 })
    expect(currentIndent(editor)).toBe(3)
    indentBy(editor, 1)
    expect(
      documentToBody(editor.getJSON()).map((block) => ('format' in block ? block.format?.indent : undefined)),
    ).toEqual([4, 4])
    editor.commands.undo()
    expect(documentToBody(editor.getJSON())).toEqual(twoParagraphs)
  })

  it.each([
    [0, -1, 0],
    [0, 1, 1],
    [4, 1, 4],
    [4, -1, 3],
    [2, -1, 1],
  ])('from %i by %i gives %i', (start, step, expected) => {
    const editor = editorWith([
      { type: 'paragraph', text: 'x', format: start ? { indent: start } : undefined } as Block,
    ])
    editor.commands.setTextSelection(1)
    indentBy(editor, step as -1 | 1)
    expect(currentIndent(editor)).toBe(expected)
  })

  it('reads a heading when the selection lies in headings', () => {
    const editor = editorWith([
      { type: 'paragraph', text: 'p', format: { indent: 1 } },
      { type: 'heading', text: 'h', format: { indent: 2 } },
    ])
    const [, heading] = positions(editor)
    editor.commands.setTextSelection(heading + 1)
    expect(currentIndent(editor)).toBe(2)
  })

  it('reports 0 for a selected media node and changes nothing there', () => {
    const body: Block[] = [
      { type: 'paragraph', text: 'p', format: { indent: 2 } },
      { type: 'image', mediaId: 'm', alt: 'a' },
      { type: 'paragraph', text: '' },
    ]
    const editor = editorWith(body)
    const [, image] = positions(editor)
    editor.view.dispatch(editor.state.tr.setSelection(NodeSelection.create(editor.state.doc, image)))
    expect(currentIndent(editor)).toBe(0)
    indentBy(editor, 1)
    expect(documentToBody(editor.getJSON())).toEqual(body)
  })

  it('covers headings and paragraphs of a wider selection alike', () => {
    const editor = editorWith([
      { type: 'heading', text: 'h' },
      { type: 'image', mediaId: 'm', alt: 'a' },
      { type: 'paragraph', text: 'p', format: { indent: 1 } },
    ])
    editor.view.dispatch(
      editor.state.tr.setSelection(TextSelection.create(editor.state.doc, 1, editor.state.doc.content.size - 1)),
    )
    indentBy(editor, 1)
    const indents = documentToBody(editor.getJSON()).map((block) =>
      'format' in block ? block.format?.indent : block.type,
    )
    expect(indents).toEqual([2, 'image', 2])
  })
})
