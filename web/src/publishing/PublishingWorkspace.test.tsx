import { act, fireEvent, screen, waitFor, within } from '@testing-library/react'
import { beforeEach, describe, expect, it, vi } from 'vitest'
import { article, createFakeService, type FakeService } from '../../test/fake-service'
import { mountPublishing } from '../../test/publishing/mountPublishing'
import { readStoryList } from './stories/reader'

/** What the shown alert regions say: each status line keeps its regions in the page, empty while it has nothing to say. */
const alerts = () =>
  screen
    .queryAllByRole('alert')
    .map((region) => region.textContent)
    .filter((text) => text !== '')

vi.mock('./stories/reader', async (original) => ({
  ...(await original<typeof import('./stories/reader')>()),
  readStoryList: vi.fn(),
  readStory: vi.fn(() => new Promise(() => {})),
}))

beforeEach(() => {
  vi.mocked(readStoryList).mockReset().mockResolvedValue([])
})

const listPaths = (fake: FakeService) =>
  fake.calls.filter((call) => call.path.startsWith('/staff/articles?')).map((call) => call.path)
const reads = (fake: FakeService, slug: string) =>
  fake.callsTo(`/staff/articles/${slug}`).filter((call) => call.body === undefined)
/** The commands the service received: path, expected revision and action. */
const commands = (fake: FakeService) =>
  fake.calls
    .filter((call) => call.body !== undefined)
    .map((call) => {
      const body = call.body as { expectedRevision: number; command: { action: string } }
      return [call.path, body.expectedRevision, body.command.action]
    })

function serviceWithArticles() {
  return createFakeService({
    articles: [
      article({ slug: 'first one', draft: { title: 'First' } }),
      article({ slug: 'second', draft: { title: 'Second' } }),
    ],
  })
}

describe('PublishingWorkspace: the guard', () => {
  it('registers one guard on mount that allows while no editor is open, and clears it on unmount', async () => {
    const fake = serviceWithArticles()
    const page = mountPublishing(fake)
    expect(page.registerGuard).toHaveBeenCalledTimes(1)
    expect(page.allowLeave()).toBe(true)
    page.unmount()
    expect(page.registerGuard).toHaveBeenLastCalledWith()
    expect(page.slot.guard).toBeUndefined()
  })
})

