/** The media types that preview as an image, compared exactly. */
export const previewImageTypes: readonly string[] = ['image/png', 'image/jpeg', 'image/gif', 'image/webp']

export function isPreviewImageType(type: string): boolean {
  return previewImageTypes.includes(type)
}

export const pdfType = 'application/pdf'

export function isPlainTextType(type: string): boolean {
  return type.startsWith('text/plain')
}

/** Two records name the same file when both their message and their file id agree. */
export function sameAttachment(
  a: { messageId: string; id: string } | undefined,
  b: { messageId: string; id: string } | undefined,
): boolean {
  return a !== undefined && b !== undefined && a.messageId === b.messageId && a.id === b.id
}

/** A key that keeps files of different messages apart, whatever characters their ids hold. */
export function attachmentKey(attachment: { messageId: string; id: string }): string {
  return JSON.stringify([attachment.messageId, attachment.id])
}
