import { act, fireEvent, render, screen, waitFor } from '@testing-library/react'
import { describe, expect, it, vi } from 'vitest'
import { dialogs } from '../../../test/env'
import { createFakeService, type FakeService } from '../../../test/fake-service'
import { MediaUploadDialog, type UploadTarget } from './MediaUploadDialog'

const wrongFile = 'Choose a JPEG, PNG or WebP image up to 6 MB.'

function imageFile(name: string, type: string, size = 3): File {
  const file = new File(['abc'], name, { type })
  Object.defineProperty(file, 'size', { value: size })
  return file
}

function setup(fake: FakeService = createFakeService(), target: UploadTarget = 'cover') {
  const attach = vi.fn()
  const close = vi.fn()
  const view = render(
    <MediaUploadDialog api={fake.api} slug="new-article-abc" target={target} attach={attach} close={close} />,
  )
  const fileInput = view.container.ownerDocument.querySelector<HTMLInputElement>('input[type="file"]')!
  return { fake, attach, close, fileInput, ...view }
}

function choose(input: HTMLInputElement, ...files: File[]) {
  fireEvent.change(input, { target: { files } })
}

const altField = () => screen.getByRole('textbox', { name: 'Alternative text' })
const captionField = () => screen.getByRole('textbox', { name: 'Caption' })
const uploadButton = () => screen.getByRole('button', { name: 'Upload image' })
// The dialog's one status line: both of its regions stay in the page, empty while they have nothing to say.
const alertText = () => screen.getByRole('alert').textContent
const statusText = () => screen.getByRole('status').textContent

/** "Upload image" reads as unavailable, keeps the focus, and pressing it sends nothing. */
async function expectUploadRefused(fake: FakeService) {
  expect(uploadButton()).toHaveAttribute('aria-disabled', 'true')
  expect(uploadButton()).toBeEnabled()
  const sent = fake.calls.length
  fireEvent.click(uploadButton())
  await act(async () => {})
  expect(fake.calls).toHaveLength(sent)
}

const expectUploadOffered = () => expect(uploadButton()).not.toHaveAttribute('aria-disabled')