describe('PublishingWorkspace: the editor view', () => {
  it('hides the catalog while a view is open and keeps its search and filter pane', async () => {
    const fake = serviceWithArticles()
    const page = mountPublishing(fake)
    await screen.findByRole('button', { name: 'First' })
    const box = screen.getByRole('searchbox', { name: 'Search articles' })
    fireEvent.change(box, { target: { value: 'fir' } })
    fireEvent.click(screen.getByRole('button', { name: 'Filters' }))
    const section = box.closest('section')!
    page.visit({ type: 'story', value: 'a-story', products: ['zelvo'] })
    expect(section).toHaveAttribute('hidden')
    page.visit(undefined)
    expect(section).not.toHaveAttribute('hidden')
    expect(screen.getByRole('searchbox', { name: 'Search articles' })).toHaveValue('fir')
    expect(screen.getByRole('combobox', { name: 'Status' })).toHaveFocus()
  })

  it('reads the article of the view with its slug encoded, showing the loading header meanwhile', async () => {
    const fake = serviceWithArticles()
    const hold = fake.hold('/staff/articles/first%20one')
    const page = mountPublishing(fake, { view: { type: 'editor', value: 'first one' } })
    const view = document.querySelector('.publishing-editor-view') as HTMLElement
    expect(within(view).getByRole('heading', { level: 1, name: 'Publishing' })).toBeInTheDocument()
    expect(within(view).getByRole('status')).toHaveTextContent('Loading article editor…')
    const held = await hold.nextCall()
    expect(held.call.signal).toBeInstanceOf(AbortSignal)
    fireEvent.click(within(view).getByRole('button', { name: 'Back to Publishing' }))
    expect(page.navigate).toHaveBeenLastCalledWith()
    expect(held.call.signal?.aborted).toBe(true)
  })

  it('shows a failed read with Retry under the header, and Retry reads again', async () => {
    const fake = serviceWithArticles()
    fake.failOnce('/staff/articles/second', { status: 404 })
    mountPublishing(fake, { view: { type: 'editor', value: 'second' } })
    const alert = await screen.findByText('This record could not be found.')
    expect(alert).toHaveAttribute('role', 'alert')
    expect(alert.closest('.publishing-editor-content')).not.toBeNull()
    fireEvent.click(screen.getByRole('button', { name: 'Retry' }))
    await waitFor(() => expect(fake.callsTo('/staff/articles/second')).toHaveLength(2))
    await waitFor(() => expect(alerts()).toEqual([]))
  })

  it('makes no read for a new article', async () => {
    const fake = serviceWithArticles()
    mountPublishing(fake, { view: { type: 'editor', value: '' } })
    await waitFor(() => expect(listPaths(fake)).toHaveLength(1))
    expect(fake.calls.filter((call) => /^\/staff\/articles\/[^?]/.test(call.path) && call.method === 'json')).toEqual(
      [],
    )
    expect(screen.queryByText('Loading article editor…')).toBeNull()
  })

  it('re-reads the current page when an editor view closes, keeping the old rows until the answer', async () => {
    const fake = serviceWithArticles()
    const page = mountPublishing(fake)
    await screen.findByRole('button', { name: 'First' })
    page.visit({ type: 'editor', value: 'second' })
    const hold = fake.hold('/staff/articles')
    page.visit(undefined)
    await hold.nextCall()
    expect(listPaths(fake)).toEqual(['/staff/articles?', '/staff/articles?'])
    expect(screen.getByRole('button', { name: 'First' })).toBeVisible()
    expect(screen.queryByText('Loading articles…')).toBeNull()
    await act(async () =>
      hold.answer({
        articles: [{ slug: 'third', title: 'Third', category: '', author: '', status: 'draft', revision: 1 }],
      }),
    )
    expect(await screen.findByRole('button', { name: 'Third' })).toBeInTheDocument()
    expect(screen.queryByRole('button', { name: 'First' })).toBeNull()
  })

  it('re-reads nothing when a story view closes', async () => {
    const fake = serviceWithArticles()
    const page = mountPublishing(fake)
    await screen.findByRole('button', { name: 'First' })
    page.visit({ type: 'story', value: 'a-story', products: [] })
    expect(screen.getByText('Loading story…')).toBeInTheDocument()
    page.visit(undefined)
    expect(screen.queryByText('Loading story…')).toBeNull()
    await act(async () => {})
    expect(listPaths(fake)).toHaveLength(1)
    expect(readStoryList).toHaveBeenCalledTimes(1)
  })
})

