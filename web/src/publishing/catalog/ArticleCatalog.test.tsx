import { act, fireEvent, screen, waitFor, within } from '@testing-library/react'
import { beforeEach, describe, expect, it, vi } from 'vitest'
import { intersections, objectUrls } from '../../../test/env'
import { article, createFakeService, type FakeArticle, type FakeService } from '../../../test/fake-service'
import { mountPublishing, type MountOptions } from '../../../test/publishing/mountPublishing'
import { readStoryList, type WebsiteStory } from '../stories/reader'

vi.mock('../stories/reader', async (original) => ({
  ...(await original<typeof import('../stories/reader')>()),
  readStoryList: vi.fn(),
}))

const storyList = vi.mocked(readStoryList)

function story(slug: string, fields: Partial<WebsiteStory> = {}): WebsiteStory {
  return {
    slug,
    title: `Story ${slug}`,
    category: 'Stories',
    publishedAt: '2026-03-01T00:00:00.000Z',
    products: ['zelvo'],
    ...fields,
  }
}

const listCalls = (fake: FakeService) => fake.calls.filter((call) => call.path.startsWith('/staff/articles?'))
const listPaths = (fake: FakeService) => listCalls(fake).map((call) => call.path)

/** The title of the empty state under the grid, or null when none shows. */
const emptyTitle = () => document.querySelector('.publishing-catalog-list .ops-empty strong')?.textContent ?? null
/** What the grid's live line says: its loading label or its empty state's title. */
const gridLine = () => document.querySelector('.publishing-catalog-list footer [aria-live]')?.textContent
/** What the shown alert regions say: each status line keeps its regions in the page, empty while it has nothing to say. */
const alerts = () =>
  screen
    .queryAllByRole('alert')
    .map((region) => region.textContent)
    .filter((text) => text !== '')

function grid() {
  return screen.getByRole('table', { name: 'Articles' })
}

/** The shown rows' titles, in the grid's order. */
/** Clicks "Next articles page" once the pager takes clicks: it is disabled while a page is read. */
async function clickNextPage(): Promise<void> {
  await waitFor(() => expect(screen.getByRole('button', { name: 'Next articles page' })).toBeEnabled())
  fireEvent.click(screen.getByRole('button', { name: 'Next articles page' }))
}

function titles(): string[] {
  return within(grid())
    .getAllByRole('row')
    .slice(1)
    .map((row) => row.querySelector('td .ops-elide')?.textContent ?? '')
}

function articles(count: number, fields: (index: number) => Partial<FakeArticle> = () => ({})): FakeArticle[] {
  return Array.from({ length: count }, (_, index) =>
    article({ slug: `a-${index + 1}`, draft: { title: `Article ${index + 1}` }, ...fields(index) }),
  )
}

function mount(fake: FakeService, options: MountOptions = {}) {
  return mountPublishing(fake, options)
}

beforeEach(() => {
  storyList.mockReset().mockResolvedValue([])
})