describe('MediaUploadDialog', () => {
  it.each<[UploadTarget, string]>([
    ['cover', 'Upload banner'],
    ['inline', 'Inline image'],
  ])('opens modally for %s as %s', (target, title) => {
    setup(createFakeService(), target)
    const dialog = screen.getByRole('dialog', { name: title })
    expect(dialogs.isModal(dialog)).toBe(true)
    expect(screen.getByRole('heading', { name: title })).toBeInTheDocument()
    expect(screen.getByText('JPEG, PNG or WebP · up to 6 MB')).toBeInTheDocument()
    expect(dialog.querySelector('input[type="file"]')).toHaveAttribute('accept', 'image/jpeg,image/png,image/webp')
    expect(altField()).toHaveAttribute('maxlength', '240')
    expect(captionField()).toHaveAttribute('maxlength', '320')
  })

  it.each<[string, string, string, number, boolean]>([
    ['a PNG of exactly 6 MiB', 'a.png', 'image/png', 6_291_456, true],
    ['a JPEG', 'a.jpg', 'image/jpeg', 3, true],
    ['a WebP', 'a.webp', 'image/webp', 3, true],
    ['one byte more than 6 MiB', 'big.png', 'image/png', 6_291_457, false],
    ['an empty file', 'empty.png', 'image/png', 0, false],
    ['a GIF', 'a.gif', 'image/gif', 3, false],
    ['a file without a media type', 'a.png', '', 3, false],
  ])('%s', async (_, name, type, size, accepted) => {
    const file = imageFile(name, type, size)
    const { fake, fileInput } = setup()
    fireEvent.change(altField(), { target: { value: 'Alt' } })
    choose(fileInput, file)
    if (accepted) {
      expect(screen.getByText(file.name)).toBeInTheDocument()
      expect(alertText()).toBe('')
      expectUploadOffered()
    } else {
      expect(alertText()).toBe(wrongFile)
      expect(statusText()).toBe('')
      expect(screen.getByText('JPEG, PNG or WebP · up to 6 MB')).toBeInTheDocument()
      await expectUploadRefused(fake)
    }
  })

  it('a refused file forgets the earlier choice; a dismissed picker keeps it', () => {
    const { fileInput } = setup()
    choose(fileInput, imageFile('first.png', 'image/png'))
    choose(fileInput)
    expect(screen.getByText('first.png')).toBeInTheDocument()
    choose(fileInput, imageFile('a.gif', 'image/gif'))
    expect(screen.queryByText('first.png')).toBeNull()
    expect(alertText()).toBe(wrongFile)
    // A later good choice clears the error.
    choose(fileInput, imageFile('second.webp', 'image/webp'))
    expect(alertText()).toBe('')
    expect(screen.getByText('second.webp')).toBeInTheDocument()
  })

  it('takes the first file dropped on the zone', () => {
    setup()
    const zone = screen.getByText('Choose or drop an image').closest('label')!
    fireEvent.drop(zone, {
      dataTransfer: { files: [imageFile('dropped.jpg', 'image/jpeg'), imageFile('second.png', 'image/png')] },
    })
    expect(screen.getByText('dropped.jpg')).toBeInTheDocument()
  })

  it('keeps Upload image unavailable until there is a file and alternative text that is not blank', async () => {
    const { fake, fileInput } = setup()
    await expectUploadRefused(fake)
    choose(fileInput, imageFile('a.png', 'image/png'))
    await expectUploadRefused(fake)
    fireEvent.change(altField(), { target: { value: '   ' } })
    await expectUploadRefused(fake)
    // Enter in the field submits the form: it sends nothing either.
    fireEvent.submit(altField().closest('form')!)
    await act(async () => {})
    expect(fake.calls).toHaveLength(0)
    fireEvent.change(altField(), { target: { value: 'A' } })
    expectUploadOffered()
  })

  it('uploads the file itself and attaches the image with trimmed texts', async () => {
    const { fake, attach, fileInput } = setup()
    const file = imageFile('a.png', 'image/png')
    choose(fileInput, file)
    fireEvent.change(altField(), { target: { value: '  A lake at dawn ' } })
    fireEvent.change(captionField(), { target: { value: ' Photo: Ana  ' } })
    fireEvent.click(uploadButton())
    await waitFor(() => expect(attach).toHaveBeenCalledTimes(1))
    const [call] = fake.calls
    expect(call).toMatchObject({ method: 'json', path: '/staff/articles/new-article-abc/media' })
    expect(call.body).toBe(file)
    expect(call.signal).toBeInstanceOf(AbortSignal)
    const mediaId = attach.mock.calls[0][0].mediaId as string
    expect(attach).toHaveBeenCalledWith({ mediaId, alt: 'A lake at dawn', caption: 'Photo: Ana' })
    expect(fake.store.media.get(`new-article-abc/${mediaId}`)).toBe(file)
  })

  it('gives no caption for a caption of only spaces', async () => {
    const { attach, fileInput } = setup()
    choose(fileInput, imageFile('a.png', 'image/png'))
    fireEvent.change(altField(), { target: { value: 'Alt' } })
    fireEvent.change(captionField(), { target: { value: '   ' } })
    fireEvent.click(uploadButton())
    await waitFor(() => expect(attach).toHaveBeenCalled())
    expect(attach.mock.calls[0][0]).toEqual({ mediaId: expect.any(String), alt: 'Alt' })
  })

  it('while uploading: inputs disabled, status and progress shown, Cancel reads Cancel upload', async () => {
    const fake = createFakeService()
    const hold = fake.hold(/media/)
    const { fileInput, attach } = setup(fake)
    choose(fileInput, imageFile('a.png', 'image/png'))
    fireEvent.change(altField(), { target: { value: 'Alt' } })
    fireEvent.click(uploadButton())
    await hold.nextCall()
    expect(statusText()).toBe('Uploading private image…')
    expect(alertText()).toBe('')
    expect(screen.getByRole('progressbar', { name: 'Uploading image' })).toBeInTheDocument()
    expect(altField()).toBeDisabled()
    expect(fileInput).toBeDisabled()
    // Busy, it keeps the focus: unavailable, not disabled.
    expect(uploadButton()).toHaveAttribute('aria-disabled', 'true')
    expect(uploadButton()).toBeEnabled()
    fireEvent.click(uploadButton())
    expect(screen.getByRole('button', { name: 'Cancel upload' })).toBeEnabled()
    // A second submit while running sends nothing more.
    fireEvent.submit(uploadButton().closest('form')!)
    expect(hold.caught).toHaveLength(1)
    await act(async () => hold.release())
    await waitFor(() => expect(attach).toHaveBeenCalledTimes(1))
  })

  it.each([
    [
      'the service refuses the file',
      { status: 400, code: 'INVALID_EDITORIAL_IMAGE' },
      'Choose a valid JPEG, PNG or WebP image up to 6 MB.',
    ],
    ['the connection fails', 'network' as const, 'The connection did not complete. Check the service and try again.'],
    ['the service is busy', { status: 429 }, 'The request limit was reached. Wait briefly and try again.'],
  ])('when %s it shows the text and keeps the file and texts for another try', async (_, failure, text) => {
    const fake = createFakeService()
    fake.failOnce(/media/, failure)
    const { fileInput, attach, close } = setup(fake)
    choose(fileInput, imageFile('a.png', 'image/png'))
    fireEvent.change(altField(), { target: { value: 'Alt' } })
    fireEvent.click(uploadButton())
    await waitFor(() => expect(alertText()).toBe(text))
    expect(statusText()).toBe('')
    expect(attach).not.toHaveBeenCalled()
    expect(close).not.toHaveBeenCalled()
    expect(altField()).toHaveValue('Alt')
    expect(screen.getByText('a.png')).toBeInTheDocument()
    fireEvent.click(uploadButton())
    await waitFor(() => expect(attach).toHaveBeenCalledTimes(1))
    expect(alertText()).toBe('')
  })

  it('treats an answer without a media id as a failure', async () => {
    const fake = createFakeService()
    const hold = fake.hold(/media/)
    const { fileInput, attach } = setup(fake)
    choose(fileInput, imageFile('a.png', 'image/png'))
    fireEvent.change(altField(), { target: { value: 'Alt' } })
    fireEvent.click(uploadButton())
    await act(async () => (await hold.nextCall()).answer({}))
    await waitFor(() => expect(alertText()).toContain('The connection did not complete.'))
    expect(attach).not.toHaveBeenCalled()
  })

  it.each(['Escape', 'Cancel upload'])(
    '%s during an upload closes, aborts the request and attaches nothing',
    async (how) => {
      const fake = createFakeService({ ignoreAbort: true })
      const hold = fake.hold(/media/)
      const { fileInput, attach, close, unmount } = setup(fake)
      choose(fileInput, imageFile('a.png', 'image/png'))
      fireEvent.change(altField(), { target: { value: 'Alt' } })
      fireEvent.click(uploadButton())
      const held = await hold.nextCall()
      if (how === 'Escape') {
        fireEvent.keyDown(screen.getByRole('dialog'), { key: 'Escape' })
        await act(async () => {})
      } else {
        fireEvent.click(screen.getByRole('button', { name: 'Cancel upload' }))
      }
      expect(close).toHaveBeenCalledTimes(1)
      // The caller removes the dialog on close.
      unmount()
      expect(held.call.signal?.aborted).toBe(true)
      await act(async () => held.release())
      expect(attach).not.toHaveBeenCalled()
    },
  )

  it('keeps the slug it was opened with', async () => {
    const fake = createFakeService()
    const attach = vi.fn()
    const { rerender, container } = render(
      <MediaUploadDialog api={fake.api} slug="first-slug" target="inline" attach={attach} close={() => {}} />,
    )
    rerender(<MediaUploadDialog api={fake.api} slug="moved-on" target="inline" attach={attach} close={() => {}} />)
    choose(
      container.ownerDocument.querySelector<HTMLInputElement>('input[type="file"]')!,
      imageFile('a.png', 'image/png'),
    )
    fireEvent.change(altField(), { target: { value: 'Alt' } })
    fireEvent.click(uploadButton())
    await waitFor(() => expect(attach).toHaveBeenCalled())
    expect(fake.calls[0].path).toBe('/staff/articles/first-slug/media')
  })
})
