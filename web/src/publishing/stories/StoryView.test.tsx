import { render, screen, waitFor, within } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { afterEach, describe, expect, it, vi } from 'vitest'
import { createFakeService, type FakeService } from '../../../test/fake-service'
import { fakeSite, type SiteAnswers } from '../../../test/publishing-stories/fakeSite'
import type { EditorControls } from '../controls'
import { StoryView } from './StoryView'
import { websiteOrigin } from './site'
import { findAlertSaying } from '../../../test/live'

afterEach(() => {
  vi.unstubAllGlobals()
})

const storySlug = 'spring-launch'
const page = `${websiteOrigin}/stories/${storySlug}`
const asset = (name: string) => `${websiteOrigin}/assets/${name}`

const storyHtml = `<main><article>
  <header><p class="uppercase">Field notes</p><h1>A Spring Launch!</h1><p>What changed</p>
    <div itemprop="author"><span itemprop="name">Ada Mbeki</span></div>
    <time itemprop="datePublished" datetime="2026-03-01T08:00:00Z">1 March</time></header>
  <div><img src="/assets/cover.jpg" alt="A lake"></div>
  <div itemprop="articleBody">
    <p>First paragraph</p>
    <h2>A heading</h2>
    <figure><img src="/assets/one.png" alt="One"><figcaption>Caption one</figcaption></figure>
    <figure><img src="/assets/two.png" alt="Two"><figcaption> </figcaption></figure>
  </div>
</article></main>`

const images: SiteAnswers = {
  [asset('cover.jpg')]: { type: 'image/jpeg', body: 'cover' },
  [asset('one.png')]: { type: 'image/png', body: 'one' },
  [asset('two.png')]: { type: 'image/png', body: 'two' },
}

function mount(products: readonly string[] = ['qel', 'zelvo'], slug = storySlug) {
  const fake: FakeService = createFakeService()
  const controls: EditorControls = {
    api: fake.api.forDesk('zelvo'),
    workspace: 'zelvo',
    role: 'publisher',
    includeGroup: false,
    close: vi.fn(),
    setGuard: vi.fn(),
    reload: vi.fn(),
    duplicate: vi.fn(),
    saved: vi.fn(),
  }
  const view = render(
    <div className="publishing-workspace">
      <StoryView slug={slug} products={products} controls={controls} />
    </div>,
  )
  return { fake, controls, view }
}

const uploads = (fake: FakeService) => fake.calls.filter((call) => call.body instanceof Blob)