describe('PublishingWorkspace with the article editor', () => {
  async function openSaved(fake: FakeService) {
    const page = mountPublishing(fake, { view: { type: 'editor', value: 'second' } })
    fireEvent.click(await screen.findByRole('button', { name: 'Edit article' }))
    return page
  }

  it('asks the open editor before the desk leaves it', async () => {
    const fake = serviceWithArticles()
    const page = await openSaved(fake)
    expect(page.allowLeave()).toBe(true)
    fireEvent.change(screen.getByRole('textbox', { name: 'Title' }), { target: { value: 'Second, changed' } })
    vi.mocked(window.confirm).mockReturnValue(false)
    expect(page.allowLeave()).toBe(false)
    expect(window.confirm).toHaveBeenLastCalledWith('Discard unsaved article changes?')
    vi.mocked(window.confirm).mockReturnValue(true)
    page.visit(undefined)
    expect(page.current()).toBeUndefined()
    // The editor is gone; the page allows again without asking.
    vi.mocked(window.confirm).mockClear()
    expect(page.allowLeave()).toBe(true)
    expect(window.confirm).not.toHaveBeenCalled()
  })

  it('after a revision conflict, Reload latest revision asks, reads the article again and opens a fresh editor', async () => {
    const fake = serviceWithArticles()
    await openSaved(fake)
    // Someone else saved meanwhile.
    const stored = fake.store.articles.get('second')!
    fake.store.articles.set('second', {
      ...stored,
      revision: 2,
      draft: { ...stored.draft, title: 'Second, by someone else' },
    })
    fireEvent.change(screen.getByRole('textbox', { name: 'Title' }), { target: { value: 'Second, mine' } })
    fireEvent.click(screen.getByRole('button', { name: 'Save' }))
    await waitFor(() => expect(alerts()).toEqual(['This article changed. Reload its current revision before saving.']))

    vi.mocked(window.confirm).mockReturnValue(false)
    fireEvent.click(screen.getByRole('button', { name: 'Reload latest revision' }))
    expect(window.confirm).toHaveBeenLastCalledWith('Discard unsaved article changes?')
    expect(fake.callsTo('/staff/articles/second').filter((call) => call.body === undefined)).toHaveLength(1)

    vi.mocked(window.confirm).mockReturnValue(true)
    fireEvent.click(screen.getByRole('button', { name: 'Reload latest revision' }))
    expect(await screen.findByRole('heading', { level: 1, name: 'Second, by someone else' })).toBeInTheDocument()
    expect(fake.callsTo('/staff/articles/second').filter((call) => call.body === undefined)).toHaveLength(2)
    expect(alerts()).toEqual([])
    expect(screen.getByRole('button', { name: 'Edit article' })).toBeEnabled()
  })

  it('duplicates a saved article into a new editor that starts from its draft', async () => {
    const fake = serviceWithArticles()
    const page = mountPublishing(fake, { view: { type: 'editor', value: 'second' } })
    fireEvent.click(await screen.findByRole('button', { name: 'Duplicate article' }))
    expect(page.current()).toEqual({ type: 'editor', value: '' })
    expect(await screen.findByRole('textbox', { name: 'Title' })).toHaveValue('Second')
    // A new article is not read from the service.
    expect(fake.calls.filter((call) => call.path === '/staff/articles/')).toEqual([])
    // Leaving the copy and opening a new article starts from an empty draft.
    page.visit(undefined)
    fireEvent.click(screen.getAllByRole('button', { name: 'New article' })[0])
    expect(await screen.findByRole('textbox', { name: 'Title' })).toHaveValue('')
  })

  it("duplicating from a new article's editor after its first save starts the copy in a new editor", async () => {
    const fake = createFakeService()
    const page = mountPublishing(fake, { view: { type: 'editor', value: '' } })
    fireEvent.change(await screen.findByRole('textbox', { name: 'Title' }), { target: { value: 'Fresh piece' } })
    fireEvent.click(screen.getByRole('button', { name: 'Save' }))
    fireEvent.click(await screen.findByRole('button', { name: 'Duplicate article' }))
    // The same road as from any saved article: a guarded visit from the saved article's editor.
    const [slug] = fake.store.articles.keys()
    expect(page.navigate.mock.calls).toEqual([[{ type: 'editor', value: '' }]])
    expect(page.current()).toEqual({ type: 'editor', value: '' })
    const title = await screen.findByRole('textbox', { name: 'Title' })
    expect(title).toHaveValue('Fresh piece')
    expect(screen.queryByRole('button', { name: 'Revision history' })).toBeNull()
    // The copy is an article of its own once saved, and its editor's view is named after it.
    fireEvent.click(screen.getByRole('button', { name: 'Save' }))
    await screen.findByRole('button', { name: 'Duplicate article' })
    expect(fake.store.articles.size).toBe(2)
    const copySlug = [...fake.store.articles.keys()].find((key) => key !== slug)!
    expect(commands(fake)).toEqual([
      [`/staff/articles/${slug}`, 0, 'save'],
      [`/staff/articles/${copySlug}`, 0, 'save'],
    ])
    expect(page.current()).toEqual({ type: 'editor', value: copySlug })
    // Back to the first article, as Previous view leads: it is read, not left as the copy.
    page.visit({ type: 'editor', value: slug })
    expect(await screen.findByRole('heading', { level: 1, name: 'Fresh piece' })).toBeInTheDocument()
    expect(reads(fake, slug)).toHaveLength(1)
    expect(screen.getByRole('button', { name: 'Revision history' })).toBeInTheDocument()
  })
})

