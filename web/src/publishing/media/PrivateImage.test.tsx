import { act, render, renderHook, screen, waitFor } from '@testing-library/react'
import { describe, expect, it } from 'vitest'
import { createFakeService } from '../../../test/fake-service'
import { objectUrls } from '../../../test/env'
import type { StaffApi } from '../../frame/records'
import { ArticlePreview } from '../ArticlePreview'
import type { ArticleDraft } from '../records'
import { MediaLoadingLine } from './mediaLoading'
import { PrivateImage } from './PrivateImage'
import { usePrivateImage } from './usePrivateImage'
import { findAlertSaying } from '../../../test/live'

const png = (text: string) => new Blob([text], { type: 'image/png' })

function serviceWithImages(ignoreAbort = false) {
  const fake = createFakeService({ ignoreAbort })
  fake.addMedia('story', 'one', png('first'))
  fake.addMedia('story', 'two', png('second'))
  fake.addMedia('other', 'one', png('elsewhere'))
  return fake
}

describe('usePrivateImage', () => {
  it('reads nothing without a media id', () => {
    const fake = serviceWithImages()
    const { result } = renderHook(() => usePrivateImage(fake.api, 'story', ''))
    expect(result.current).toBeUndefined()
    expect(fake.calls).toHaveLength(0)
  })

  it('gives an object URL of the bytes, under its own signal, and revokes it on unmount', async () => {
    const fake = serviceWithImages()
    const { result, unmount } = renderHook(() => usePrivateImage(fake.api, 'story', 'one'))
    expect(result.current).toBeUndefined()
    await waitFor(() => expect(result.current?.url).toBeDefined())
    const url = result.current!.url!
    expect(objectUrls.blobOf(url)).toBeInstanceOf(Blob)
    const [call] = fake.callsTo(/media/)
    expect(call).toMatchObject({ method: 'image', path: '/staff/articles/story/media/one' })
    unmount()
    expect(call.signal?.aborted).toBe(true)
    expect(objectUrls.revoked).toEqual([url])
    expect(objectUrls.live).toEqual([])
  })

  it('shows nothing of the old image while the next loads, and revokes the old URL at once', async () => {
    const fake = serviceWithImages()
    const hold = fake.hold('/staff/articles/story/media/two')
    const { result, rerender } = renderHook(({ id }) => usePrivateImage(fake.api, 'story', id), {
      initialProps: { id: 'one' },
    })
    await waitFor(() => expect(result.current?.url).toBeDefined())
    const first = result.current!.url!

    rerender({ id: 'two' })
    expect(result.current).toBeUndefined()
    expect(objectUrls.revoked).toEqual([first])

    await act(async () => {
      ;(await hold.nextCall()).release()
    })
    await waitFor(() => expect(result.current?.url).toBeDefined())
    expect(result.current!.url).not.toBe(first)
    expect(objectUrls.live).toEqual([result.current!.url])

    rerender({ id: '' })
    expect(result.current).toBeUndefined()
    expect(objectUrls.live).toEqual([])
  })

  it('reads again for another slug with the same media id', async () => {
    const fake = serviceWithImages()
    const { result, rerender } = renderHook(({ slug }) => usePrivateImage(fake.api, slug, 'one'), {
      initialProps: { slug: 'story' },
    })
    await waitFor(() => expect(result.current?.url).toBeDefined())
    const first = result.current!.url!
    rerender({ slug: 'other' })
    expect(result.current).toBeUndefined()
    await waitFor(() => expect(result.current?.url).toBeDefined())
    expect(await (objectUrls.blobOf(result.current!.url!) as Blob).text()).toBe('elsewhere')
    expect(objectUrls.revoked).toEqual([first])
  })

  it('drops an answer that arrives after the media id changed', async () => {
    // A service that answers even after the abort, as the offline preview does.
    const fake = serviceWithImages(true)
    const hold = fake.hold('/staff/articles/story/media/one')
    const { result, rerender } = renderHook(({ id }) => usePrivateImage(fake.api, 'story', id), {
      initialProps: { id: 'one' },
    })
    const held = await hold.nextCall()
    rerender({ id: 'two' })
    await act(async () => held.release())
    await waitFor(() => expect(result.current?.url).toBeDefined())
    // Only the second image was ever turned into a URL.
    expect(objectUrls.created).toHaveLength(1)
  })

  it('encodes the media id in the path', async () => {
    const fake = createFakeService()
    fake.addMedia('story', 'a/b c', png('x'))
    const { result } = renderHook(() => usePrivateImage(fake.api, 'story', 'a/b c'))
    await waitFor(() => expect(result.current?.url).toBeDefined())
    expect(fake.calls[0].path).toBe('/staff/articles/story/media/a%2Fb%20c')
  })

  it.each([
    ['a refusal', { status: 404 }, 'This record could not be found.'],
    ['a transport failure', 'network' as const, 'The connection did not complete. Check the service and try again.'],
  ])('gives the error text of %s', async (_, failure, text) => {
    const fake = serviceWithImages()
    fake.fail(/media/, failure)
    const { result } = renderHook(() => usePrivateImage(fake.api, 'story', 'one'))
    await waitFor(() => expect(result.current).toEqual({ path: '/staff/articles/story/media/one', error: text }))
    expect(objectUrls.created).toHaveLength(0)
  })

  it('fails with the connection text on a client without an image operation', async () => {
    const api: StaffApi = { json: () => Promise.reject(new Error('x')), forDesk: () => api }
    const { result } = renderHook(() => usePrivateImage(api, 'story', 'one'))
    await waitFor(() =>
      expect(result.current?.error).toBe('The connection did not complete. Check the service and try again.'),
    )
  })
})

