import { NodeViewWrapper, type NodeViewProps } from '@tiptap/react'
import { Trash, Video } from 'lucide-react'
import { createContext, useContext } from 'react'
import type { StaffApi } from '../../frame/records'
import { MediaFields } from '../editor/MediaFields'
import { PrivateImage } from '../media/PrivateImage'
import type { ArticleImage } from '../records'
import { IconButton } from '../../frame/kit'

export interface MediaContextValue {
  api: StaffApi
  slug: string
  /** Editability is not part of the node, so the views learn it here. */
  disabled: boolean
}

export const MediaContext = createContext<MediaContextValue | null>(null)

function textAttribute(value: unknown): string {
  return typeof value === 'string' ? value : ''
}

function imageOf(attrs: Record<string, unknown>): ArticleImage {
  const image: ArticleImage = { mediaId: textAttribute(attrs.mediaId), alt: textAttribute(attrs.alt) }
  const caption = textAttribute(attrs.caption)
  if (caption !== '') image.caption = caption
  return image
}

/** An inline image or video: the media itself and, while it is selected, its controls. */
export function MediaNodeView({ node, selected, editor, getPos, deleteNode }: NodeViewProps) {
  const media = useContext(MediaContext)
  if (!media) throw new Error('MediaNodeView needs a MediaContext')
  const image = imageOf(node.attrs)
  const editable = selected && !media.disabled && editor.isEditable

  // Written as attribute steps, so the node stays selected while its fields are typed in.
  const update = (next: ArticleImage) => {
    const pos = getPos()
    if (typeof pos !== 'number' || media.disabled) return
    const tr = editor.state.tr
      .setNodeAttribute(pos, 'alt', next.alt)
      .setNodeAttribute(pos, 'caption', next.caption ?? null)
    editor.view.dispatch(tr)
  }

  return (
    <NodeViewWrapper
      className="publishing-inline-media"
      data-selected={selected ? 'true' : 'false'}
      contentEditable={false}
    >
      {node.type.name === 'image' ? (
        <PrivateImage api={media.api} slug={media.slug} asset={image} />
      ) : (
        <p className="publishing-inline-video">
          <Video size={16} aria-hidden="true" />
          {textAttribute(node.attrs.caption)}
        </p>
      )}
      {editable ? (
        <div className="publishing-inline-controls">
          {node.type.name === 'image' ? <MediaFields image={image} update={update} /> : null}
          <IconButton
            label="Remove media"
            Icon={Trash}
            size={15}
            onClick={() => {
              if (!media.disabled) deleteNode()
            }}
          />
        </div>
      ) : null}
    </NodeViewWrapper>
  )
}