describe('PublishingWorkspace: a new article after its first save', () => {
  /** A new article typed and saved with "Save as draft", so the editor stays in edit mode. */
  async function savedNew(fake: FakeService = createFakeService()) {
    const page = mountPublishing(fake, { view: { type: 'editor', value: '' } })
    const title = await screen.findByRole('textbox', { name: 'Title' })
    fireEvent.change(title, { target: { value: 'Fresh piece' } })
    fireEvent.click(screen.getByRole('button', { name: 'Save options' }))
    fireEvent.click(screen.getByRole('menuitem', { name: 'Save as draft' }))
    expect(await screen.findByText('Draft saved · revision 1')).toBeInTheDocument()
    const [slug] = fake.store.articles.keys()
    return { fake, page, title, slug }
  }

  it('names the view after the saved article, with the same editor going on and nothing read', async () => {
    const { fake, page, title, slug } = await savedNew()
    expect(slug).toMatch(/^fresh-piece-/)
    expect(page.current()).toEqual({ type: 'editor', value: slug })
    // In place of the new-article view, not a move: the guard is not asked.
    expect(page.replace.mock.calls).toEqual([[{ type: 'editor', value: slug }]])
    expect(page.navigate).not.toHaveBeenCalled()
    expect(commands(fake)).toEqual([[`/staff/articles/${slug}`, 0, 'save']])
    expect(reads(fake, slug)).toEqual([])
    // The editor was not mounted again: the same field, still in edit mode, the focus where it was.
    expect(screen.getByRole('textbox', { name: 'Title' })).toBe(title)
    expect(title).toHaveValue('Fresh piece')
    expect(screen.getByRole('button', { name: 'Save options' })).toHaveFocus()
    expect(screen.queryByText('Loading article editor…')).toBeNull()
    // Its next save goes on from the answer's revision.
    fireEvent.change(title, { target: { value: 'Fresh piece, again' } })
    fireEvent.click(screen.getByRole('button', { name: 'Save' }))
    expect(await screen.findByText('Draft saved · revision 2')).toBeInTheDocument()
    expect(commands(fake)).toEqual([
      [`/staff/articles/${slug}`, 0, 'save'],
      [`/staff/articles/${slug}`, 1, 'save'],
    ])
    expect(page.replace).toHaveBeenCalledTimes(1)
  })

  it('after a revision conflict, Reload latest revision reads the saved article by its slug', async () => {
    const { fake, slug } = await savedNew()
    const stored = fake.store.articles.get(slug)!
    fake.store.articles.set(slug, { ...stored, revision: 2, draft: { ...stored.draft, title: 'Fresh piece, by Ana' } })
    fireEvent.change(screen.getByRole('textbox', { name: 'Title' }), { target: { value: 'Fresh piece, mine' } })
    fireEvent.click(screen.getByRole('button', { name: 'Save' }))
    await waitFor(() => expect(alerts()).toEqual(['This article changed. Reload its current revision before saving.']))
    vi.mocked(window.confirm).mockReturnValue(true)
    fireEvent.click(screen.getByRole('button', { name: 'Reload latest revision' }))
    expect(window.confirm).toHaveBeenLastCalledWith('Discard unsaved article changes?')
    expect(await screen.findByRole('heading', { level: 1, name: 'Fresh piece, by Ana' })).toBeInTheDocument()
    expect(reads(fake, slug)).toHaveLength(1)
    expect(commands(fake)).toEqual([
      [`/staff/articles/${slug}`, 0, 'save'],
      [`/staff/articles/${slug}`, 1, 'save'],
    ])
    expect(alerts()).toEqual([])
    expect(screen.getByRole('button', { name: 'Edit article' })).toBeEnabled()
  })

  it.each([
    ['without unsaved work, asks nothing', undefined],
    ['with unsaved work, asks first', 'Fresh piece, unsent'],
  ])('a new article from there %s, and stepping back reads the saved one', async (_name, typed) => {
    const { fake, page, slug } = await savedNew()
    if (typed !== undefined) {
      fireEvent.change(screen.getByRole('textbox', { name: 'Title' }), { target: { value: typed } })
      vi.mocked(window.confirm).mockReturnValue(false)
      page.visit({ type: 'editor', value: '' })
      expect(window.confirm).toHaveBeenLastCalledWith('Discard unsaved article changes?')
      expect(page.current()).toEqual({ type: 'editor', value: slug })
      expect(screen.getByRole('textbox', { name: 'Title' })).toHaveValue(typed)
      vi.mocked(window.confirm).mockReturnValue(true)
    }
    vi.mocked(window.confirm).mockClear()
    page.visit({ type: 'editor', value: '' })
    expect(window.confirm).toHaveBeenCalledTimes(typed === undefined ? 0 : 1)
    expect(page.current()).toEqual({ type: 'editor', value: '' })
    expect(screen.getByRole('textbox', { name: 'Title' })).toHaveValue('')
    expect(screen.getByRole('heading', { level: 1, name: 'Untitled article' })).toBeInTheDocument()
    expect(reads(fake, slug)).toEqual([])

    // Back to the saved article, as Previous view leads: it is read like any other.
    page.visit({ type: 'editor', value: slug })
    expect(await screen.findByRole('heading', { level: 1, name: 'Fresh piece' })).toBeInTheDocument()
    expect(reads(fake, slug)).toHaveLength(1)
    expect(commands(fake)).toHaveLength(1)
  })
})
