import type { Block } from '../records'

/** Words of the paragraphs and headings; a hard break separates words, media texts do not count. */
export function wordCount(blocks: readonly Block[]): number {
  const text = blocks
    .map((block) => (block.type === 'paragraph' || block.type === 'heading' ? block.text : undefined))
    .filter((value): value is string => typeof value === 'string')
    .join(' ')
  return text.match(/\S+/g)?.length ?? 0
}

export function wordCountText(count: number): string {
  return `${count} ${count === 1 ? 'word' : 'words'}`
}
