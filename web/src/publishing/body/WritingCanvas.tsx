// The rich-text editor of an article's body. The body comes in once; from then on the editor's
// document is the source, and every change of it goes out to the page as blocks.
import { EditorContent, useEditor, type UseEditorOptions } from '@tiptap/react'
import { useEffect, useMemo, useState } from 'react'
import { handFocus, useLatest } from '../../frame/kit'
import type { StaffApi } from '../../frame/records'
import { bodyToDocument, documentToBody } from '../document'
import { draftLimits } from '../draft'
import { MediaUploadDialog } from '../media/MediaUploadDialog'
import type { ArticleImage, Block } from '../records'
import { canvasExtensions } from './extensions'
import { FormattingToolbar } from './FormattingToolbar'
import { MediaContext, type MediaContextValue } from './MediaNodeView'
import { wordCount, wordCountText } from './wordCount'
import './body.css'

export interface WritingCanvasProps {
  blocks: Block[]
  change: (body: Block[]) => void
  disabled: boolean
  api: StaffApi
  slug: string
  reserveSlug: () => string
}

export const bodyPlaceholder = 'Start writing your article…'

// Fixed, so the editor's options never look changed between renders.
const editorProps = {
  attributes: {
    'aria-label': 'Article body',
    'aria-multiline': 'true',
    role: 'textbox',
    'data-placeholder': bodyPlaceholder,
  },
}

export function WritingCanvas({ blocks, change, disabled, api, slug, reserveSlug }: WritingCanvasProps) {
  const changeRef = useLatest(change)
  const [content] = useState(() => bodyToDocument(blocks))
  const [uploadTarget, setUploadTarget] = useState<string | undefined>(undefined)

  const options = useMemo<UseEditorOptions>(
    () => ({
      extensions: canvasExtensions,
      content,
      editable: !disabled,
      // The production policy admits no inline style element; the rules live in body.css.
      injectCSS: false,
      shouldRerenderOnTransaction: false,
      editorProps,
      onUpdate: ({ editor }) => changeRef.current(documentToBody(editor.getJSON())),
    }),
    [content, disabled, changeRef],
  )
  const editor = useEditor(options, [])

  useEffect(() => {
    if (editor && editor.isEditable === disabled) editor.setEditable(!disabled, false)
  }, [editor, disabled])

  const media = useMemo<MediaContextValue>(() => ({ api, slug, disabled }), [api, slug, disabled])

  if (!editor) return null

  const insertImage = () => {
    if (disabled || blocks.length >= draftLimits.blocks) return
    setUploadTarget(reserveSlug())
  }

  const attach = (image: ArticleImage) => {
    const attrs = { mediaId: image.mediaId, alt: image.alt, caption: image.caption ?? null }
    editor.chain().focus().insertContent({ type: 'image', attrs }).run()
    // The text it went into takes the focus back once the dialog has gone.
    handFocus(editor.view.dom)
    setUploadTarget(undefined)
  }

  return (
    <>
      <section className="publishing-canvas" aria-label="Writing editor" aria-disabled={disabled}>
        <FormattingToolbar
          editor={editor}
          disabled={disabled}
          full={blocks.length >= draftLimits.blocks}
          insertImage={insertImage}
        />
        <MediaContext.Provider value={media}>
          <EditorContent editor={editor} className="publishing-paper publishing-prose" />
        </MediaContext.Provider>
        <footer className="publishing-canvas-footer">{wordCountText(wordCount(blocks))}</footer>
      </section>
      {uploadTarget !== undefined ? (
        <MediaUploadDialog
          api={api}
          slug={uploadTarget}
          target="inline"
          attach={attach}
          close={() => setUploadTarget(undefined)}
        />
      ) : null}
    </>
  )
}
