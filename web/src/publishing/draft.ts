// Pure rules around a draft: new drafts and their destinations, slugs, the form a save sends,
// and the checks every article command passes before anything is sent.
import { productOf, workspaceName } from '../frame/records'
import { isImageBlock, isMediaBlock, isTextBlock } from './blocks'
import type { Article, ArticleAction, ArticleCommandBody, ArticleDraft } from './records'

/** Groups of a to z and 0 to 9 joined by single hyphens. */
export const slugPattern = /^[a-z0-9]+(?:-[a-z0-9]+)*$/

export const maxSlugLength = 100
/** What the title may take of a made slug: 87 + "-" + 12 = 100. */
const slugTitleLength = 87
const slugKeyLength = 12

export const draftLimits = {
  blocks: 80,
  bodyText: 40_000,
  heading: 150,
  paragraph: 5_000,
  spans: 512,
  tags: 12,
  tag: 36,
} as const

/** The limits of the editor's inputs. */
export const inputLimits = {
  title: 120,
  summary: 240,
  author: 90,
  seoTitle: 70,
  seoDescription: 160,
  tags: 443,
  alt: 240,
  caption: 320,
} as const

export const problemTexts = {
  slug: 'Reopen the article and try again.',
  title: 'Enter an article title in Article settings.',
  destinations: 'Select at least one destination.',
  bannerAlt: 'Enter alternative text for the banner.',
  imageAlt: 'Enter alternative text for each inline image.',
  bodySize: 'Keep the article body within 80 blocks and 40,000 characters.',
  blockSize: 'Keep headings within 150 characters and paragraphs within 5,000 characters.',
  spans: 'Simplify formatting in the longest paragraph.',
  tags: 'Use up to 12 tags with 36 characters each.',
  publishing: 'Add a summary, author and article body before publishing.',
} as const

export function destinationText(workspace: string): string {
  return `Include ${workspaceName(workspace)} in the article destinations.`
}

/** An empty draft aimed at the workspace's product (and the group site for ZELVO when asked). */
export function newDraft(product: string, includeGroup: boolean): ArticleDraft {
  return {
    title: '',
    summary: '',
    author: '',
    category: '',
    products: product === 'zelvo' && includeGroup ? ['zelvo', 'qel'] : [product],
    tags: [],
    body: [],
  }
}

export interface DestinationOption {
  id: string
  label: string
}

/** The destinations the editor offers in a workspace. */
export function destinationOptions(workspace: string): DestinationOption[] {
  if (workspace === 'pendrel') return [{ id: 'pendrel', label: 'Pendrel Works' }]
  return [
    { id: 'qel', label: 'Qel' },
    { id: 'zelvo', label: 'ZELVO' },
  ]
}

function trimTrailingHyphens(text: string): string {
  return text.replace(/-+$/, '')
}

/** A URL-safe form of any text: accents dropped, everything else outside a-z and 0-9 a hyphen. */
export function slugify(text: string): string {
  const plain = text
    .normalize('NFKD')
    .replace(/\p{M}/gu, '')
    .toLowerCase()
    .replace(/[^a-z0-9]+/g, '-')
    .replace(/^-+|-+$/g, '')
  return trimTrailingHyphens(plain.slice(0, maxSlugLength))
}

/** The slug of a new article: its title made URL-safe, then 12 hex digits of the editor's key. */
export function makeSlug(title: string, editorKey: string): string {
  const base = trimTrailingHyphens(slugify(title).slice(0, slugTitleLength)) || 'article'
  return `${base}-${editorKey.replace(/-/g, '').slice(0, slugKeyLength)}`
}

export function hasMedia(draft: ArticleDraft): boolean {
  return draft.cover !== undefined || draft.shareImage !== undefined || draft.body.some((block) => 'mediaId' in block)
}

function isBlank(text: string | undefined): boolean {
  return (text ?? '').trim() === ''
}

/** Tags as a save sends them: trimmed, blank ones dropped. */
export function normaliseTags(tags: readonly string[]): string[] {
  return tags.map((tag) => tag.trim()).filter((tag) => tag !== '')
}

/** The draft a save sends: SEO texts trimmed and dropped when blank, tags normalised. */
export function normaliseDraft(draft: ArticleDraft): ArticleDraft {
  const { seoTitle, seoDescription, ...rest } = draft
  const result: ArticleDraft = { ...rest, tags: normaliseTags(draft.tags) }
  const title = seoTitle?.trim()
  const description = seoDescription?.trim()
  if (title) result.seoTitle = title
  if (description) result.seoDescription = description
  return result
}

/** The first failing save check, or nothing. */
export function draftProblem(draft: ArticleDraft): string | undefined {
  if (isBlank(draft.title)) return problemTexts.title
  if (draft.products.length === 0) return problemTexts.destinations
  if (draft.cover !== undefined && isBlank(draft.cover.alt)) return problemTexts.bannerAlt
  if (draft.body.some((block) => isImageBlock(block) && isBlank(block.alt))) return problemTexts.imageAlt
  const texts = draft.body.filter(isTextBlock)
  const textLength = texts.reduce((sum, block) => sum + block.text.length, 0)
  if (draft.body.length > draftLimits.blocks || textLength > draftLimits.bodyText) return problemTexts.bodySize
  const tooLong = texts.some((block) =>
    block.type === 'heading' ? block.text.length > draftLimits.heading : block.text.length > draftLimits.paragraph,
  )
  if (tooLong) return problemTexts.blockSize
  if (texts.some((block) => (block.format?.spans?.length ?? 0) > draftLimits.spans)) return problemTexts.spans
  const tags = normaliseTags(draft.tags)
  if (tags.length > draftLimits.tags || tags.some((tag) => tag.length > draftLimits.tag)) return problemTexts.tags
  return undefined
}

/** True when the draft lacks what a publication needs. */
export function missingForPublishing(draft: ArticleDraft): boolean {
  const hasContent = draft.body.some((block) => (isTextBlock(block) ? !isBlank(block.text) : isMediaBlock(block)))
  return isBlank(draft.summary) || isBlank(draft.author) || !hasContent
}

/** The first failing check for an action, or nothing when it may be sent. */
export function commandProblem(
  action: ArticleAction,
  slug: string,
  draft: ArticleDraft,
  workspace: string,
): string | undefined {
  if (slug.length > maxSlugLength || !slugPattern.test(slug)) return problemTexts.slug
  if (workspace !== 'group' && !draft.products.includes(productOf(workspace))) return destinationText(workspace)
  if (action === 'save') return draftProblem(draft)
  if (action === 'publish' && missingForPublishing(draft)) return problemTexts.publishing
  return undefined
}

/** The payload of a command, without its request id. */
export function buildCommand(
  action: ArticleAction,
  article: Article | undefined,
  draft: ArticleDraft,
): { expectedRevision: number; command: ArticleCommandBody } {
  const command: ArticleCommandBody = action === 'save' ? { action, article: normaliseDraft(draft) } : { action }
  return { expectedRevision: article?.revision ?? 0, command }
}

/** An article counts as archived while its `archived` record is present and not false. */
export function isArchived(article: Article | undefined): boolean {
  return (
    article !== undefined && article.archived !== undefined && article.archived !== null && article.archived !== false
  )
}
