import { afterEach, describe, expect, it, vi } from 'vitest'
import { createFakeService } from '../../../test/fake-service'
import { fakeSite, type SiteAnswer } from '../../../test/publishing-stories/fakeSite'
import { copyStoryImage, importStory } from './importStory'
import type { StoryPage } from './reader'
import { websiteOrigin } from './site'

afterEach(() => {
  vi.unstubAllGlobals()
})

const asset = (name: string) => `${websiteOrigin}/assets/${name}`
const png = (text: string): SiteAnswer => ({ type: 'image/png', body: text })
const slug = 'spring-launch-0123456789ab'

const story: StoryPage = {
  title: 'Spring launch',
  category: 'Field notes',
  summary: 'What changed',
  author: 'Ada Mbeki',
  publishedAt: '2026-03-01T08:00:00Z',
  cover: { src: asset('cover.jpg'), alt: 'A lake' },
  blocks: [
    { type: 'paragraph', text: 'First' },
    { type: 'image', image: { src: asset('one.png'), alt: '' }, caption: 'Caption one' },
    { type: 'heading', text: 'Then' },
    { type: 'image', image: { src: asset('two.webp'), alt: 'Two' }, caption: '' },
  ],
}

const images = {
  [asset('cover.jpg')]: { type: 'image/jpeg', body: 'cover' },
  [asset('one.png')]: png('one'),
  [asset('two.webp')]: { type: 'image/webp', body: 'two' },
}

function uploads(fake: ReturnType<typeof createFakeService>) {
  return fake.callsTo(`/staff/articles/${slug}/media`)
}

describe('importStory', () => {
  it('copies the cover and then the body images, in order, and makes the draft', async () => {
    const site = fakeSite(images)
    const fake = createFakeService()
    const api = fake.api.forDesk('zelvo')
    const seed = await importStory({
      api,
      slug,
      story,
      products: ['qel', 'zelvo'],
      signal: new AbortController().signal,
    })

    expect(site.requests.map((request) => request.url)).toEqual([
      asset('cover.jpg'),
      asset('one.png'),
      asset('two.webp'),
    ])
    const sent = uploads(fake)
    expect(sent.map((call) => (call.body as File).name)).toEqual(['story-image', 'story-image', 'story-image'])
    expect(sent.map((call) => (call.body as File).type)).toEqual(['image/jpeg', 'image/png', 'image/webp'])
    expect(await Promise.all(sent.map((call) => (call.body as File).text()))).toEqual(['cover', 'one', 'two'])
    const [cover, one, two] = [...fake.store.media.keys()].map((key) => key.split('/')[1])

    expect(seed).toEqual({
      slug,
      publishedAt: '2026-03-01T08:00:00Z',
      draft: {
        title: 'Spring launch',
        summary: 'What changed',
        category: 'Field notes',
        author: 'Ada Mbeki',
        products: ['qel', 'zelvo'],
        tags: [],
        cover: { mediaId: cover, alt: 'A lake' },
        body: [
          { type: 'paragraph', text: 'First' },
          { type: 'image', mediaId: one, alt: 'Story image', caption: 'Caption one' },
          { type: 'heading', text: 'Then' },
          { type: 'image', mediaId: two, alt: 'Two' },
        ],
      },
    })
    expect(seed.draft).not.toHaveProperty('shareImage')
    expect(seed.draft).not.toHaveProperty('seoTitle')
  })

  it('imports a story without cover or publication time', async () => {
    fakeSite({})
    const fake = createFakeService()
    const seed = await importStory({
      api: fake.api,
      slug,
      story: { ...story, cover: undefined, publishedAt: undefined, blocks: [{ type: 'paragraph', text: 'Only text' }] },
      products: ['zelvo'],
      signal: new AbortController().signal,
    })
    expect(seed.publishedAt).toBe('')
    expect(seed.draft).not.toHaveProperty('cover')
    expect(seed.draft.body).toEqual([{ type: 'paragraph', text: 'Only text' }])
    expect(fake.calls).toEqual([])
  })

  it.each([
    ['the site refuses the image', { ...images, [asset('two.webp')]: { status: 500 } }, undefined],
    [
      'the site redirects the image',
      { ...images, [asset('two.webp')]: { redirectTo: asset('other.png') }, [asset('other.png')]: png('x') },
      undefined,
    ],
    [
      'the service refuses the file',
      { ...images, [asset('two.webp')]: { type: 'image/gif', body: 'gif' } },
      'Choose a valid JPEG, PNG or WebP image up to 6 MB.',
    ],
  ])('stops at the first failure when %s; the copies made before stay', async (_, answers, message) => {
    fakeSite(answers)
    const fake = createFakeService()
    const running = importStory({
      api: fake.api,
      slug,
      story,
      products: ['zelvo'],
      signal: new AbortController().signal,
    })
    await expect(running).rejects.toThrow(message)
    expect(fake.store.media.size).toBe(2)
  })

  it('sends one request at a time', async () => {
    const site = fakeSite(images)
    const fake = createFakeService()
    const hold = fake.hold(`/staff/articles/${slug}/media`)
    const running = importStory({
      api: fake.api,
      slug,
      story,
      products: ['zelvo'],
      signal: new AbortController().signal,
    })
    const first = await hold.nextCall()
    expect(site.requests).toHaveLength(1)
    first.release()
    const second = await hold.nextCall()
    expect(second).not.toBe(first)
    expect(site.requests).toHaveLength(2)
    second.release()
    hold.release()
    await running
    expect(site.requests).toHaveLength(3)
  })

  it('aborts with its signal and sends nothing after', async () => {
    const site = fakeSite(images)
    const fake = createFakeService()
    const hold = fake.hold(`/staff/articles/${slug}/media`)
    const controller = new AbortController()
    const running = importStory({ api: fake.api, slug, story, products: ['zelvo'], signal: controller.signal })
    const upload = await hold.nextCall()
    controller.abort()
    await expect(running).rejects.toMatchObject({ name: 'AbortError' })
    expect(upload.call.signal?.aborted).toBe(true)
    expect(site.requests).toHaveLength(1)
  })
})

