import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { describe, expect, it, vi } from 'vitest'
import {
  article as fakeArticle,
  createFakeService,
  type FakeArticle,
  type FakeService,
} from '../../../test/fake-service'
import { editorOf, typeText } from '../../../test/publishing-editor/editorInput'
import type { ConnectedWorkspaceId, EditorialRole, NavigationGuard } from '../../frame/records'
import type { Article, ArticleDraft, ArticleSeed } from '../records'
import { ArticleEditor } from './ArticleEditor'

const slug = 'spring-news'

function saved(fields: Partial<Omit<FakeArticle, 'draft'>> & { draft?: Partial<ArticleDraft> } = {}): FakeArticle {
  return fakeArticle({
    slug,
    revision: 3,
    ...fields,
    draft: {
      title: 'Spring news',
      summary: 'What is new',
      author: 'Ana',
      category: 'News',
      body: [{ type: 'paragraph', text: 'Body' }],
      ...fields.draft,
    },
  })
}

interface MountOptions {
  articles?: FakeArticle[]
  /** The slug of a stored article to open. */
  open?: string
  copy?: string
  seed?: ArticleSeed
  role?: EditorialRole
  workspace?: ConnectedWorkspaceId
  includeGroup?: boolean
}

function mount({
  articles = [],
  open,
  copy,
  seed,
  role = 'publisher',
  workspace = 'group',
  includeGroup = false,
}: MountOptions = {}) {
  const fake: FakeService = createFakeService({ articles })
  const read = (key: string | undefined) =>
    key ? (JSON.parse(JSON.stringify(fake.store.articles.get(key))) as Article) : undefined
  const slot: { guard?: NavigationGuard } = {}
  const controls = {
    api: fake.api.forDesk(workspace),
    workspace,
    role,
    includeGroup,
    close: vi.fn(),
    setGuard: vi.fn((guard?: NavigationGuard) => {
      slot.guard = guard
    }),
    reload: vi.fn(),
    duplicate: vi.fn(),
    saved: vi.fn(),
  }
  const view = render(
    <div className="publishing-workspace">
      <ArticleEditor {...controls} existing={read(open)} copy={read(copy)} seed={seed} />
    </div>,
  )
  return { fake, controls, slot, view }
}

const commands = (fake: FakeService) =>
  fake.calls.filter(
    (call) =>
      call.method === 'json' &&
      call.body !== undefined &&
      !(call.body instanceof Blob) &&
      /^\/staff\/articles\/[^/]+$/.test(call.path),
  )
const lastCommand = (fake: FakeService) =>
  commands(fake).at(-1)?.body as {
    expectedRevision: number
    command: { action: string; article?: ArticleDraft }
    requestId: string
  }
const field = (name: string) => screen.getByLabelText(name)
const button = (name: string) => screen.getByRole('button', { name })
const status = () => document.querySelector('.publishing-article-status') as HTMLElement
/** What the alert regions say: each status line keeps its regions in the page, empty while it has nothing to say. */
const alerts = () =>
  screen
    .getAllByRole('alert')
    .map((region) => region.textContent)
    .filter((text) => text !== '')
// The body editor is a lazy module: its first load can take a while on a busy machine.
const body = () => screen.findByRole('textbox', { name: 'Article body' })

async function saveAndWait(name: 'Save' | 'Save as draft' = 'Save') {
  if (name === 'Save as draft') {
    await userEvent.click(button('Save options'))
    await userEvent.click(screen.getByRole('menuitem', { name: 'Save as draft' }))
  } else {
    await userEvent.click(button('Save'))
  }
  await waitFor(() => expect(screen.queryByRole('button', { name: 'Saving…' })).toBeNull())
}

