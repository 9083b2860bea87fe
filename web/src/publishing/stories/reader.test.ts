import { afterEach, describe, expect, it, vi } from 'vitest'
import { fakeSite } from '../../../test/publishing-stories/fakeSite'
import { readStory, readStoryList, type StoryPage, type WebsiteStory } from './reader'
import { invalidSlugText, siteUnavailableText, storyUnavailableText, websiteOrigin } from './site'

afterEach(() => {
  vi.unstubAllGlobals()
})

const listAddress = `${websiteOrigin}/stories`
const signal = () => new AbortController().signal

function listPage(items: string): string {
  return `<!doctype html><html><head><title>Stories</title></head><body><main><ul data-static-stories>${items}</ul></main></body></html>`
}

const item = (attributes: string, inner = '<h3>Story</h3><time datetime="2026-03-01">1 March</time>') =>
  `<li ${attributes}>${inner}</li>`

async function listOf(items: string): Promise<WebsiteStory[]> {
  fakeSite({ [listAddress]: { body: listPage(items) } })
  return readStoryList(signal())
}

describe('readStoryList', () => {
  it('reads every field of an item', async () => {
    const stories = await listOf(
      item(
        'data-story-slug="spring-launch-2" data-category="Launch" data-products="qel zelvo"',
        '<a href="/stories/spring-launch-2"><img src="/assets/spring.webp" alt="Spring"></a><h3>  Spring <em>launch</em> </h3><p>Teaser</p><time datetime="2026-03-01T10:00:00Z">1 March</time><time datetime="2020-01-01">old</time>',
      ),
    )
    expect(stories).toEqual([
      {
        slug: 'spring-launch-2',
        title: 'Spring launch',
        category: 'Launch',
        publishedAt: '2026-03-01T10:00:00Z',
        products: ['qel', 'zelvo'],
        cover: { src: `${websiteOrigin}/assets/spring.webp`, alt: 'Spring' },
      },
    ])
  })

  it.each([
    ['no data-products', 'data-story-slug="a"', ['zelvo']],
    ['qel followed by another word', 'data-story-slug="a" data-products="qel other"', ['qel']],
    ['an empty value', 'data-story-slug="a" data-products=""', []],
    ['runs of white space, in their order', 'data-story-slug="a" data-products="  zelvo\t\n qel "', ['zelvo', 'qel']],
    ['a repeated product', 'data-story-slug="a" data-products="qel qel"', ['qel']],
    ['another letter case', 'data-story-slug="a" data-products="QEL Zelvo"', []],
  ])('takes the products of %s', async (_, attributes, products) => {
    const [story] = await listOf(item(attributes))
    expect(story.products).toEqual(products)
  })

  it.each([
    ['a time without datetime', item('data-story-slug="a"', '<h3>A</h3><time>1 March</time>')],
    ['an empty datetime', item('data-story-slug="a"', '<h3>A</h3><time datetime="">1 March</time>')],
    ['no time element', item('data-story-slug="a"', '<h3>A</h3>')],
    ['a blank h3', item('data-story-slug="a"', '<h3> \n </h3><time datetime="2026-03-01"></time>')],
    ['no h3', item('data-story-slug="a"', '<h2>A</h2><time datetime="2026-03-01"></time>')],
    ['an upper-case letter in the slug', item('data-story-slug="Spring"')],
    ['a doubled hyphen', item('data-story-slug="a--b"')],
    ['a leading hyphen', item('data-story-slug="-a"')],
    ['a slash in the slug', item('data-story-slug="a/../b"')],
    ['an empty slug', item('data-story-slug=""')],
  ])('skips an item with %s', async (_, items) => {
    expect(await listOf(items + item('data-story-slug="kept"'))).toEqual([
      { slug: 'kept', title: 'Story', category: '', publishedAt: '2026-03-01', products: ['zelvo'] },
    ])
  })

  it('leaves a cover of another origin out and keeps the item', async () => {
    const [story] = await listOf(
      item(
        'data-story-slug="a"',
        '<img src="https://tracker.example/assets/a.png"><h3>A</h3><time datetime="x"></time>',
      ),
    )
    expect(story).toEqual({ slug: 'a', title: 'A', category: '', publishedAt: 'x', products: ['zelvo'] })
  })

  it('reads items anywhere inside the first static list, in document order, and nothing outside it', async () => {
    fakeSite({
      [listAddress]: {
        body: `<main>
          <li data-story-slug="outside"><h3>Outside</h3><time datetime="1"></time></li>
          <section data-static-stories><div><ul>${item('data-story-slug="one"')}</ul></div>${item('data-story-slug="two"')}</section>
          <section data-static-stories>${item('data-story-slug="second-list"')}</section>
          <ul><li><h3>No slug</h3><time datetime="1"></time></li></ul>
        </main>`,
      },
    })
    expect((await readStoryList(signal())).map((story) => story.slug)).toEqual(['one', 'two'])
  })

  it('keeps only text from hostile markup', async () => {
    const [story] = await listOf(
      item(
        'data-story-slug="a" data-category="<b>x</b>" onmouseover="alert(1)"',
        '<h3><img src=x onerror="alert(1)">Safe <a href="javascript:alert(1)">title</a></h3><time datetime="2026"></time>',
      ),
    )
    expect(story).toEqual({
      slug: 'a',
      title: 'Safe title',
      category: '<b>x</b>',
      publishedAt: '2026',
      products: ['zelvo'],
    })
  })

  it.each([
    ['a live list alone', '<main><div data-live-stories></div></main>'],
    [
      'a live list beside nothing readable',
      '<main><section><div data-live-stories="true"><li data-story-slug="a"></li></div></section></main>',
    ],
  ])('answers no stories and no error for %s', async (_, body) => {
    fakeSite({ [listAddress]: { body } })
    await expect(readStoryList(signal())).resolves.toEqual([])
  })

  it.each([
    ['neither marker', '<main><ul><li data-story-slug="a"><h3>A</h3><time datetime="1"></time></li></ul></main>'],
    ['a static list outside main', `<div data-static-stories>${item('data-story-slug="a"')}</div><main></main>`],
    ['a live list outside main', '<div data-live-stories></div><main></main>'],
    ['no main at all', '<p>Maintenance</p>'],
  ])('fails with %s', async (_, body) => {
    fakeSite({ [listAddress]: { body } })
    await expect(readStoryList(signal())).rejects.toThrow(siteUnavailableText)
  })
})

