import { act, fireEvent, screen, waitFor, within } from '@testing-library/react'
import { beforeEach, describe, expect, it, vi } from 'vitest'
import { article, createFakeService, type FakeService } from '../../test/fake-service'
import { mountPublishing } from '../../test/publishing/mountPublishing'
import { readStoryList } from './stories/reader'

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
    const alert = await screen.findByRole('alert')
    expect(alert).toHaveTextContent('This record could not be found.')
    expect(alert.closest('.publishing-editor-content')).not.toBeNull()
    fireEvent.click(screen.getByRole('button', { name: 'Retry' }))
    await waitFor(() => expect(fake.callsTo('/staff/articles/second')).toHaveLength(2))
    await waitFor(() => expect(screen.queryByRole('alert')).toBeNull())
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
    expect(await screen.findByRole('alert')).toHaveTextContent(
      'This article changed. Reload its current revision before saving.',
    )

    vi.mocked(window.confirm).mockReturnValue(false)
    fireEvent.click(screen.getByRole('button', { name: 'Reload latest revision' }))
    expect(window.confirm).toHaveBeenLastCalledWith('Discard unsaved article changes?')
    expect(fake.callsTo('/staff/articles/second').filter((call) => call.body === undefined)).toHaveLength(1)

    vi.mocked(window.confirm).mockReturnValue(true)
    fireEvent.click(screen.getByRole('button', { name: 'Reload latest revision' }))
    expect(await screen.findByRole('heading', { level: 1, name: 'Second, by someone else' })).toBeInTheDocument()
    expect(fake.callsTo('/staff/articles/second').filter((call) => call.body === undefined)).toHaveLength(2)
    expect(screen.queryByRole('alert')).toBeNull()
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
    expect(page.current()).toEqual({ type: 'editor', value: '' })
    const title = await screen.findByRole('textbox', { name: 'Title' })
    expect(title).toHaveValue('Fresh piece')
    expect(screen.queryByRole('button', { name: 'Revision history' })).toBeNull()
    // The copy is an article of its own once saved.
    fireEvent.click(screen.getByRole('button', { name: 'Save' }))
    await screen.findByRole('button', { name: 'Duplicate article' })
    expect(fake.store.articles.size).toBe(2)
  })
})