describe('opening a saved article', () => {
  it.each([
    ['Draft', saved()],
    ['Published', saved({ published: { publishedAt: '2026-03-01T10:00:00Z' } })],
    ['Archived', saved({ archived: { archivedAt: '2026-03-02T10:00:00Z' } })],
  ])('shows view mode with the state %s', (state, stored) => {
    mount({ articles: [stored], open: slug })
    expect(document.querySelector('.publishing-article-layout')).toHaveAttribute('data-editing', 'false')
    expect(status().firstElementChild).toHaveTextContent(state)
    expect(screen.getByRole('heading', { level: 1 })).toHaveTextContent('Spring news')
    expect(screen.getByRole('region', { name: 'Article preview' })).toHaveTextContent('Body')
    expect(screen.queryByRole('complementary')).toBeNull()
  })

  it('shows the publication date in UTC beside the author', () => {
    mount({ articles: [saved({ published: { publishedAt: '2026-03-01T23:30:00-05:00' } })], open: slug })
    expect(document.querySelector('.publishing-banner-byline')).toHaveTextContent('Ana · Mar 2, 2026')
  })

  it.each<[EditorialRole, boolean]>([
    ['publisher', true],
    ['editor', false],
  ])('gives the %s a workflow bar: %s', (role, shown) => {
    mount({ articles: [saved()], open: slug, role })
    expect(screen.queryByRole('button', { name: 'Publish article' }) !== null).toBe(shown)
    expect(screen.queryByRole('button', { name: 'Archive' }) !== null).toBe(shown)
    expect(button('Edit article')).toBeInTheDocument()
    expect(button('Revision history')).toBeInTheDocument()
  })

  it('keeps an archived article in view mode with history and duplicate only', () => {
    mount({ articles: [saved({ archived: { archivedAt: '2026-03-02T10:00:00Z' } })], open: slug })
    expect(screen.queryByRole('button', { name: 'Edit article' })).toBeNull()
    expect(screen.queryByRole('button', { name: 'Publish article' })).toBeNull()
    expect(button('Revision history')).toBeInTheDocument()
    expect(button('Duplicate article')).toBeInTheDocument()
  })

  it.each<[string, Partial<ArticleDraft>]>([
    ['a banner', { cover: { mediaId: 'm', alt: 'a' } }],
    ['a share image', { shareImage: { mediaId: 's' } }],
    ['an image in the body', { body: [{ type: 'image', mediaId: 'm', alt: 'a' }] }],
    ['a video in the body', { body: [{ type: 'video', mediaId: 'v', caption: '' }] }],
  ])('offers no duplicate for an article with %s', (_, draft) => {
    mount({ articles: [saved({ draft })], open: slug })
    expect(screen.queryByRole('button', { name: 'Duplicate article' })).toBeNull()
    expect(button('Revision history')).toBeInTheDocument()
  })

  it('duplicates through the page and opens the history dialog', async () => {
    const { controls } = mount({ articles: [saved()], open: slug })
    await userEvent.click(button('Duplicate article'))
    expect(controls.duplicate).toHaveBeenCalledWith(expect.objectContaining({ slug, revision: 3 }))
    await userEvent.click(button('Revision history'))
    expect(screen.getByRole('dialog', { name: 'Revision history' })).toBeInTheDocument()
  })

  it('loads the body editor only in edit mode', async () => {
    mount({ articles: [saved()], open: slug })
    expect(button('Publishing')).toHaveAttribute('title', 'Back to Publishing')
    expect(screen.queryByRole('textbox', { name: 'Article body' })).toBeNull()
    await userEvent.click(button('Edit article'))
    expect(document.querySelector('.publishing-article-layout')).toHaveAttribute('data-editing', 'true')
    expect(await body()).toHaveTextContent('Body')
    expect(screen.getByRole('complementary', { name: 'Article settings' })).toBeInTheDocument()
    expect(button('Editing')).toHaveAttribute('title', 'Exit editing')
  })
})