const storyAddress = (slug: string) => `${websiteOrigin}/stories/${slug}`

interface StoryParts {
  header?: string
  cover?: string
  body?: string
}

function storyPage({ header, cover, body }: StoryParts = {}): string {
  return `<!doctype html><html><head><meta itemprop="description" content="Outside the article"></head><body>
    <main><article>
      <header>${
        header ??
        `<p class="text-xs uppercase"> Field notes </p><h1> Spring launch </h1><p> The header summary </p>
        <div itemprop="author" itemscope><span itemprop="name"> Ada Mbeki </span></div>
        <time itemprop="datePublished" datetime="2026-03-01T08:00:00Z">1 March 2026</time>`
      }</header>
      <div>${cover ?? '<img src="/assets/cover.jpg" alt="A lake">'}</div>
      <div itemprop="articleBody">${body ?? '<p>Hello</p>'}</div>
    </article></main></body></html>`
}

async function storyOf(parts: StoryParts): Promise<StoryPage> {
  fakeSite({ [storyAddress('spring')]: { body: storyPage(parts) } })
  return readStory('spring', signal())
}

describe('readStory', () => {
  it('reads the fields inside the article and the blocks of its body', async () => {
    const story = await storyOf({
      body: `
        <p>First <a href="https://elsewhere.example">linked</a> <strong>text</strong>.</p>
        <h2> A heading </h2>
        <h3>Skipped h3</h3>
        <div><p>Inside a div</p></div>
        <ul><li>A list</li></ul>
        <p>   </p>
        <figure><img src="/assets/one.png" alt="One"><figcaption> Caption one </figcaption></figure>
        <figure><img src="https://elsewhere.example/assets/two.png" alt="Two"><figcaption>Dropped</figcaption></figure>
        <figure><figcaption>No image</figcaption></figure>
        <figure><img src="/assets/three.png"><figcaption></figcaption></figure>
        <p>Line one
Line two</p>`,
    })
    expect(story).toEqual({
      title: 'Spring launch',
      category: 'Field notes',
      summary: 'The header summary',
      author: 'Ada Mbeki',
      publishedAt: '2026-03-01T08:00:00Z',
      cover: { src: `${websiteOrigin}/assets/cover.jpg`, alt: 'A lake' },
      blocks: [
        { type: 'paragraph', text: 'First linked text.' },
        { type: 'heading', text: 'A heading' },
        { type: 'image', image: { src: `${websiteOrigin}/assets/one.png`, alt: 'One' }, caption: 'Caption one' },
        { type: 'image', image: { src: `${websiteOrigin}/assets/three.png`, alt: '' }, caption: '' },
        { type: 'paragraph', text: 'Line one\nLine two' },
      ],
    })
  })

  it('reads the page at /stories/ and the slug', async () => {
    const site = fakeSite({ [storyAddress('a-1')]: { body: storyPage() } })
    await readStory('a-1', signal())
    expect(site.requests.map((request) => request.url)).toEqual([storyAddress('a-1')])
    expect(site.requests[0].init).toMatchObject({
      credentials: 'omit',
      redirect: 'error',
      referrerPolicy: 'no-referrer',
    })
  })

  it.each([
    [
      'a description meta, untrimmed',
      '<h1>T</h1><p>Header text</p><meta itemprop="description" content="  Meta text ">',
      '  Meta text ',
    ],
    [
      'a description meta with empty content',
      '<h1>T</h1><p>Header text</p><meta itemprop="description" content="">',
      '',
    ],
    ['a description meta without content', '<h1>T</h1><p>Header text</p><meta itemprop="description">', 'Header text'],
    [
      'no meta: the first header paragraph that is not the category',
      '<p class="uppercase">Cat</p><h1>T</h1><p> Header text </p>',
      'Header text',
    ],
    ['no meta and no paragraph', '<h1>T</h1>', ''],
  ])('takes the summary from %s', async (_, header, summary) => {
    expect((await storyOf({ header })).summary).toBe(summary)
  })

  it.each([
    ['a datePublished time', '<time itemprop="datePublished" datetime="2026-03-01">x</time>', '2026-03-01'],
    ['one without datetime', '<time itemprop="datePublished">1 March</time>', ''],
    ['only other times', '<time datetime="2026-03-01">x</time>', undefined],
  ])('takes the publication time of %s', async (_, header, publishedAt) => {
    expect((await storyOf({ header: `<h1>T</h1>${header}` })).publishedAt).toBe(publishedAt)
  })

  it.each([
    ['another origin', '<img src="https://elsewhere.example/assets/cover.jpg" alt="x">'],
    ['a GIF', '<img src="/assets/cover.gif" alt="x">'],
    ['no image', '<p>No picture</p>'],
  ])('leaves the story without a cover for %s', async (_, cover) => {
    const story = await storyOf({ cover })
    expect(story).not.toHaveProperty('cover')
    expect(story.blocks).toEqual([{ type: 'paragraph', text: 'Hello' }])
  })

  it('keeps only text from hostile markup in the body', async () => {
    const story = await storyOf({
      body: '<p onclick="steal()"><img src="x" onerror="steal()">Hello <b onmouseover="steal()">there</b></p><iframe src="https://evil.example"></iframe><h2><svg onload="steal()"></svg>Title</h2><object data="x"></object>',
    })
    expect(story.blocks).toEqual([
      { type: 'paragraph', text: 'Hello there' },
      { type: 'heading', text: 'Title' },
    ])
  })

  it.each([
    ['no article', '<main><div itemprop="articleBody"><p>x</p></div></main>'],
    ['an article outside main', '<article><div itemprop="articleBody"><p>x</p></div></article><main></main>'],
    ['an article without a body', '<main><article><h1>T</h1><p>x</p></article></main>'],
  ])('fails with %s', async (_, body) => {
    fakeSite({ [storyAddress('spring')]: { body } })
    await expect(readStory('spring', signal())).rejects.toThrow(storyUnavailableText)
  })

  it.each(['Spring', 'a--b', '-a', 'a-', 'a/b', '../admin', 'a b', '', 'a%2Fb', 'é'])(
    'refuses the slug %j before any request',
    async (slug) => {
      const site = fakeSite({})
      await expect(readStory(slug, signal())).rejects.toThrow(invalidSlugText)
      expect(site.requests).toEqual([])
    },
  )
})
