// Driving the rich-text editor in jsdom the way a keyboard and the clipboard would reach it:
// typed characters go through the editor's text-input handlers (so its typing rules fire),
// pastes through its paste handling.
import type { Editor } from '@tiptap/core'
import { act } from '@testing-library/react'

/** Types each character as text input at the selection. */
export function typeText(editor: Editor, text: string): void {
  act(() => {
    for (const character of text) {
      const { view } = editor
      const { from, to } = view.state.selection
      const insert = () => view.state.tr.insertText(character, from, to)
      const handled = view.someProp('handleTextInput', (handler) => handler(view, from, to, character, insert))
      if (!handled) view.dispatch(insert())
    }
  })
}

/** Pastes HTML as if it came from the clipboard. */
export function pasteHtml(editor: Editor, html: string): void {
  act(() => {
    // jsdom has no ClipboardEvent; a plain paste event without clipboard data stands in.
    editor.view.pasteHTML(html, new Event('paste') as ClipboardEvent)
  })
}

/** The editor behind a tiptap editable element. */
export function editorOf(element: Element): Editor {
  const editor = (element as Element & { editor?: Editor }).editor
  if (!editor) throw new Error('The element is not an editor')
  return editor
}