describe('PrivateImage', () => {
  it('shows the loading line, then a figure with the alt text and caption', async () => {
    const fake = serviceWithImages()
    render(<PrivateImage api={fake.api} slug="story" asset={{ mediaId: 'one', alt: 'A lake', caption: 'At dawn' }} />)
    expect(screen.getByRole('status')).toHaveTextContent('Loading private media…')
    const image = await screen.findByRole('img', { name: 'A lake' })
    expect(image.getAttribute('src')).toMatch(/^blob:/)
    expect(image.closest('figure')).toHaveTextContent('At dawn')
  })

  it('has no caption element when the asset has none', async () => {
    const fake = serviceWithImages()
    const { container } = render(<PrivateImage api={fake.api} slug="story" asset={{ mediaId: 'one', alt: '' }} />)
    await waitFor(() => expect(container.querySelector('img')).not.toBeNull())
    expect(container.querySelector('figcaption')).toBeNull()
  })

  it('shows the failure as an alert in place of the figure', async () => {
    const fake = serviceWithImages()
    render(<PrivateImage api={fake.api} slug="story" asset={{ mediaId: 'missing', alt: 'x' }} />)
    await findAlertSaying('This record could not be found.')
    expect(screen.queryByRole('img')).toBeNull()
  })
})

describe('ArticlePreview', () => {
  const draft: ArticleDraft = {
    title: 'T',
    summary: '',
    author: '',
    category: '',
    products: ['qel'],
    tags: [],
    body: [
      { type: 'heading', text: 'Section', format: { indent: 2 } },
      {
        type: 'paragraph',
        text: 'plain bold-italic <b>not markup</b>\nnext',
        format: {
          spans: [
            { from: 6, to: 17, marks: ['bold', 'italic'] },
            { from: 36, to: 40, marks: ['underline', 'strike'] },
          ],
        },
      },
      { type: 'image', mediaId: 'one', alt: 'Inline', caption: 'Cap' },
      { type: 'image', mediaId: 'missing', alt: 'Gone' },
      { type: 'video', mediaId: 'v', caption: 'A film about lakes' },
    ],
  }

  it('renders headings, paragraphs with their marks, images and video captions in order', async () => {
    const fake = serviceWithImages()
    render(<ArticlePreview api={fake.api} slug="story" draft={draft} />)
    const preview = screen.getByRole('region', { name: 'Article preview' })
    expect(preview).toHaveClass('publishing-prose', 'publishing-reading-body')

    const heading = screen.getByRole('heading', { level: 2, name: 'Section' })
    expect(heading).toHaveAttribute('data-indent', '2')
    const paragraph = preview.querySelector('p')!
    expect(paragraph).not.toHaveAttribute('data-indent')
    // The first mark is innermost: an em around a strong.
    expect(paragraph.querySelector('em > strong')).toHaveTextContent('bold-italic')
    expect(paragraph.querySelector('s > u')).toHaveTextContent('next')
    // Text from the service stays text.
    expect(paragraph.querySelector('b')).toBeNull()
    expect(paragraph.textContent).toBe('plain bold-italic <b>not markup</b>\nnext')

    expect(await screen.findByRole('img', { name: 'Inline' })).toBeInTheDocument()
    await findAlertSaying('This record could not be found.')
    expect(screen.getByText('A film about lakes').tagName).toBe('P')
    expect(fake.callsTo(/media/).map((call) => call.path)).toEqual([
      '/staff/articles/story/media/one',
      '/staff/articles/story/media/missing',
    ])
  })

  it('revokes the images it made when it goes away', async () => {
    const fake = serviceWithImages()
    const { unmount } = render(<ArticlePreview api={fake.api} slug="story" draft={draft} />)
    await screen.findByRole('img', { name: 'Inline' })
    expect(objectUrls.live).toHaveLength(1)
    unmount()
    expect(objectUrls.live).toEqual([])
  })
})

describe('MediaLoadingLine', () => {
  it('says "Loading private media…" once for the images loading inside it, from a line there before them', async () => {
    const fake = serviceWithImages()
    const hold = fake.hold('/staff/articles/story/media/two')
    const images = (shown: boolean) => (
      <MediaLoadingLine>
        {shown ? (
          <>
            <PrivateImage api={fake.api} slug="story" asset={{ mediaId: 'one', alt: 'First' }} />
            <PrivateImage api={fake.api} slug="story" asset={{ mediaId: 'two', alt: 'Second' }} />
          </>
        ) : null}
      </MediaLoadingLine>
    )
    const { rerender } = render(images(false))
    const line = screen.getByRole('status')
    expect(line).toBeEmptyDOMElement()
    rerender(images(true))
    // Each image shows the text for the eye; only the line says it.
    expect(screen.getAllByText('Loading private media…')).toHaveLength(3)
    expect(screen.getAllByRole('status')).toEqual([line])
    expect(line).toHaveTextContent('Loading private media…')
    await screen.findByRole('img', { name: 'First' })
    expect(line).toHaveTextContent('Loading private media…')
    await act(async () => (await hold.nextCall()).release())
    await screen.findByRole('img', { name: 'Second' })
    expect(line).toBeEmptyDOMElement()
    expect(screen.getAllByRole('status')).toEqual([line])
  })
})