describe('a new article', () => {
  it('starts in edit mode, untitled, with only "No category" and the workspace destinations', async () => {
    mount({ workspace: 'zelvo', includeGroup: true })
    await body()
    expect(screen.getByRole('heading', { level: 1 })).toHaveTextContent('Untitled article')
    expect(
      within(field('Category'))
        .getAllByRole('option')
        .map((option) => option.textContent),
    ).toEqual(['No category'])
    expect(screen.getByRole('checkbox', { name: 'ZELVO' })).toBeChecked()
    expect(screen.getByRole('checkbox', { name: 'Qel' })).toBeChecked()
    expect(button('Click to upload banner')).toBeInTheDocument()
    expect(status()).not.toHaveTextContent('Unsaved changes')
  })

  it('refuses a blank title without reserving or sending anything', async () => {
    const { fake } = mount()
    await body()
    await userEvent.type(field('Title'), '   ')
    await saveAndWait()
    expect(alerts()).toEqual(['Enter an article title in Article settings.'])
    expect(fake.calls).toEqual([])
  })

  it('follows the title with its slug until the first save fixes it', async () => {
    const { fake } = mount()
    await body()
    await userEvent.type(field('Title'), 'First title')
    await userEvent.type(field('Author'), 'Ana')
    await saveAndWait('Save as draft')
    const first = commands(fake)[0]
    expect(first.path).toMatch(/^\/staff\/articles\/first-title-[0-9a-f]{12}$/)
    expect(lastCommand(fake).expectedRevision).toBe(0)
    expect(status()).toHaveTextContent('Draft saved · revision 1')
    // Still editing after "Save as draft"; the saved slug stays though the title changes.
    await userEvent.clear(field('Title'))
    await userEvent.type(field('Title'), 'Another title')
    await saveAndWait('Save')
    expect(commands(fake)[1].path).toBe(first.path)
    expect(lastCommand(fake).expectedRevision).toBe(1)
    expect(document.querySelector('.publishing-article-layout')).toHaveAttribute('data-editing', 'false')
  })

  it('reserves the slug when the banner upload opens', async () => {
    const { fake } = mount()
    await body()
    await userEvent.type(field('Title'), 'Before')
    await userEvent.click(button('Click to upload banner'))
    const dialog = screen.getByRole('dialog', { name: 'Upload banner' })
    await userEvent.click(within(dialog).getByRole('button', { name: 'Cancel' }))
    await userEvent.type(field('Title'), ' and after')
    await saveAndWait()
    expect(commands(fake)[0].path).toMatch(/^\/staff\/articles\/before-[0-9a-f]{12}$/)
  })

  it('turns Back after "Save as draft" into discarding further changes', async () => {
    const { controls } = mount()
    await body()
    await userEvent.type(field('Title'), 'Kept')
    await saveAndWait('Save as draft')
    await userEvent.type(field('Title'), ' and dropped')
    vi.mocked(window.confirm).mockReturnValueOnce(true)
    await userEvent.click(button('Editing'))
    expect(window.confirm).toHaveBeenCalledWith('Discard unsaved article changes?')
    expect(controls.close).not.toHaveBeenCalled()
    expect(screen.getByRole('heading', { level: 1 })).toHaveTextContent('Kept')
    expect(document.querySelector('.publishing-article-layout')).toHaveAttribute('data-editing', 'false')
  })

  it('closes through the page on Back before its first save', async () => {
    const { controls } = mount()
    await body()
    await userEvent.type(field('Title'), 'Unsaved')
    await userEvent.click(button('Editing'))
    // The page's close goes through the desk's guard, which asks; the editor asks nothing itself.
    expect(controls.close).toHaveBeenCalledTimes(1)
    expect(window.confirm).not.toHaveBeenCalled()
  })
})

