// Yardsticks for the browser benchmark (make bench-web), measured in the same page as the
// console's own editor: its schema and document in a bare tiptap editor, and a long article to
// give both. They live in the harness only and never reach the shipped console.
import { Editor } from '@tiptap/core'
import { canvasExtensions } from '../../src/publishing/body/extensions'
import { bodyToDocument } from '../../src/publishing/document'
import type { Block } from '../../src/publishing/records'
import type { FakeArticle } from '../fake-service'

const sentence =
  'Qel One keeps the staff console close to the work: every queue, reply and figure sits a click away from the next. '

/** An article of `count` blocks, a heading every eighth, about 480 characters a paragraph. */
export function benchArticle(slug: string, count: number): FakeArticle {
  const body: Block[] = Array.from({ length: count }, (_, index) =>
    index % 8 === 0
      ? { type: 'heading', text: `Section ${index / 8 + 1} of the long article` }
      : {
          type: 'paragraph',
          text: `${index}. ${sentence.repeat(4)}`.trim(),
          format: { spans: [{ from: 4, to: 11, marks: ['bold'] }] },
        },
  )
  return {
    slug,
    revision: 1,
    draft: {
      title: `A long article of ${count} blocks`,
      summary: 'A long article for the benchmark.',
      author: 'Bench',
      category: 'News',
      products: ['qel'],
      tags: [],
      body,
    },
  }
}

export interface BareEditor {
  /** The editable element. */
  element: HTMLElement
  destroy(): void
}

/** The body editor's extensions and document in a tiptap editor of its own, without the page around it. */
export function mountBareEditor(host: HTMLElement, body: readonly Block[]): BareEditor {
  const paper = document.createElement('div')
  paper.className = 'publishing-paper publishing-prose'
  host.append(paper)
  const editor = new Editor({
    element: paper,
    extensions: canvasExtensions,
    content: bodyToDocument(body),
    injectCSS: false,
    editorProps: { attributes: { 'aria-label': 'Bare editor', role: 'textbox' } },
  })
  return {
    element: editor.view.dom,
    destroy: () => {
      editor.destroy()
      paper.remove()
    },
  }
}

export interface BenchBaselines {
  benchArticle: typeof benchArticle
  mountBareEditor: typeof mountBareEditor
}

declare global {
  interface Window {
    __QEL_BENCH__?: BenchBaselines
  }
}

window.__QEL_BENCH__ = { benchArticle, mountBareEditor }