describe('the list read', () => {
  it.each<[string, MountOptions, string]>([
    ['the group workspace sends no product', { workspace: 'group' }, '/staff/articles?'],
    ['ZELVO sends its product', { workspace: 'zelvo' }, '/staff/articles?product=zelvo'],
    ['Pendrel Works sends its product', { workspace: 'pendrel' }, '/staff/articles?product=pendrel'],
    ['the intent "draft" selects Drafts', { intent: 'draft' }, '/staff/articles?status=draft'],
    [
      'the intent "published" selects Published',
      { intent: 'published', workspace: 'zelvo' },
      '/staff/articles?product=zelvo&status=published',
    ],
    ['another intent selects all articles', { intent: 'new' }, '/staff/articles?'],
  ])('%s', async (_, options, path) => {
    const fake = createFakeService()
    mount(fake, options)
    await waitFor(() => expect(listPaths(fake)).toEqual([path]))
    expect(listCalls(fake)[0].signal).toBeInstanceOf(AbortSignal)
    expect(listCalls(fake)[0].body).toBeUndefined()
  })

  it('reads the stories once, and never in Pendrel Works', async () => {
    const fake = createFakeService()
    const { unmount } = mount(fake, { workspace: 'pendrel' })
    await waitFor(() => expect(emptyTitle()).toBe('No articles yet'))
    expect(storyList).not.toHaveBeenCalled()
    unmount()
    storyList.mockRejectedValue(new Error('blocked'))
    mount(fake, { workspace: 'group' })
    expect(await screen.findByText('Could not load stories from the ZELVO site.')).toBeInTheDocument()
    expect(storyList).toHaveBeenCalledTimes(1)
  })

  it('waits 280 ms after typing, sends the trimmed text, and searches at once on Enter', async () => {
    vi.useFakeTimers()
    const fake = createFakeService()
    mount(fake)
    await act(async () => {})
    const box = screen.getByRole('searchbox', { name: 'Search articles' })
    fireEvent.change(box, { target: { value: ' spr' } })
    await act(async () => vi.advanceTimersByTime(279))
    expect(listPaths(fake)).toEqual(['/staff/articles?'])
    expect(grid().closest('[aria-busy]')).toHaveAttribute('aria-busy', 'true')
    await act(async () => vi.advanceTimersByTime(1))
    expect(listPaths(fake)).toEqual(['/staff/articles?', '/staff/articles?q=spr'])

    fireEvent.change(box, { target: { value: ' spring news ' } })
    fireEvent.submit(box.closest('form')!)
    await act(async () => {})
    expect(listPaths(fake).at(-1)).toBe('/staff/articles?q=spring+news')
    // A search of only blanks sends no q.
    fireEvent.change(box, { target: { value: '   ' } })
    await act(async () => vi.advanceTimersByTime(280))
    expect(listPaths(fake).at(-1)).toBe('/staff/articles?')
  })

  it('shows a list failure with Retry, and Retry reads again', async () => {
    const fake = createFakeService({ articles: articles(2) })
    fake.failOnce(/^\/staff\/articles\?/, { status: 500 })
    mount(fake)
    await waitFor(() => expect(alerts()).toEqual(['The Qel service could not complete the request. Try again.']))
    expect(screen.queryByRole('table')).toBeNull()
    fireEvent.click(screen.getByRole('button', { name: 'Retry' }))
    await waitFor(() => expect(titles()).toEqual(['Article 1', 'Article 2']))
    expect(alerts()).toEqual([])
  })

  it('on a list failure shows the stories alone beside the failure line', async () => {
    storyList.mockResolvedValue([story('one')])
    const fake = createFakeService()
    fake.fail(/^\/staff\/articles\?/, 'network')
    mount(fake)
    await waitFor(() => expect(alerts()).toEqual(['The connection did not complete. Check the service and try again.']))
    await waitFor(() => expect(titles()).toEqual(['Story one']))
  })

  it('drops an answer that arrives after the filters changed', async () => {
    const fake = createFakeService({ articles: articles(1), ignoreAbort: true })
    const hold = fake.hold('/staff/articles')
    mount(fake, { intent: 'draft' })
    const first = await hold.nextCall()
    fireEvent.click(screen.getByRole('button', { name: 'Filters' }))
    fireEvent.change(screen.getByRole('combobox', { name: 'Status' }), { target: { value: '' } })
    await waitFor(() => expect(hold.waiting).toHaveLength(2))
    expect(first.call.signal?.aborted).toBe(true)
    await act(async () =>
      first.answer({
        articles: [{ slug: 'late', title: 'Late', category: '', author: '', status: 'draft', revision: 1 }],
      }),
    )
    await act(async () => hold.waiting[0].release())
    await waitFor(() => expect(titles()).toEqual(['Article 1']))
  })
})

