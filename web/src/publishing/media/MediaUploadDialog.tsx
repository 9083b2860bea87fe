import { useEffect, useRef, useState, type ChangeEvent, type DragEvent, type FormEvent } from 'react'
import { ImagePlus, Upload } from 'lucide-react'
import {
  Button,
  StatusLine,
  buttonClass,
  cardClass,
  handFocus,
  inputClass,
  mutedTextClass,
  primaryButtonClass,
} from '../../frame/kit'
import { errorMessage } from '../../frame/records'
import type { StaffApi } from '../../frame/records'
import { inputLimits } from '../draft'
import type { ArticleImage } from '../records'
import { uploadMedia } from '../service'
import { useOpener } from '../useOpener'
import '../publishing.css'

/** 6 MiB. */
export const maxMediaBytes = 6 * 1024 * 1024
export const acceptedImageTypes: readonly string[] = ['image/jpeg', 'image/png', 'image/webp']
export const wrongFileText = 'Choose a JPEG, PNG or WebP image up to 6 MB.'

export type UploadTarget = 'cover' | 'inline'

const titles: Readonly<Record<UploadTarget, string>> = {
  cover: 'Upload banner',
  inline: 'Inline image',
}

/** Whether a chosen file may be sent: one of the three types, 1 byte to 6 MiB. */
export function acceptableImage(file: File): boolean {
  return acceptedImageTypes.includes(file.type) && file.size > 0 && file.size <= maxMediaBytes
}

export interface MediaUploadDialogProps {
  api: StaffApi
  /** The slug the image is stored under; kept for the dialog's life. */
  slug: string
  target: UploadTarget
  attach: (image: ArticleImage) => void
  close: () => void
  /** Where the focus goes when the dialog goes and the control that opened it has gone too. */
  returnTo?: () => Element | null | undefined
}

/** Sends one private image with its texts; the caller removes the dialog after attach or close. */
export function MediaUploadDialog({ api, slug, target, attach, close, returnTo }: MediaUploadDialogProps) {
  const title = titles[target]
  const dialog = useRef<HTMLDialogElement>(null)
  const fileInput = useRef<HTMLInputElement>(null)
  const uploadButton = useRef<HTMLButtonElement>(null)
  // The focus goes back to the opener; an `attach` that names another successor wins.
  const returnFocus = useOpener(returnTo)
  const dismiss = () => {
    returnFocus()
    close()
  }
  const running = useRef<AbortController | undefined>(undefined)
  // The slug it was opened with, even if the editor's slug moves on.
  const [uploadSlug] = useState(slug)
  const [file, setFile] = useState<File | undefined>(undefined)
  const [alt, setAlt] = useState('')
  const [caption, setCaption] = useState('')
  const [uploading, setUploading] = useState(false)
  const [error, setError] = useState('')

  useEffect(() => {
    const element = dialog.current
    if (element && !element.open) element.showModal()
    return () => running.current?.abort()
  }, [])

  const choose = (chosen: File | undefined) => {
    setError('')
    if (chosen === undefined) return
    if (!acceptableImage(chosen)) {
      setFile(undefined)
      if (fileInput.current) fileInput.current.value = ''
      setError(wrongFileText)
      return
    }
    setFile(chosen)
  }

  const pick = (event: ChangeEvent<HTMLInputElement>) => choose(event.target.files?.[0] ?? undefined)

  const dragOver = (event: DragEvent<HTMLLabelElement>) => {
    event.preventDefault()
  }

  const drop = (event: DragEvent<HTMLLabelElement>) => {
    event.preventDefault()
    if (running.current) return
    const first = event.dataTransfer?.files?.[0]
    if (first) choose(first)
  }

  const submit = async (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault()
    if (file === undefined || alt.trim() === '' || running.current) return
    const controller = new AbortController()
    const { signal } = controller
    running.current = controller
    // The fields are locked while the image is sent; the focus waits on "Upload image".
    handFocus(uploadButton.current)
    setUploading(true)
    setError('')
    try {
      const answer = await uploadMedia(api, uploadSlug, file, signal)
      if (signal.aborted) return
      // An answer without a media id would attach an image that can never be shown.
      if (typeof answer?.mediaId !== 'string' || answer.mediaId === '')
        throw new Error('The upload answer has no media id.')
      const trimmedCaption = caption.trim()
      returnFocus()
      attach(
        trimmedCaption
          ? { mediaId: answer.mediaId, alt: alt.trim(), caption: trimmedCaption }
          : { mediaId: answer.mediaId, alt: alt.trim() },
      )
    } catch (failure) {
      if (signal.aborted) return
      setError(errorMessage(failure))
    } finally {
      if (running.current === controller) running.current = undefined
      if (!signal.aborted) setUploading(false)
    }
  }

  return (
    <dialog
      ref={dialog}
      className={`${cardClass} publishing-dialog publishing-upload-dialog`}
      aria-label={title}
      onCancel={(event) => {
        event.preventDefault()
        dismiss()
      }}
    >
      <div className="publishing-dialog-header">
        <h2>
          <ImagePlus size={18} aria-hidden="true" />
          {title}
        </h2>
      </div>
      <form className="publishing-upload-form" onSubmit={(event) => void submit(event)}>
        <fieldset disabled={uploading} className="publishing-upload-fields">
          <label className="publishing-drop-zone" onDragOver={dragOver} onDrop={drop}>
            <span className="publishing-drop-title">
              <Upload size={16} aria-hidden="true" />
              Choose or drop an image
            </span>
            <input ref={fileInput} type="file" accept={acceptedImageTypes.join(',')} onChange={pick} />
            <span className={`text-xs ${mutedTextClass}`}>{file ? file.name : 'JPEG, PNG or WebP · up to 6 MB'}</span>
          </label>
          <label className="publishing-upload-field">
            Alternative text
            <input
              className={inputClass}
              type="text"
              required
              maxLength={inputLimits.alt}
              value={alt}
              onChange={(event) => setAlt(event.target.value)}
            />
          </label>
          <label className="publishing-upload-field">
            Caption
            <input
              className={inputClass}
              type="text"
              maxLength={inputLimits.caption}
              value={caption}
              onChange={(event) => setCaption(event.target.value)}
            />
          </label>
        </fieldset>
        <StatusLine error={error !== ''}>{error || (uploading ? 'Uploading private image…' : '')}</StatusLine>
        {uploading ? <progress className="publishing-upload-progress" aria-label="Uploading image" /> : null}
        <div className="publishing-upload-actions">
          <button type="button" className={buttonClass} onClick={dismiss}>
            {uploading ? 'Cancel upload' : 'Cancel'}
          </button>
          <Button
            ref={uploadButton}
            type="submit"
            className={primaryButtonClass}
            unavailable={uploading || file === undefined || alt.trim() === ''}
          >
            Upload image
          </Button>
        </div>
      </form>
    </dialog>
  )
}