describe('saving a saved article', () => {
  async function editSaved(options: MountOptions = {}) {
    const mounted = mount({ articles: [saved()], open: slug, ...options })
    await userEvent.click(button('Edit article'))
    await body()
    return mounted
  }

  it('sends the normalised draft with the revision and leaves edit mode', async () => {
    const { fake } = await editSaved()
    await userEvent.click(button('SEO'))
    await userEvent.type(field('SEO title'), '  Search title  ')
    await userEvent.type(field('Tags'), ' a, ,b ')
    await saveAndWait()
    expect(lastCommand(fake)).toMatchObject({
      expectedRevision: 3,
      command: { action: 'save', article: { title: 'Spring news', seoTitle: 'Search title', tags: ['a', 'b'] } },
    })
    expect(lastCommand(fake).requestId).toMatch(/^[0-9a-f-]{36}$/)
    expect(status()).toHaveTextContent('Draft saved · revision 4')
    expect(document.querySelector('.publishing-article-layout')).toHaveAttribute('data-editing', 'false')
    expect(status()).not.toHaveTextContent('Unsaved changes')
  })

  it('is clean again when a change is typed and removed', async () => {
    await editSaved()
    await userEvent.type(field('Summary'), '!')
    expect(status()).toHaveTextContent('Unsaved changes')
    await userEvent.type(field('Summary'), '{Backspace}')
    expect(status()).not.toHaveTextContent('Unsaved changes')
    await userEvent.click(button('SEO'))
    await userEvent.type(field('Tags'), 'x{Backspace}')
    await userEvent.type(field('SEO title'), 'x{Backspace}')
    expect(status()).not.toHaveTextContent('Unsaved changes')
  })

  it('reuses the request id while the same save is retried, and draws a new one after an edit', async () => {
    const { fake } = await editSaved()
    fake.failOnce((call) => call.body !== undefined, 'network')
    await userEvent.type(field('Summary'), '!')
    await saveAndWait()
    expect(alerts()).toEqual(['The connection did not complete. Check the service and try again.'])
    const failed = lastCommand(fake).requestId
    fake.failOnce((call) => call.body !== undefined, 'network')
    await saveAndWait()
    expect(lastCommand(fake).requestId).toBe(failed)
    await userEvent.type(field('Summary'), '?')
    await saveAndWait()
    expect(lastCommand(fake).requestId).not.toBe(failed)
    expect(status()).toHaveTextContent('Draft saved · revision 4')
  })

  it('enters the conflict state when the revision was overtaken', async () => {
    const { fake, controls } = await editSaved()
    fake.store.articles.get(slug)!.revision = 5
    await userEvent.type(field('Summary'), '!')
    await saveAndWait()
    expect(alerts()).toEqual(['This article changed. Reload its current revision before saving.'])
    expect(field('Title')).toBeDisabled()
    // The save buttons stay focusable but take no press.
    for (const name of ['Save', 'Save options']) {
      expect(button(name)).toHaveAttribute('aria-disabled', 'true')
      await userEvent.click(button(name))
    }
    expect(screen.queryByRole('menu')).toBeNull()
    expect(screen.getByRole('group', { name: 'Article formatting' })).toBeDisabled()
    expect((await body()).getAttribute('contenteditable')).toBe('false')
    fireEvent.keyDown(window, { key: 's', ctrlKey: true })
    expect(commands(fake)).toHaveLength(1)
    await userEvent.click(button('Reload latest revision'))
    expect(controls.reload).toHaveBeenCalledTimes(1)
  })

  it.each([
    ['Save', () => userEvent.click(button('Save'))],
    ['Ctrl+S in the Title field', () => userEvent.type(field('Title'), '{Control>}s{/Control}')],
  ])('gives the focus to "Reload latest revision" when a conflict disables the editor under %s', async (_, run) => {
    const { fake } = await editSaved()
    fake.store.articles.get(slug)!.revision = 5
    await userEvent.type(field('Summary'), '!')
    await run()
    await waitFor(() => expect(field('Title')).toBeDisabled())
    expect(button('Reload latest revision')).toHaveFocus()
  })

  it('sends the edited body', async () => {
    const { fake } = await editSaved()
    const editor = editorOf(await body())
    act(() => {
      editor.commands.setTextSelection(5)
    })
    typeText(editor, ' text')
    await saveAndWait()
    expect(lastCommand(fake).command.article?.body).toEqual([{ type: 'paragraph', text: 'Body text' }])
  })

  it('asks before Back drops changes, and keeps them when declined', async () => {
    await editSaved()
    await userEvent.type(field('Title'), ' edited')
    vi.mocked(window.confirm).mockReturnValueOnce(false)
    await userEvent.click(button('Editing'))
    expect(field('Title')).toHaveValue('Spring news edited')
    vi.mocked(window.confirm).mockReturnValueOnce(true)
    await userEvent.click(button('Editing'))
    expect(screen.getByRole('heading', { level: 1 })).toHaveTextContent(/^Spring news$/)
    expect(document.querySelector('.publishing-article-layout')).toHaveAttribute('data-editing', 'false')
  })

  it('offers the saved category again after clearing it', async () => {
    await editSaved()
    await userEvent.selectOptions(field('Category'), 'No category')
    expect(status()).toHaveTextContent('Unsaved changes')
    await userEvent.selectOptions(field('Category'), 'News')
    expect(field('Category')).toHaveValue('News')
    expect(status()).not.toHaveTextContent('Unsaved changes')
  })

  it('ticks destinations in order and unticks them', async () => {
    const { fake } = await editSaved()
    await userEvent.click(screen.getByRole('checkbox', { name: 'ZELVO' }))
    await userEvent.click(screen.getByRole('checkbox', { name: 'Qel' }))
    await userEvent.click(screen.getByRole('checkbox', { name: 'Qel' }))
    await saveAndWait()
    expect(lastCommand(fake).command.article?.products).toEqual(['zelvo', 'qel'])
  })
})