describe('rows', () => {
  it('fills the columns and sorts newest first, an article before a story at the same time and missing dates last', async () => {
    const at = '2026-03-04T08:00:00.000Z'
    storyList.mockResolvedValue([
      story('same-time', { title: 'Story at the same time', publishedAt: at, category: '' }),
      story('undated', { publishedAt: 'soon' }),
    ])
    const fake = createFakeService()
    const hold = fake.hold('/staff/articles')
    mount(fake)
    await act(async () =>
      (await hold.nextCall()).answer({
        articles: [
          {
            slug: 'old',
            title: 'Old',
            category: 'News',
            author: 'Ana',
            status: 'published',
            publishedAt: '2026-01-02T00:00:00.000Z',
            revision: 2,
          },
          { slug: 'nodate', title: 'No date', category: '', author: '', status: 'archived', revision: 1 },
          { slug: 'same', title: 'Same time', category: '', author: 'Bo', status: 'draft', updatedAt: at, revision: 3 },
          {
            slug: 'odd',
            title: '<i>Odd</i>',
            category: '',
            author: '',
            status: 'review',
            updatedAt: '2026-03-05T00:00:00.000Z',
            revision: 1,
          },
        ],
      }),
    )
    await waitFor(() =>
      expect(titles()).toEqual([
        '<i>Odd</i>',
        'Same time',
        'Story at the same time',
        'Old',
        'No date',
        'Story undated',
      ]),
    )
    const rows = within(grid()).getAllByRole('row')
    const cells = (index: number) => [...rows[index].querySelectorAll('td')].map((cell) => cell.textContent)
    expect(cells(2)).toEqual(['Same time', '—', 'Bo', 'Mar 4, 2026', 'Draft'])
    expect(cells(3)).toEqual(['Story at the same time', '—', '—', 'Mar 4, 2026', 'Published'])
    expect(cells(4)).toEqual(['Old', 'News', 'Ana', 'Jan 2, 2026', 'Published'])
    expect(cells(5)).toEqual(['No date', '—', '—', '—', 'Archived'])
    expect(rows[2].querySelector('time')).toHaveAttribute('datetime', at)
    expect(rows[4].querySelector('.ops-status')).toHaveAttribute('data-status', 'Published')
    // Service text stays text.
    expect(rows[1].querySelector('i')).toBeNull()
    expect(cells(1)[4]).toBe('review')
  })

  it('shows dates in UTC', async () => {
    const fake = createFakeService()
    const hold = fake.hold('/staff/articles')
    mount(fake)
    await act(async () =>
      (await hold.nextCall()).answer({
        articles: [
          {
            slug: 'late',
            title: 'Late',
            category: '',
            author: '',
            status: 'draft',
            updatedAt: '2026-03-04T23:30:00-05:00',
            revision: 1,
          },
        ],
      }),
    )
    await waitFor(() => expect(within(grid()).getAllByRole('row')[1]).toHaveTextContent('Mar 5, 2026'))
  })

  it('opens an article row in the editor and a story row in the story view', async () => {
    storyList.mockResolvedValue([story('site-story', { products: ['zelvo', 'qel'] })])
    const fake = createFakeService({ articles: articles(1) })
    const page = mount(fake)
    // Undated articles sort after the dated story.
    await waitFor(() => expect(titles()).toEqual(['Story site-story', 'Article 1']))
    fireEvent.click(screen.getByRole('button', { name: 'Story site-story' }))
    expect(page.navigate).toHaveBeenLastCalledWith({ type: 'story', value: 'site-story', products: ['zelvo', 'qel'] })
    page.visit(undefined)
    fireEvent.click(within(grid()).getAllByRole('row')[2])
    expect(page.navigate).toHaveBeenLastCalledWith({ type: 'editor', value: 'a-1' })
  })
})