describe('copyStoryImage', () => {
  const image = { src: asset('one.png'), alt: 'One' }

  it('reads the image without credentials, redirects or referrer, then uploads it to the slug', async () => {
    const site = fakeSite({ [image.src]: png('one') })
    const fake = createFakeService()
    const copy = await copyStoryImage(fake.api, 'my-slug', image, new AbortController().signal)
    expect(site.requests[0].init).toMatchObject({
      method: 'GET',
      credentials: 'omit',
      redirect: 'error',
      referrerPolicy: 'no-referrer',
    })
    expect(fake.calls.map((call) => [call.method, call.path])).toEqual([['json', '/staff/articles/my-slug/media']])
    expect(copy).toEqual({ mediaId: expect.any(String), alt: 'One' })
    expect(fake.store.media.has(`my-slug/${copy.mediaId}`)).toBe(true)
  })

  it.each([
    ['an empty alt', ''],
    ['a blank alt', '   '],
  ])('gives %s the text "Story image"', async (_, alt) => {
    fakeSite({ [image.src]: png('one') })
    const copy = await copyStoryImage(
      createFakeService().api,
      'my-slug',
      { ...image, alt },
      new AbortController().signal,
    )
    expect(copy.alt).toBe('Story image')
  })

  it.each([
    ['another origin', 'https://tracker.example/assets/one.png'],
    ['another folder', `${websiteOrigin}/private/one.png`],
    ['not an address', 'one.png'],
  ])('fetches nothing from %s', async (_, src) => {
    const site = fakeSite({})
    await expect(
      copyStoryImage(createFakeService().api, 'my-slug', { src, alt: 'x' }, new AbortController().signal),
    ).rejects.toThrow('Unable to copy story image')
    expect(site.requests).toEqual([])
  })

  it.each([
    ['the answer', { hang: true }],
    ['the body', { ...png('one'), hangBody: true }],
  ])('gives up on %s after 20 s, not before', async (_, answer) => {
    vi.useFakeTimers()
    fakeSite({ [image.src]: answer })
    const fake = createFakeService()
    const outcome = vi.fn()
    copyStoryImage(fake.api, 'my-slug', image, new AbortController().signal).then(
      () => outcome('copied'),
      (failure: unknown) => outcome((failure as Error).name),
    )
    await vi.advanceTimersByTimeAsync(19_999)
    expect(outcome).not.toHaveBeenCalled()
    await vi.advanceTimersByTimeAsync(1)
    expect(outcome).toHaveBeenCalledWith('TimeoutError')
    expect(fake.calls).toEqual([])
  })

  it('puts no deadline on the upload', async () => {
    vi.useFakeTimers()
    fakeSite({ [image.src]: png('one') })
    const fake = createFakeService()
    const hold = fake.hold('/staff/articles/my-slug/media')
    const outcome = vi.fn()
    copyStoryImage(fake.api, 'my-slug', image, new AbortController().signal).then(() => outcome('copied'), outcome)
    await vi.advanceTimersByTimeAsync(60_000)
    expect(hold.waiting).toHaveLength(1)
    expect(hold.waiting[0].call.signal?.aborted).toBe(false)
    hold.release()
    await vi.advanceTimersByTimeAsync(0)
    expect(outcome).toHaveBeenCalledWith('copied')
  })
})