describe('the workflow in view mode', () => {
  it('publishes, unpublishes and archives for a publisher, each after its question', async () => {
    const { fake } = mount({ articles: [saved()], open: slug })
    await userEvent.click(button('Publish article'))
    expect(window.confirm).toHaveBeenLastCalledWith('Publish this revision to the public websites?')
    await waitFor(() => expect(status()).toHaveTextContent('Article published · revision 4'))
    expect(status().firstElementChild).toHaveTextContent('Published')
    expect(lastCommand(fake)).toMatchObject({ expectedRevision: 3, command: { action: 'publish' } })

    await userEvent.click(button('Unpublish'))
    await waitFor(() => expect(status()).toHaveTextContent('Article unpublished · revision 5'))
    expect(button('Publish article')).toBeInTheDocument()

    await userEvent.click(button('Archive'))
    expect(window.confirm).toHaveBeenLastCalledWith('Archive this article and remove any live publication?')
    await waitFor(() => expect(status()).toHaveTextContent('Article archived · revision 6'))
    expect(status().firstElementChild).toHaveTextContent('Archived')
    expect(screen.queryByRole('button', { name: 'Archive' })).toBeNull()
    expect(screen.queryByRole('button', { name: 'Edit article' })).toBeNull()
  })

  it('sends nothing when the question is declined', async () => {
    const { fake } = mount({ articles: [saved()], open: slug })
    vi.mocked(window.confirm).mockReturnValueOnce(false)
    await userEvent.click(button('Archive'))
    expect(commands(fake)).toEqual([])
  })
})

describe('the guard', () => {
  it('allows a clean editor, asks for a dirty one and is removed on unmount', async () => {
    const { slot, controls, view } = mount({ articles: [saved()], open: slug })
    expect(slot.guard?.()).toBe(true)
    expect(window.confirm).not.toHaveBeenCalled()
    await userEvent.click(button('Edit article'))
    await userEvent.type(field('Title'), '!')
    vi.mocked(window.confirm).mockReturnValueOnce(false)
    expect(slot.guard?.()).toBe(false)
    expect(window.confirm).toHaveBeenCalledWith('Discard unsaved article changes?')
    vi.mocked(window.confirm).mockReturnValueOnce(true)
    expect(slot.guard?.()).toBe(true)
    view.unmount()
    expect(controls.setGuard).toHaveBeenLastCalledWith()
    expect(slot.guard).toBeUndefined()
  })

  it('refuses at once, without a question, from the click that starts a command', async () => {
    const { fake, slot } = mount({ articles: [saved()], open: slug })
    await userEvent.click(button('Edit article'))
    await body()
    const hold = fake.hold((call) => call.body !== undefined)
    let answer: boolean | undefined
    act(() => {
      fireEvent.click(button('Save'))
      // Same moment: nothing has rendered the busy state yet.
      answer = slot.guard?.()
    })
    expect(answer).toBe(false)
    expect(slot.guard?.()).toBe(false)
    expect(window.confirm).not.toHaveBeenCalled()
    // Busy, it keeps the focus: unavailable, not disabled.
    expect(screen.getByRole('button', { name: 'Saving…' })).toHaveAttribute('aria-disabled', 'true')
    expect(screen.getByRole('button', { name: 'Saving…' })).toBeEnabled()
    fireEvent.click(screen.getByRole('button', { name: 'Saving…' }))
    expect(hold.caught).toHaveLength(1)
    await act(async () => hold.release())
    await waitFor(() => expect(slot.guard?.()).toBe(true))
  })

  it.each([
    ['while dirty', true],
    ['while clean', false],
  ])('makes the web view ask on unload %s', async (_, dirty) => {
    mount({ articles: [saved()], open: slug })
    await userEvent.click(button('Edit article'))
    if (dirty) await userEvent.type(field('Title'), '!')
    const event = new Event('beforeunload', { cancelable: true })
    window.dispatchEvent(event)
    expect(event.defaultPrevented).toBe(dirty)
  })
})