describe('stories merged into the first page', () => {
  it('lists a story only when no article of this page has its slug, and a later page lists articles only', async () => {
    storyList.mockResolvedValue([
      story('a-1', { title: 'Story twin of page one' }),
      story('a-3', { title: 'Story twin of page two' }),
    ])
    const fake = createFakeService({ articles: articles(3), articlePageSize: 2 })
    mount(fake)
    await waitFor(() => expect(titles()).toEqual(['Story twin of page two', 'Article 1', 'Article 2']))
    fireEvent.click(screen.getByRole('button', { name: 'Next articles page' }))
    await waitFor(() => expect(titles()).toEqual(['Article 3']))
    expect(listPaths(fake).at(-1)).toBe('/staff/articles?after=cursor-2')
  })

  it.each<[string, MountOptions, string, string[]]>([
    [
      'the group workspace lists every story',
      { workspace: 'group' },
      '',
      ['Story qel-only', 'Story zelvo-only', 'Story nowhere'],
    ],
    ['ZELVO keeps only ZELVO stories', { workspace: 'zelvo' }, '', ['Story zelvo-only']],
    [
      'a search keeps stories whose title or category holds it',
      { workspace: 'group' },
      'ZELVO',
      ['Story zelvo-only', 'Story nowhere'],
    ],
    ['Drafts shows no story', { intent: 'draft' }, '', []],
    ['Published shows stories', { intent: 'published' }, '', ['Story qel-only', 'Story zelvo-only', 'Story nowhere']],
  ])('%s', async (_, options, query, expected) => {
    storyList.mockResolvedValue([
      story('qel-only', { products: ['qel'], publishedAt: '2026-03-03T00:00:00.000Z' }),
      story('zelvo-only', { products: ['zelvo'], category: 'Zelvo life', publishedAt: '2026-03-02T00:00:00.000Z' }),
      story('nowhere', { products: [], title: 'Story nowhere on zelvo', publishedAt: '2026-03-01T00:00:00.000Z' }),
    ])
    const fake = createFakeService()
    mount(fake, options)
    if (query) {
      const box = screen.getByRole('searchbox', { name: 'Search articles' })
      fireEvent.change(box, { target: { value: query } })
      fireEvent.submit(box.closest('form')!)
    }
    if (expected.length === 0) {
      await waitFor(() => expect(emptyTitle()).toMatch(/^(No matching articles|No articles yet)$/))
    } else {
      await waitFor(() => expect(titles().map((title) => title.replace(' on zelvo', ''))).toEqual(expected))
    }
  })

  it('reports no website failure while Drafts is chosen, and shows it again for all articles', async () => {
    storyList.mockRejectedValue(new Error('refused'))
    const fake = createFakeService()
    mount(fake, { intent: 'draft' })
    await waitFor(() => expect(emptyTitle()).toBe('No matching articles'))
    expect(screen.queryByText('Could not load stories from the ZELVO site.')).toBeNull()
    fireEvent.click(screen.getByRole('button', { name: 'Clear filters' }))
    expect(await screen.findByText('Could not load stories from the ZELVO site.')).toBeInTheDocument()
  })

  it('Retry website reads the stories again; searching and paging do not', async () => {
    storyList.mockRejectedValueOnce(new Error('refused')).mockResolvedValue([story('back')])
    const fake = createFakeService({ articles: articles(3), articlePageSize: 2 })
    mount(fake)
    fireEvent.click(await screen.findByRole('button', { name: 'Retry website' }))
    await waitFor(() => expect(titles()).toContain('Story back'))
    expect(screen.queryByText('Could not load stories from the ZELVO site.')).toBeNull()
    fireEvent.click(screen.getByRole('button', { name: 'Next articles page' }))
    await waitFor(() => expect(titles()).toEqual(['Article 3']))
    expect(storyList).toHaveBeenCalledTimes(2)
  })

  it('keeps the list busy while the stories load and the page holds no article', async () => {
    let finish: (stories: WebsiteStory[]) => void = () => {}
    storyList.mockReturnValue(new Promise((resolve) => (finish = resolve)))
    const fake = createFakeService()
    mount(fake)
    await waitFor(() => expect(listPaths(fake)).toHaveLength(1))
    await act(async () => {})
    // Said once, by the grid's line; the skeleton is for the eye.
    expect(screen.getByText('Loading articles…')).toBe(document.querySelector('.publishing-catalog-list [aria-live]'))
    expect(gridLine()).toBe('Loading articles…')
    await act(async () => finish([]))
    await waitFor(() => expect(emptyTitle()).toBe('No articles yet'))
    expect(gridLine()).toBe('No articles yet')
  })
})

