// The publishing page on its own, over the sample articles (24 over two service pages) and one
// article with a private banner and an inline image, with the editorial role of ?actor= in
// ?workspace= (?intent=, ?article= opens that article's editor at once).
import { useState } from 'react'
import type { ConnectedWorkspaceId, EditorialRole, PublishingView } from '../../../src/frame/records'
import PublishingWorkspace from '../../../src/publishing/PublishingWorkspace'
import { article, sampleArticles, sampleService, type FakeService } from '../../fake-service'
import { useGuardedView } from '../guardedView'
import { registerScenario, roleFrom, workspaceFrom } from '../registry'

const sameView = (a?: PublishingView, b?: PublishingView) => a?.type === b?.type && a?.value === b?.value

/** The article whose images are private media of the service. */
export const illustratedSlug = 'harbour-lights-2f1c9a7e04b3'

/** A 12 × 8 PNG of one colour. */
const pngBase64 =
  'iVBORw0KGgoAAAANSUhEUgAAAAwAAAAIAQMAAAD3KoyyAAAAA1BMVEUzZswgIiSpAAAAC0lEQVQI12NgwA4AABgAAU0HakgAAAAASUVORK5CYII='

function png(): Blob {
  const text = atob(pngBase64)
  const bytes = new Uint8Array(text.length)
  for (let index = 0; index < text.length; index += 1) bytes[index] = text.charCodeAt(index)
  return new Blob([bytes], { type: 'image/png' })
}

function publishingService(): FakeService {
  const illustrated = article({
    slug: illustratedSlug,
    revision: 3,
    draft: {
      title: 'Harbour lights',
      summary: 'Night photographs from the old harbour.',
      author: 'Esi Mensah',
      category: 'Stories',
      products: ['qel', 'zelvo'],
      cover: { mediaId: 'cover-1', alt: 'The harbour at night' },
      body: [
        { type: 'heading', text: 'After dark' },
        {
          type: 'paragraph',
          text: 'The lamps come on one by one.',
          format: { spans: [{ from: 4, to: 9, marks: ['bold'] }] },
        },
        { type: 'image', mediaId: 'inline-1', alt: 'A lamp on the pier', caption: 'The pier lamp' },
      ],
    },
  })
  const fake = sampleService({
    articles: [...sampleArticles(), illustrated],
    history: {
      [illustratedSlug]: [
        { action: 'save', articleRevision: 1, at: '2026-03-10T08:00:00.000Z' },
        { action: 'save', articleRevision: 2, at: '2026-03-10T09:00:00.000Z' },
        { action: 'save', articleRevision: 3, at: '2026-03-10T10:00:00.000Z' },
      ],
    },
  })
  fake.addMedia(illustratedSlug, 'cover-1', png())
  fake.addMedia(illustratedSlug, 'inline-1', png())
  return fake
}

interface PublishingPageProps {
  fake: FakeService
  params: URLSearchParams
  workspace: ConnectedWorkspaceId
  role: EditorialRole
}

function PublishingPage({ fake, params, workspace, role }: PublishingPageProps) {
  const [api] = useState(() => fake.api.forDesk(workspace))
  const opened = params.get('article')
  const { view, navigate, replace, guard } = useGuardedView<PublishingView>(
    opened === null ? undefined : { type: 'editor', value: opened },
    sameView,
  )
  return (
    <main className="h-screen overflow-auto">
      <PublishingWorkspace
        api={api}
        role={role}
        workspace={workspace}
        intent={params.get('intent') ?? undefined}
        view={view}
        navigate={navigate}
        replace={replace}
        guard={guard}
        includeGroup={params.get('includeGroup') === 'true'}
      />
    </main>
  )
}

registerScenario({
  id: 'publishing',
  title: 'The publishing page alone (?actor=, ?workspace=, ?intent=, ?article=) over the sample articles',
  service: () => publishingService(),
  render: ({ fake, actor, params }) => {
    const workspace = workspaceFrom(params)
    const role = roleFrom(actor, workspace, 'editorial')
    return <PublishingPage fake={fake} params={params} workspace={workspace} role={role} />
  },
})