describe('Ctrl+S and Cmd+S', () => {
  it.each([
    ['Ctrl+S', { key: 's', ctrlKey: true }],
    ['Cmd+S', { key: 's', metaKey: true }],
    ['Ctrl+Shift+S', { key: 'S', ctrlKey: true, shiftKey: true }],
  ])('%s saves and leaves edit mode', async (_, keys) => {
    const { fake } = mount({ articles: [saved()], open: slug })
    await userEvent.click(button('Edit article'))
    await body()
    const event = new KeyboardEvent('keydown', { ...keys, bubbles: true, cancelable: true })
    act(() => {
      window.dispatchEvent(event)
    })
    expect(event.defaultPrevented).toBe(true)
    await waitFor(() =>
      expect(document.querySelector('.publishing-article-layout')).toHaveAttribute('data-editing', 'false'),
    )
    expect(commands(fake)).toHaveLength(1)
  })

  it.each([
    ['in view mode', async () => {}],
    ['on auto-repeat', async () => {}, { repeat: true }],
    ['while the banner upload is open', async () => userEvent.click(button('Click to upload banner'))],
    [
      'while any dialog is open',
      async () => {
        const other = document.createElement('dialog')
        document.body.append(other)
        other.show()
      },
    ],
  ] as [string, () => Promise<unknown>, KeyboardEventInit?][])(
    'is left alone %s',
    async (name, prepare, extra = {}) => {
      const { fake } = mount(name === 'in view mode' ? { articles: [saved()], open: slug } : {})
      if (name !== 'in view mode') {
        await body()
        await userEvent.type(field('Title'), 'A title')
      }
      await prepare()
      const event = new KeyboardEvent('keydown', { key: 's', ctrlKey: true, bubbles: true, cancelable: true, ...extra })
      act(() => {
        window.dispatchEvent(event)
      })
      expect(event.defaultPrevented).toBe(false)
      expect(commands(fake)).toEqual([])
      document.querySelectorAll('dialog').forEach((dialog) => dialog.remove())
    },
  )
})

describe('the save menu', () => {
  it('opens on the second button with focus on "Save as draft" and closes on Escape without the key going further', async () => {
    mount()
    await body()
    const windowKeys = vi.fn()
    window.addEventListener('keydown', windowKeys)
    await userEvent.click(button('Save options'))
    expect(button('Save options')).toHaveAttribute('aria-expanded', 'true')
    expect(button('Save options')).toHaveAttribute('aria-controls', 'publishing-save-options')
    expect(screen.getByRole('menuitem', { name: 'Save as draft' })).toHaveFocus()
    await userEvent.keyboard('{Escape}')
    expect(screen.queryByRole('menu')).toBeNull()
    expect(button('Save options')).toHaveFocus()
    expect(windowKeys).not.toHaveBeenCalled()
    window.removeEventListener('keydown', windowKeys)
  })

  it('closes when focus leaves it', async () => {
    mount()
    await body()
    await userEvent.click(button('Save options'))
    await userEvent.click(field('Summary'))
    expect(screen.queryByRole('menu')).toBeNull()
    expect(field('Summary')).toHaveFocus()
  })
})

