// The stories list and the story pages of the ZELVO site, read into plain records. Items and
// blocks that break the rules are skipped without a word; only the pieces named here are kept.
import {
  fetchSitePage,
  invalidSlugText,
  siteImage,
  siteUnavailableText,
  storySlugPattern,
  storyUnavailableText,
  textOf,
  type StoryImage,
} from './site'

export type StoryProduct = 'qel' | 'zelvo'

/** One item of the stories list. */
export interface WebsiteStory {
  slug: string
  title: string
  category: string
  /** The item's datetime text, not checked as a date. */
  publishedAt: string
  products: StoryProduct[]
  cover?: StoryImage
}

export type StoryBlock =
  { type: 'paragraph' | 'heading'; text: string } | { type: 'image'; image: StoryImage; caption: string }

/** One story page. */
export interface StoryPage {
  title: string
  category: string
  summary: string
  author: string
  /** Empty when the time element has no datetime; absent without such an element. */
  publishedAt?: string
  cover?: StoryImage
  blocks: StoryBlock[]
}

// HTML's own white space, not every Unicode space.
const htmlSpace = /[\t\n\f\r ]+/

function productsOf(item: Element): StoryProduct[] {
  const written = item.getAttribute('data-products') ?? 'zelvo'
  const kept: StoryProduct[] = []
  for (const word of written.split(htmlSpace)) {
    if ((word === 'qel' || word === 'zelvo') && !kept.includes(word)) kept.push(word)
  }
  return kept
}

function storyItem(item: Element): WebsiteStory | undefined {
  const slug = item.getAttribute('data-story-slug')
  const title = textOf(item, 'h3')
  const publishedAt = item.querySelector('time')?.getAttribute('datetime')
  if (slug == null || !storySlugPattern.test(slug) || title === '' || publishedAt == null || publishedAt === '')
    return undefined
  const story: WebsiteStory = {
    slug,
    title,
    category: item.getAttribute('data-category') ?? '',
    publishedAt,
    products: productsOf(item),
  }
  const cover = siteImage(item.querySelector('img'))
  if (cover) story.cover = cover
  return story
}

/** The stories of the site's list page; a list marked live holds nothing to read. */
export async function readStoryList(signal: AbortSignal): Promise<WebsiteStory[]> {
  const page = await fetchSitePage('/stories', signal)
  const list = page.querySelector('main [data-static-stories]')
  if (!list) {
    if (page.querySelector('main [data-live-stories]')) return []
    throw new Error(siteUnavailableText)
  }
  const stories: WebsiteStory[] = []
  for (const item of list.querySelectorAll('li[data-story-slug]')) {
    const story = storyItem(item)
    if (story) stories.push(story)
  }
  return stories
}

function storyBlocks(body: Element): StoryBlock[] {
  const blocks: StoryBlock[] = []
  for (const child of body.children) {
    if (child.matches('p, h2')) {
      const text = child.textContent?.trim() ?? ''
      if (text !== '') blocks.push({ type: child.localName === 'h2' ? 'heading' : 'paragraph', text })
    } else if (child.matches('figure')) {
      const image = siteImage(child.querySelector('img'))
      if (image) blocks.push({ type: 'image', image, caption: textOf(child, 'figcaption') })
    }
  }
  return blocks
}

/** One story page; a slug that breaks the rule fails before any request. */
export async function readStory(slug: string, signal: AbortSignal): Promise<StoryPage> {
  if (!storySlugPattern.test(slug)) throw new Error(invalidSlugText)
  const page = await fetchSitePage(`/stories/${slug}`, signal)
  const article = page.querySelector('main article')
  const body = article?.querySelector('[itemprop="articleBody"]')
  if (!article || !body) throw new Error(storyUnavailableText)

  const description = article.querySelector('meta[itemprop="description"]')
  const summary =
    description && description.hasAttribute('content')
      ? (description.getAttribute('content') ?? '')
      : textOf(article, 'header > p:not(.uppercase)')
  const published = article.querySelector('time[itemprop="datePublished"]')

  const story: StoryPage = {
    title: textOf(article, 'h1'),
    category: textOf(article, 'header .uppercase'),
    summary,
    author: textOf(article, '[itemprop="author"] [itemprop="name"]'),
    blocks: storyBlocks(body),
  }
  if (published) story.publishedAt = published.getAttribute('datetime') ?? ''
  const cover = siteImage(article.querySelector('header + div img'))
  if (cover) story.cover = cover
  return story
}
