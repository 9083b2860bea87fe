import type { Editor } from '@tiptap/core'
import { maxIndent } from './extensions'

function indentValue(value: unknown): number {
  return typeof value === 'number' && Number.isFinite(value) ? value : 0
}

/**
 * The indent the selection reports: the heading's while it lies in headings, else the
 * paragraph's; the last such block of a wider selection; 0 when there is none.
 */
export function currentIndent(editor: Editor): number {
  const type = editor.isActive('heading') ? 'heading' : 'paragraph'
  return indentValue(editor.getAttributes(type).indent)
}

/** Moves every paragraph and heading of the selection to the current indent plus the step, in one undo step. */
export function indentBy(editor: Editor, step: -1 | 1): void {
  const indent = Math.min(maxIndent, Math.max(0, currentIndent(editor) + step))
  editor
    .chain()
    .focus()
    .command(({ tr }) => {
      for (const range of tr.selection.ranges) {
        tr.doc.nodesBetween(range.$from.pos, range.$to.pos, (node, pos) => {
          if (node.type.name !== 'paragraph' && node.type.name !== 'heading') return true
          if (node.attrs.indent !== indent) tr.setNodeAttribute(pos, 'indent', indent)
          return false
        })
      }
      return true
    })
    .run()
}