describe('paging', () => {
  it('shows no pager on a single page', async () => {
    const fake = createFakeService({ articles: articles(2) })
    mount(fake)
    await waitFor(() => expect(titles()).toHaveLength(2))
    expect(screen.queryByRole('button', { name: 'Next articles page' })).toBeNull()
  })

  it("moves through the pages and keeps the last page's pager", async () => {
    const fake = createFakeService({ articles: articles(6), articlePageSize: 2 })
    mount(fake)
    await waitFor(() => expect(screen.getByRole('button', { name: 'Next articles page' })).toBeEnabled())
    expect(screen.getByRole('button', { name: 'Previous articles page' })).toBeDisabled()
    expect(screen.getByText('Page 1')).toBeInTheDocument()
    fireEvent.click(screen.getByRole('button', { name: 'Next articles page' }))
    await waitFor(() => expect(titles()).toEqual(['Article 3', 'Article 4']))
    fireEvent.click(screen.getByRole('button', { name: 'Next articles page' }))
    await waitFor(() => expect(titles()).toEqual(['Article 5', 'Article 6']))
    expect(screen.getByText('Page 3')).toBeInTheDocument()
    expect(screen.getByRole('button', { name: 'Next articles page' })).toBeDisabled()
    expect(screen.getByRole('button', { name: 'Previous articles page' })).toBeEnabled()
    fireEvent.click(screen.getByRole('button', { name: 'Previous articles page' }))
    await waitFor(() => expect(titles()).toEqual(['Article 3', 'Article 4']))
    expect(listPaths(fake)).toEqual([
      '/staff/articles?',
      '/staff/articles?after=cursor-2',
      '/staff/articles?after=cursor-4',
      '/staff/articles?after=cursor-2',
    ])
  })

  it('keeps the sort the user chose when another page or filter is read', async () => {
    const named = ['Delta', 'Bravo', 'Charlie', 'Alpha'].map((title, index) =>
      article({ slug: `a-${index + 1}`, draft: { title } }),
    )
    const fake = createFakeService({ articles: named, articlePageSize: 2 })
    mount(fake)
    await waitFor(() => expect(titles()).toHaveLength(2))
    fireEvent.click(within(grid()).getByRole('button', { name: 'Article' }))
    expect(titles()).toEqual(['Bravo', 'Delta'])
    fireEvent.click(screen.getByRole('button', { name: 'Next articles page' }))
    await waitFor(() => expect(screen.getByText('Page 2')).toBeInTheDocument())
    await waitFor(() => expect(titles()).toEqual(['Alpha', 'Charlie']))
    expect(within(grid()).getByRole('columnheader', { name: 'Article' })).toHaveAttribute('aria-sort', 'ascending')
    fireEvent.change(screen.getByRole('searchbox', { name: 'Search articles' }), { target: { value: 'a' } })
    fireEvent.submit(screen.getByRole('searchbox', { name: 'Search articles' }).closest('form')!)
    await waitFor(() => expect(listPaths(fake).at(-1)).toBe('/staff/articles?q=a'))
    await waitFor(() => expect(titles()).toEqual(['Bravo', 'Delta']))
    expect(within(grid()).getByRole('columnheader', { name: 'Article' })).toHaveAttribute('aria-sort', 'ascending')
  })

  it('disables both buttons while a page loads', async () => {
    const fake = createFakeService({ articles: articles(4), articlePageSize: 2 })
    mount(fake)
    fireEvent.click(await screen.findByRole('button', { name: 'Next articles page' }))
    const hold = fake.hold(/after=cursor-2/)
    await waitFor(() => expect(screen.getByRole('button', { name: 'Previous articles page' })).toBeDisabled())
    expect(screen.getByRole('button', { name: 'Next articles page' })).toBeDisabled()
    hold.release()
  })

  it('a status change shows page 1, and changing it back returns to the page that was open', async () => {
    const fake = createFakeService({ articles: articles(6), articlePageSize: 2 })
    mount(fake)
    // The page number changes as the read starts; the pager takes clicks again once the rows are in.
    await clickNextPage()
    await waitFor(() => expect(titles()).toEqual(['Article 3', 'Article 4']))
    await clickNextPage()
    await waitFor(() => expect(titles()).toEqual(['Article 5', 'Article 6']))
    expect(screen.getByText('Page 3')).toBeInTheDocument()

    fireEvent.click(screen.getByRole('button', { name: 'Filters' }))
    fireEvent.change(screen.getByRole('combobox', { name: 'Status' }), { target: { value: 'draft' } })
    await waitFor(() => expect(listPaths(fake).at(-1)).toBe('/staff/articles?status=draft'))
    await waitFor(() => expect(screen.getByText('Page 1')).toBeInTheDocument())
    fireEvent.change(screen.getByRole('combobox', { name: 'Status' }), { target: { value: '' } })
    await waitFor(() => expect(listPaths(fake).at(-1)).toBe('/staff/articles?after=cursor-4'))
    await waitFor(() => expect(screen.getByText('Page 3')).toBeInTheDocument())
  })
})

