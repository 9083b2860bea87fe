// The website story reader, the story view and the import of a story into a new draft.
export { StoryView, importFailedText, storyLoadFailedText } from './StoryView'
export type { StoryViewProps } from './StoryView'
export { readStory, readStoryList } from './reader'
export type { StoryBlock, StoryPage, StoryProduct, WebsiteStory } from './reader'
export { copyStoryImage, importStory } from './importStory'
export type { ImportRequest } from './importStory'
export { websiteOrigin } from './site'
export type { StoryImage } from './site'
