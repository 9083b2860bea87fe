// The article editor page and the pieces the story view shares with it.
export { ArticleEditor } from './ArticleEditor'
export type { ArticleEditorProps } from './ArticleEditor'
export { ArticleBanner, publicationDate } from './ArticleBanner'
export type { ArticleBannerProps, BannerDetails, BannerImage } from './ArticleBanner'
export { ViewActions } from './ViewActions'
export type { ViewActionsProps } from './ViewActions'
export { MediaFields } from './MediaFields'
export type { MediaFieldsProps } from './MediaFields'