describe('empty states', () => {
  it('offers New article when there are no articles', async () => {
    const fake = createFakeService()
    const page = mount(fake)
    const empty = (await screen.findByText('No articles yet', { selector: '.ops-empty strong' })).closest(
      '.ops-empty',
    ) as HTMLElement
    fireEvent.click(within(empty).getByRole('button', { name: 'New article' }))
    expect(page.navigate).toHaveBeenCalledWith({ type: 'editor', value: '' })
  })

  it('Clear filters empties the status and the search', async () => {
    const fake = createFakeService({
      articles: articles(1, () => ({ published: { publishedAt: '2026-03-01T00:00:00.000Z' } })),
    })
    mount(fake, { intent: 'draft' })
    const box = screen.getByRole('searchbox', { name: 'Search articles' })
    fireEvent.change(box, { target: { value: 'nothing' } })
    fireEvent.submit(box.closest('form')!)
    fireEvent.click(await screen.findByRole('button', { name: 'Clear filters' }))
    expect(box).toHaveValue('')
    await waitFor(() => expect(titles()).toEqual(['Article 1']))
    expect(listPaths(fake).at(-1)).toBe('/staff/articles?')
    expect(box).toHaveFocus()
  })
})

describe('rows that do not read', () => {
  const unreadable = { articles: [null, { slug: 3, title: 'Broken', status: 'draft', revision: 'one' }] }
  const unreadLine = () =>
    document.querySelector('.publishing-catalog-list + .publishing-list-feedback [role="status"]')

  it.each<[string, MountOptions]>([
    ['all articles', {}],
    ['a status filter', { intent: 'draft' }],
  ])('with %s and every row left out, shows no empty state and says what happened', async (_, options) => {
    const fake = createFakeService()
    fake.answerWith((call) => call.path.startsWith('/staff/articles?'), unreadable)
    mount(fake, options)
    // The line is in the page before the answer, so what it says next is heard.
    const line = unreadLine()
    expect(line).not.toBeNull()
    expect(line).toBeEmptyDOMElement()
    await waitFor(() => expect(line).toHaveTextContent('2 entries could not be read and are not shown.'))
    expect(unreadLine()).toBe(line)
    expect(emptyTitle()).toBeNull()
    expect(screen.queryByText(/No articles yet|No matching articles/)).toBeNull()
    expect(gridLine()).toBe('')
    // The page's own way to a new article stays.
    const header = document.querySelector<HTMLElement>('.publishing-catalog .publishing-top')!
    expect(screen.getAllByRole('button', { name: 'New article' })).toEqual([
      within(header).getByRole('button', { name: 'New article' }),
    ])
  })

  it('lists the rows that read beside the count of those left out', async () => {
    const fake = createFakeService()
    const readable = { slug: 'a-1', title: 'Article 1', category: '', author: '', status: 'draft', revision: 1 }
    fake.answerWith((call) => call.path.startsWith('/staff/articles?'), {
      articles: [...unreadable.articles, readable],
    })
    mount(fake)
    await waitFor(() => expect(titles()).toEqual(['Article 1']))
    expect(unreadLine()).toHaveTextContent('2 entries could not be read and are not shown.')
  })
})