describe('StoryView', () => {
  it('shows the story as plain text and site images, without a referrer', async () => {
    fakeSite({ [page]: { body: storyHtml } })
    mount()
    expect(screen.getByRole('status')).toHaveTextContent('Loading story…')
    const heading = await screen.findByRole('heading', { level: 1, name: 'A Spring Launch!' })
    const banner = heading.closest('header') as HTMLElement
    expect(within(banner).getByText('Field notes')).toHaveClass('publishing-banner-category')
    expect(within(banner).getByText('What changed')).toHaveClass('publishing-banner-summary')
    expect(within(banner).getByText('Ada Mbeki · Mar 1, 2026')).toBeInTheDocument()
    const cover = within(banner).getByRole('img', { name: 'A lake' })
    expect(cover).toHaveAttribute('src', asset('cover.jpg'))
    expect(cover).toHaveAttribute('referrerpolicy', 'no-referrer')
    // Only "Edit article": no history and no duplicate for a story.
    expect(
      within(banner)
        .getAllByRole('button')
        .map((button) => button.getAttribute('aria-label') ?? button.textContent),
    ).toEqual(['Publishing', 'Edit article'])

    const body = document.querySelector('.publishing-reading-body') as HTMLElement
    expect([...body.children].map((child) => child.localName)).toEqual(['p', 'h2', 'figure', 'figure'])
    expect(within(body).getByRole('img', { name: 'One' })).toHaveAttribute('referrerpolicy', 'no-referrer')
    expect(body.querySelectorAll('figcaption')).toHaveLength(1)
    expect(body.querySelector('figcaption')).toHaveTextContent('Caption one')
  })

  it('reports a failed read with Retry, which reads again', async () => {
    let answers = 0
    const site = fakeSite({ [page]: () => (answers++ === 0 ? { status: 503 } : { body: storyHtml }) })
    const { controls } = mount()
    await findAlertSaying('The ZELVO story could not be loaded.')
    expect(screen.queryByText('ZELVO Stories is unavailable.')).toBeNull()
    await userEvent.click(screen.getByRole('button', { name: 'Back to Publishing' }))
    expect(controls.close).toHaveBeenCalledTimes(1)
    await userEvent.click(screen.getByRole('button', { name: 'Retry' }))
    expect(await screen.findByRole('heading', { level: 1, name: 'A Spring Launch!' })).toBeInTheDocument()
    expect(site.requests).toHaveLength(2)
  })

  it('fails an invalid slug without any request', async () => {
    const site = fakeSite({})
    mount(['zelvo'], 'Not-Valid')
    await findAlertSaying('The ZELVO story could not be loaded.')
    expect(site.requests).toEqual([])
  })

  it('imports the story into a new draft under a slug made from its title, and opens the editor on it', async () => {
    fakeSite({ [page]: { body: storyHtml }, ...images })
    const { fake } = mount([])
    await userEvent.click(await screen.findByRole('button', { name: 'Edit article' }))
    expect(await screen.findByRole('textbox', { name: 'Article body' })).toHaveTextContent('First paragraph')
    const sent = uploads(fake)
    expect(sent.map((call) => call.path)).toEqual([sent[0].path, sent[0].path, sent[0].path])
    expect(sent[0].path).toMatch(/^\/staff\/articles\/a-spring-launch-[0-9a-f]{12}\/media$/)
    expect(screen.getByLabelText('Title')).toHaveValue('A Spring Launch!')
    expect(screen.getByRole('checkbox', { name: 'ZELVO' })).toBeChecked()
    expect(screen.getByRole('checkbox', { name: 'Qel' })).not.toBeChecked()
    expect(document.querySelector('.publishing-article-status')).not.toHaveTextContent('Unsaved changes')

    await userEvent.click(screen.getByRole('button', { name: 'Save' }))
    await waitFor(() => expect(fake.store.articles.size).toBe(1))
    const [stored] = fake.store.articles.values()
    expect(`/staff/articles/${stored.slug}/media`).toBe(sent[0].path)
    expect(stored.draft.body.map((block) => block.type)).toEqual(['paragraph', 'heading', 'image', 'image'])
    expect(stored.draft.cover?.alt).toBe('A lake')
  })

  it('shows the import failure, keeps the story, and tries again under the same slug', async () => {
    let twoAnswers = 0
    fakeSite({
      [page]: { body: storyHtml },
      ...images,
      [asset('two.png')]: () => (twoAnswers++ === 0 ? { status: 500 } : { type: 'image/png', body: 'two' }),
    })
    const { fake } = mount(['qel'])
    await userEvent.click(await screen.findByRole('button', { name: 'Edit article' }))
    await findAlertSaying('The story could not be copied into a draft. Try Edit article again.')
    expect(screen.getByRole('heading', { level: 1, name: 'A Spring Launch!' })).toBeInTheDocument()
    expect(fake.store.media.size).toBe(2)
    const firstPath = uploads(fake)[0].path

    await userEvent.click(screen.getByRole('button', { name: 'Edit article' }))
    expect(await screen.findByRole('textbox', { name: 'Article body' })).toBeInTheDocument()
    expect(uploads(fake)).toHaveLength(5)
    expect(new Set(uploads(fake).map((call) => call.path))).toEqual(new Set([firstPath]))
    expect(screen.getByRole('checkbox', { name: 'Qel' })).toBeChecked()
  })

  it('shows "Preparing draft…" while importing and aborts the import when it goes away', async () => {
    fakeSite({ [page]: { body: storyHtml }, ...images })
    const { fake, view } = mount()
    const hold = fake.hold((call) => call.body instanceof Blob)
    await userEvent.click(await screen.findByRole('button', { name: 'Edit article' }))
    expect(screen.getByText('Preparing draft…')).toBeInTheDocument()
    expect(screen.queryByRole('button', { name: 'Edit article' })).toBeNull()
    const upload = await hold.nextCall()
    view.unmount()
    expect(upload.call.signal?.aborted).toBe(true)
    expect(uploads(fake)).toHaveLength(1)
  })

  describe('keyboard focus', () => {
    const edit = () => screen.getByRole('button', { name: 'Edit article' })
    const back = () => screen.getByRole('button', { name: 'Back to Publishing' })

    it('waits on the way back while the story loads, then goes to "Edit article"', async () => {
      fakeSite({ [page]: { body: storyHtml } })
      mount()
      expect(back()).toHaveFocus()
      await screen.findByRole('heading', { level: 1, name: 'A Spring Launch!' })
      expect(edit()).toHaveFocus()
    })

    it('stays on the way back after a failed read, and goes to "Edit article" when Retry reads it', async () => {
      let answers = 0
      fakeSite({ [page]: () => (answers++ === 0 ? { status: 503 } : { body: storyHtml }) })
      mount()
      await screen.findByRole('alert')
      expect(back()).toHaveFocus()
      await userEvent.click(screen.getByRole('button', { name: 'Retry' }))
      await screen.findByRole('heading', { level: 1, name: 'A Spring Launch!' })
      expect(edit()).toHaveFocus()
    })

    it('holds the banner\'s way back while the draft is prepared and gives "Edit article" back after a failure', async () => {
      fakeSite({ [page]: { body: storyHtml }, ...images, [asset('two.png')]: { status: 500 } })
      const { fake } = mount()
      const hold = fake.hold((call) => call.body instanceof Blob)
      await userEvent.click(await screen.findByRole('button', { name: 'Edit article' }))
      expect(screen.getByRole('button', { name: 'Publishing' })).toHaveFocus()
      hold.release()
      await screen.findByRole('alert')
      expect(edit()).toHaveFocus()
    })

    it('leaves the focus where the user put it', async () => {
      fakeSite({ [page]: { body: storyHtml } })
      const outside = document.createElement('input')
      document.body.append(outside)
      outside.focus()
      mount()
      await screen.findByRole('heading', { level: 1, name: 'A Spring Launch!' })
      expect(outside).toHaveFocus()
      outside.remove()
    })
  })
})
