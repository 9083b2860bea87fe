// The support page with one inquiry whose messages carry real files: an image, a document, plain
// text with markup in it, and a file of another type. The case opens at once (?inquiry= picks
// another one of the sample inquiries).
import { createFakeService, fullAccessActor, sampleThreads, thread } from '../../fake-service'
import { findScenario, registerScenario, type HarnessContext } from '../registry'

const attachmentInquiry = 'case-files'

/** A 12 × 8 PNG of one colour. */
const pngBase64 =
  'iVBORw0KGgoAAAANSUhEUgAAAAwAAAAIAQMAAAD3KoyyAAAAA1BMVEUzZswgIiSpAAAAC0lEQVQI12NgwA4AABgAAU0HakgAAAAASUVORK5CYII='

function bytesOf(base64: string): Uint8Array<ArrayBuffer> {
  const text = atob(base64)
  const bytes = new Uint8Array(text.length)
  for (let index = 0; index < text.length; index += 1) bytes[index] = text.charCodeAt(index)
  return bytes
}

const pdf = [
  '%PDF-1.4',
  '1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj',
  '2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj',
  '3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] >> endobj',
  'trailer << /Root 1 0 R >>',
  '%%EOF',
].join('\n')

const notesText = 'Steps so far:\n<img src=x onerror="document.title=\'run\'"> <b>not bold</b>'

function attachmentService() {
  const files = thread(
    {
      messageId: attachmentInquiry,
      subject: 'Screen goes blank after the update',
      category: 'qel_contact',
      from: 'Noor Haddad <noor@example.com>',
      text: 'The screen goes blank. A screenshot and the log are attached.',
      attachmentCount: 3,
      receivedAt: '2026-03-10T09:00:00.000Z',
    },
    {
      followUps: [
        {
          messageId: `${attachmentInquiry}-f1`,
          from: 'Noor Haddad <noor@example.com>',
          text: 'And the export it made.',
          receivedAt: '2026-03-10T10:00:00.000Z',
          attachmentCount: 1,
        },
      ],
    },
  )
  const inquiryId = attachmentInquiry
  const messageId = attachmentInquiry
  return createFakeService({
    actor: fullAccessActor,
    now: () => Date.UTC(2026, 2, 10, 12, 0, 0),
    threads: [files, ...sampleThreads(6)],
    attachments: [
      {
        inquiryId,
        messageId,
        id: 'a1',
        filename: 'screenshot.png',
        contentType: 'image/png',
        bytes: new Blob([bytesOf(pngBase64)], { type: 'image/png' }),
      },
      {
        inquiryId,
        messageId,
        id: 'a2',
        filename: 'report.pdf',
        contentType: 'application/pdf',
        bytes: new Blob([pdf], { type: 'application/pdf' }),
      },
      {
        inquiryId,
        messageId,
        id: 'a3',
        filename: 'notes.txt',
        contentType: 'text/plain',
        bytes: new Blob([notesText], { type: 'text/plain;charset=utf-8' }),
      },
      {
        inquiryId,
        messageId: `${attachmentInquiry}-f1`,
        id: 'a1',
        filename: 'export.csv',
        contentType: 'text/csv',
        bytes: new Blob(['a,b\n1,2\n'], { type: 'text/csv' }),
      },
    ],
  })
}

registerScenario({
  id: 'support-attachments',
  title: 'The support page with a case whose messages carry an image, a document, plain text and a table',
  service: () => attachmentService(),
  render: (context: HarnessContext) => {
    const page = findScenario('support')
    if (!page) throw new Error('The support scenario is missing')
    const params = new URLSearchParams(context.params)
    if (!params.has('inquiry')) params.set('inquiry', attachmentInquiry)
    return page.render({ ...context, params })
  },
})