describe('the filter pane', () => {
  it('opens from Filters, focuses the select, marks the chosen status and closes by Escape back to the button', async () => {
    const fake = createFakeService()
    mount(fake)
    const button = screen.getByRole('button', { name: 'Filters' })
    expect(button).toHaveAttribute('aria-expanded', 'false')
    expect(button).not.toHaveAttribute('aria-controls')
    expect(button).toHaveAttribute('title', 'Filters')
    fireEvent.click(button)
    expect(button).toHaveAttribute('aria-expanded', 'true')
    expect(button).toHaveAttribute('aria-controls', 'publishing-filters')
    const select = screen.getByRole('combobox', { name: 'Status' })
    expect(select).toHaveFocus()
    expect([...select.querySelectorAll('option')].map((option) => option.textContent)).toEqual([
      'All articles',
      'Drafts',
      'Published',
      'Archived',
    ])
    fireEvent.change(select, { target: { value: 'archived' } })
    expect(button).toHaveAttribute('title', 'Status · Archived')
    expect(button).toHaveAttribute('data-active', 'true')

    fireEvent.keyDown(document.body, { key: 'Escape' })
    expect(screen.queryByRole('combobox', { name: 'Status' })).toBeNull()
    expect(button).toHaveFocus()
    expect(button).toHaveAttribute('data-active', 'true')
  })

  it.each(['Close filters', 'Filters'])('closes with %s and returns the focus to Filters', (name) => {
    const fake = createFakeService()
    mount(fake)
    fireEvent.click(screen.getByRole('button', { name: 'Filters' }))
    fireEvent.click(screen.getByRole('button', { name }))
    expect(screen.queryByRole('complementary', { name: 'Filters' })).toBeNull()
    expect(screen.getByRole('button', { name: 'Filters' })).toHaveFocus()
  })

  it('leaves the pane open on Escape while a modal dialog is open', () => {
    const fake = createFakeService()
    mount(fake)
    fireEvent.click(screen.getByRole('button', { name: 'Filters' }))
    const dialog = document.createElement('dialog')
    document.body.append(dialog)
    dialog.showModal()
    fireEvent.keyDown(document.body, { key: 'Escape' })
    expect(screen.getByRole('combobox', { name: 'Status' })).toBeInTheDocument()
    dialog.remove()
  })
})

