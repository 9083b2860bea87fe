// The body editor's schema: the kit with only the facilities an article body has, the indent
// attribute, and the two media nodes, which come only from the article's blocks and the
// "Insert image" dialog, never from pasted markup.
import { Extension, Node, type AnyExtension } from '@tiptap/core'
import { ReactNodeViewRenderer } from '@tiptap/react'
import StarterKit from '@tiptap/starter-kit'
import { MediaNodeView } from './MediaNodeView'

export const maxIndent = 4

/** `indent` on paragraphs and headings: 0 for none, written out as data-indent otherwise. */
export const ArticleIndent = Extension.create({
  name: 'articleIndent',

  addGlobalAttributes() {
    return [
      {
        types: ['paragraph', 'heading'],
        attributes: {
          indent: {
            default: 0,
            renderHTML: (attributes: Record<string, unknown>) =>
              attributes.indent ? { 'data-indent': String(attributes.indent) } : {},
          },
        },
      },
    ]
  },
})

export type MediaNodeName = 'image' | 'video'

const hiddenAttribute = { renderHTML: () => ({}) }

/** An atom block for one private media item of the article, shown by its React view. */
export function mediaNode(name: MediaNodeName) {
  return Node.create({
    name,
    group: 'block',
    atom: true,
    draggable: true,

    addAttributes() {
      return {
        mediaId: { default: '', ...hiddenAttribute },
        alt: { default: '', ...hiddenAttribute },
        caption: { default: null, ...hiddenAttribute },
      }
    },

    parseHTML() {
      return []
    },

    renderHTML({ node }) {
      const text = node.attrs.caption || node.attrs.alt || ''
      return ['figure', {}, String(text)]
    },

    addNodeView() {
      return ReactNodeViewRenderer(MediaNodeView)
    },
  })
}

export const canvasExtensions: AnyExtension[] = [
  StarterKit.configure({
    heading: { levels: [2] },
    blockquote: false,
    bulletList: false,
    orderedList: false,
    listItem: false,
    listKeymap: false,
    code: false,
    codeBlock: false,
    horizontalRule: false,
    link: false,
  }),
  ArticleIndent,
  mediaNode('image'),
  mediaNode('video'),
]