describe('the inspector', () => {
  it('focuses the SEO title when the panel opens, and the title action returns to Title', async () => {
    mount()
    await body()
    await userEvent.click(button('SEO'))
    expect(button('SEO')).toHaveAttribute('aria-expanded', 'true')
    expect(field('SEO title')).toHaveFocus()
    expect(field('SEO title')).toHaveAttribute('placeholder', 'Use article title')
    await userEvent.click(button('Article settings'))
    expect(screen.queryByRole('complementary', { name: 'SEO settings' })).toBeNull()
    expect(field('Title')).toHaveFocus()
    await userEvent.click(button('SEO'))
    await userEvent.click(button('Edit article title'))
    expect(field('Title')).toHaveFocus()
  })

  it('sets, edits and removes the banner', async () => {
    const { fake } = mount()
    await body()
    await userEvent.type(field('Title'), 'With banner')
    await userEvent.click(button('Upload banner'))
    const dialog = screen.getByRole('dialog', { name: 'Upload banner' })
    await userEvent.upload(
      within(dialog).getByLabelText(/Choose or drop an image/),
      new File(['png'], 'b.png', { type: 'image/png' }),
    )
    await userEvent.type(within(dialog).getByLabelText('Alternative text'), 'Hills')
    await userEvent.click(within(dialog).getByRole('button', { name: 'Upload image' }))
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull())
    expect(await screen.findByRole('img', { name: 'Hills' })).toHaveClass('publishing-banner-image')
    expect(screen.queryByRole('button', { name: 'Click to upload banner' })).toBeNull()
    expect(button('Replace banner')).toBeInTheDocument()
    const [upload] = fake.callsTo(/\/media$/)
    expect(upload.path).toMatch(/^\/staff\/articles\/with-banner-[0-9a-f]{12}\/media$/)
    await userEvent.click(button('Remove banner'))
    expect(screen.queryByRole('img', { name: 'Hills' })).toBeNull()
    expect(button('Upload banner')).toBeInTheDocument()
  })
})

describe('a copy and a seed', () => {
  it('starts a copy in edit mode with the whole draft, its category on offer, clean and with a slug of its own', async () => {
    const { fake } = mount({ articles: [saved({ draft: { tags: ['x'], seoTitle: 'Seo' } })], copy: slug })
    await body()
    expect(field('Title')).toHaveValue('Spring news')
    expect(field('Category')).toHaveValue('News')
    expect(status()).not.toHaveTextContent('Unsaved changes')
    expect(screen.queryByRole('button', { name: 'Revision history' })).toBeNull()
    await saveAndWait()
    const [sent] = commands(fake)
    expect(sent.path).toMatch(/^\/staff\/articles\/spring-news-[0-9a-f]{12}$/)
    expect(lastCommand(fake)).toMatchObject({
      expectedRevision: 0,
      command: { article: { tags: ['x'], seoTitle: 'Seo' } },
    })
  })

  it('starts a seed in edit mode under its reserved slug, dated, and clean', async () => {
    const seed: ArticleSeed = {
      slug: 'story-title-abcdef012345',
      publishedAt: '2026-02-01T09:00:00Z',
      draft: {
        title: 'Story title',
        summary: 'S',
        author: 'Ana',
        category: 'Field notes',
        products: ['zelvo'],
        tags: [],
        body: [{ type: 'paragraph', text: 'From the site' }],
      },
    }
    const { fake } = mount({ seed, workspace: 'zelvo' })
    expect(await body()).toHaveTextContent('From the site')
    expect(document.querySelector('.publishing-banner-byline')).toHaveTextContent('Ana · Feb 1, 2026')
    expect(status()).not.toHaveTextContent('Unsaved changes')
    await userEvent.clear(field('Title'))
    await userEvent.type(field('Title'), 'Renamed')
    await saveAndWait()
    expect(commands(fake)[0].path).toBe('/staff/articles/story-title-abcdef012345')
  })
})