describe('thumbnails', () => {
  function withCover() {
    const fake = createFakeService({
      articles: [
        article({
          slug: 'covered',
          revision: 2,
          draft: { title: 'Covered', cover: { mediaId: 'cover-1', alt: 'Banner' } },
        }),
        article({ slug: 'plain', draft: { title: 'Plain' } }),
      ],
    })
    fake.addMedia('covered', 'cover-1', new Blob(['png'], { type: 'image/png' }))
    return fake
  }

  const frameOf = (title: string) =>
    screen.getByRole('button', { name: title }).querySelector('.publishing-thumbnail-frame') as HTMLElement
  const articleReads = (fake: FakeService) =>
    fake.calls.filter((call) => /^\/staff\/articles\/[^/?]+$/.test(call.path)).map((call) => call.path)
  // The observer is attached in an effect that can run after the rows are drawn.
  async function watched(title: string) {
    await waitFor(() => expect(intersections.isObserved(frameOf(title))).toBe(true))
    return frameOf(title)
  }

  it('reads nothing until a row comes near the viewport, then shows the private cover', async () => {
    const fake = withCover()
    mount(fake)
    await waitFor(() => expect(titles()).toHaveLength(2))
    const frame = await watched('Covered')
    expect(frame.querySelector('.publishing-thumbnail')).toHaveClass('publishing-skeleton')
    expect(articleReads(fake)).toEqual([])

    intersections.trigger(frame)
    expect(intersections.isObserved(frame)).toBe(false)
    await waitFor(() => expect(frame.querySelector('img')).not.toBeNull())
    const image = frame.querySelector('img')!
    expect(image.getAttribute('src')).toMatch(/^blob:/)
    expect(image).toHaveAttribute('alt', '')
    expect(image).toHaveAttribute('loading', 'lazy')
    expect(image).toHaveAttribute('referrerpolicy', 'no-referrer')
    expect(frame.querySelector('.publishing-thumbnail')).toHaveAttribute('aria-hidden', 'true')
    fireEvent.load(image)
    expect(frame.querySelector('.publishing-thumbnail')).not.toHaveClass('publishing-skeleton')
    expect(articleReads(fake)).toEqual(['/staff/articles/covered'])
    expect(fake.callsTo('/staff/articles/covered/media/cover-1')).toHaveLength(1)
  })

  it('shows the image icon for no cover, a failed read or a failed image', async () => {
    const fake = withCover()
    fake.fail('/staff/articles/covered/media/cover-1', { status: 404 })
    mount(fake)
    await waitFor(() => expect(titles()).toHaveLength(2))
    for (const title of ['Covered', 'Plain']) intersections.trigger(await watched(title))
    await waitFor(() => expect(frameOf('Plain').querySelector('svg')).not.toBeNull())
    await waitFor(() => expect(frameOf('Covered').querySelector('svg')).not.toBeNull())
    expect(frameOf('Covered').querySelector('.publishing-thumbnail')).not.toHaveClass('publishing-skeleton')
  })

  it('shows the icon when a loaded source fails in the browser', async () => {
    storyList.mockResolvedValue([story('pic', { cover: { src: 'https://zelvo.example/assets/pic.jpg', alt: '' } })])
    const fake = createFakeService()
    mount(fake)
    const frame = (await screen.findByRole('button', { name: 'Story pic' })).querySelector(
      '.publishing-thumbnail',
    ) as HTMLElement
    const image = frame.querySelector('img')!
    expect(image).toHaveAttribute('src', 'https://zelvo.example/assets/pic.jpg')
    expect(frame).toHaveClass('publishing-skeleton')
    fireEvent.error(image)
    expect(frame.querySelector('img')).toBeNull()
    expect(frame.querySelector('svg')).not.toBeNull()
    expect(frame).not.toHaveClass('publishing-skeleton')
  })

  it("reads the cover again when the row's revision changes, and revokes its URLs on unmount", async () => {
    const fake = withCover()
    const page = mount(fake)
    await waitFor(() => expect(titles()).toHaveLength(2))
    intersections.trigger(await watched('Covered'))
    await waitFor(() => expect(frameOf('Covered').querySelector('img')).not.toBeNull())
    const first = objectUrls.live[0]

    // A save elsewhere moves the revision; closing an editor re-reads the list page.
    const stored = fake.store.articles.get('covered')!
    fake.store.articles.set('covered', { ...stored, revision: 3 })
    page.visit({ type: 'editor', value: 'covered' })
    page.visit(undefined)
    await waitFor(() => expect(articleReads(fake).filter((path) => path === '/staff/articles/covered')).toHaveLength(3))
    await waitFor(() => expect(frameOf('Covered').querySelector('img')).not.toBeNull())
    expect(objectUrls.revoked).toContain(first)
    page.unmount()
    expect(objectUrls.live).toEqual([])
  })
})
