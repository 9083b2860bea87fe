import { act, fireEvent, render, screen, waitFor } from '@testing-library/react'
import { useState } from 'react'
import { describe, expect, it, vi } from 'vitest'
import { createFakeService, type FakeArticle, type FakeService } from '../../../test/fake-service'
import { StatusLine } from '../../frame/kit'
import type { EditorialRole } from '../../frame/records'
import type { Article, ArticleDraft } from '../records'
import { requestIdFor, serialiseCommand } from './requestIds'
import { useArticleWorkflow } from './useArticleWorkflow'
import { WorkflowBar } from './WorkflowBar'

describe('requestIdFor', () => {
  const draw = vi.fn()
  const payload = (revision: number, title: string) => ({
    expectedRevision: revision,
    command: { action: 'save', article: { title } },
  })
  const first = serialiseCommand('slug-a', payload(3, 'T'))

  it.each<[string, string | undefined, string, boolean]>([
    ['nothing remembered draws a new id', undefined, first, true],
    ['the same slug and payload reuse the id', first, first, false],
    ['an edited draft draws a new id', first, serialiseCommand('slug-a', payload(3, 'T2')), true],
    ['a new revision draws a new id', first, serialiseCommand('slug-a', payload(4, 'T')), true],
    ['another slug draws a new id', first, serialiseCommand('slug-b', payload(3, 'T')), true],
  ])('%s', (_, remembered, next, fresh) => {
    draw.mockReset().mockReturnValue('new-id')
    const memory = remembered === undefined ? undefined : { serialised: remembered, requestId: 'old-id' }
    const result = requestIdFor(memory, next, draw)
    expect(result).toEqual({ serialised: next, requestId: fresh ? 'new-id' : 'old-id' })
    expect(draw).toHaveBeenCalledTimes(fresh ? 1 : 0)
  })

  it('draws random UUIDs by default', () => {
    const { requestId } = requestIdFor(undefined, 'x')
    expect(requestId).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/)
    expect(requestIdFor(undefined, 'x').requestId).not.toBe(requestId)
  })
})

const slug = 'spring-news-0123abcdef45'

function baseDraft(fields: Partial<ArticleDraft> = {}): ArticleDraft {
  return {
    title: 'Spring news',
    summary: 'What is new',
    author: 'Ana',
    category: '',
    products: ['qel'],
    tags: [],
    body: [{ type: 'paragraph', text: 'Body' }],
    ...fields,
  }
}

interface ProbeProps {
  fake: FakeService
  existing?: Article
  role?: EditorialRole
  workspace?: string
  start?: ArticleDraft
}

// A small editor: a title field, a save button, the workflow bar and the feedback line.
function Probe({ fake, existing, role = 'publisher', workspace = 'group', start }: ProbeProps) {
  const [api] = useState(() => fake.api.forDesk(workspace))
  const [article, setArticle] = useState<Article | undefined>(existing)
  const [draft, setDraft] = useState<ArticleDraft>(start ?? existing?.draft ?? baseDraft())
  const [snapshot, setSnapshot] = useState(JSON.stringify(draft))
  const dirty = JSON.stringify(draft) !== snapshot
  const workflow = useArticleWorkflow({
    api,
    slug: article?.slug ?? slug,
    article,
    draft,
    permitted: !dirty && role === 'publisher',
    workspace,
    saved: (answer) => {
      setArticle(answer)
      setDraft(answer.draft)
      setSnapshot(JSON.stringify(answer.draft))
    },
  })
  return (
    <>
      <input
        aria-label="Title"
        value={draft.title}
        onChange={(event) => setDraft({ ...draft, title: event.target.value })}
      />
      <button type="button" onClick={() => void workflow.submit('save')} disabled={workflow.busy !== undefined}>
        {workflow.busy === 'save' ? 'Saving…' : 'Save'}
      </button>
      <button type="button" onClick={() => void workflow.submit('publish')}>
        Force publish
      </button>
      <WorkflowBar
        role={role}
        article={article}
        disabled={workflow.busy !== undefined || workflow.conflict || dirty}
        submit={workflow.submit}
      />
      <StatusLine error={workflow.feedback.error}>{workflow.feedback.text}</StatusLine>
      <div data-testid="state">{JSON.stringify({ busy: workflow.busy ?? null, conflict: workflow.conflict })}</div>
    </>
  )
}

/** Waits until the feedback line's region of that role says the text; both regions are always there. */
async function saidIn(role: 'alert' | 'status', text: string | RegExp) {
  await waitFor(() => expect(screen.getByRole(role)).toHaveTextContent(text))
}

/** A workflow button that reads as unavailable and keeps the focus: pressing it sends nothing and asks nothing. */
function expectUnavailable(name: string, fake: FakeService) {
  const button = screen.getByRole('button', { name })
  expect(button).toHaveAttribute('aria-disabled', 'true')
  expect(button).toBeEnabled()
  const sent = fake.calls.length
  fireEvent.click(button)
  expect(fake.calls).toHaveLength(sent)
  expect(window.confirm).not.toHaveBeenCalled()
}

function state() {
  return JSON.parse(screen.getByTestId('state').textContent ?? '{}') as { busy: string | null; conflict: boolean }
}

function commandCalls(fake: FakeService) {
  return fake.calls.filter((call) => call.body !== undefined && !call.path.endsWith('/media'))
}

function bodyOf(fake: FakeService, index: number) {
  return commandCalls(fake)[index].body as { expectedRevision: number; command: { action: string }; requestId: string }
}

// Both the service's record and the console's: the fake stores it, the probe opens it.
type SavedArticle = Article & FakeArticle
const saved = (
  fields: { revision?: number; published?: { publishedAt: string }; draft?: Partial<ArticleDraft> } = {},
) => ({ slug: 'saved-article', revision: 4, ...fields, draft: baseDraft(fields.draft) }) as SavedArticle

describe('useArticleWorkflow: saves', () => {
  it("saves a new article on revision 0 and the next save on the answer's revision", async () => {
    const fake = createFakeService()
    render(<Probe fake={fake} />)
    fireEvent.click(screen.getByRole('button', { name: 'Save' }))
    await saidIn('status', 'Draft saved · revision 1')
    fireEvent.change(screen.getByLabelText('Title'), { target: { value: 'Spring news!' } })
    fireEvent.click(screen.getByRole('button', { name: 'Save' }))
    await screen.findByText('Draft saved · revision 2')

    const [first] = commandCalls(fake)
    expect(first.path).toBe(`/staff/articles/${slug}`)
    expect(Object.keys(first.body as object)).toEqual(['expectedRevision', 'command', 'requestId'])
    expect(bodyOf(fake, 0)).toMatchObject({ expectedRevision: 0, command: { action: 'save' } })
    expect(bodyOf(fake, 1)).toMatchObject({ expectedRevision: 1 })
    expect(bodyOf(fake, 1).requestId).not.toBe(bodyOf(fake, 0).requestId)
    expect(first.signal).toBeInstanceOf(AbortSignal)
  })

  it('sends the normalised draft', async () => {
    const fake = createFakeService()
    render(<Probe fake={fake} start={baseDraft({ tags: [' a ', ' ', 'b'], seoTitle: '  ', seoDescription: ' d ' })} />)
    fireEvent.click(screen.getByRole('button', { name: 'Save' }))
    await screen.findByText(/Draft saved/)
    const sent = (commandCalls(fake)[0].body as { command: { article: ArticleDraft } }).command.article
    expect(sent.tags).toEqual(['a', 'b'])
    expect(sent).not.toHaveProperty('seoTitle')
    expect(sent.seoDescription).toBe('d')
  })

  it('keeps the request id while the same save is retried and draws a new one after an edit', async () => {
    const fake = createFakeService()
    fake.fail(`/staff/articles/${slug}`, 'network', { times: 2 })
    render(<Probe fake={fake} />)
    const save = screen.getByRole('button', { name: 'Save' })

    fireEvent.click(save)
    await saidIn('alert', 'The connection did not complete. Check the service and try again.')
    fireEvent.click(save)
    await waitFor(() => expect(commandCalls(fake)).toHaveLength(2))
    await waitFor(() => expect(state().busy).toBeNull())
    expect(bodyOf(fake, 1).requestId).toBe(bodyOf(fake, 0).requestId)

    fireEvent.change(screen.getByLabelText('Title'), { target: { value: 'Spring news.' } })
    fireEvent.click(save)
    await screen.findByText('Draft saved · revision 1')
    expect(bodyOf(fake, 2).requestId).not.toBe(bodyOf(fake, 0).requestId)
  })

  it('a save repeated after a success without changes is a new command on the new revision', async () => {
    const fake = createFakeService()
    render(<Probe fake={fake} />)
    fireEvent.click(screen.getByRole('button', { name: 'Save' }))
    await screen.findByText('Draft saved · revision 1')
    fireEvent.click(screen.getByRole('button', { name: 'Save' }))
    await screen.findByText('Draft saved · revision 2')
    expect(bodyOf(fake, 1).expectedRevision).toBe(1)
    expect(bodyOf(fake, 1).requestId).not.toBe(bodyOf(fake, 0).requestId)
  })

  it('reuses the id after a lost answer, so the service answers without acting twice', async () => {
    const fake = createFakeService()
    fake.fail(`/staff/articles/${slug}`, 'network', { times: 1, afterApply: true })
    render(<Probe fake={fake} />)
    fireEvent.click(screen.getByRole('button', { name: 'Save' }))
    await waitFor(() => expect(screen.getByRole('alert')).not.toBeEmptyDOMElement())
    fireEvent.click(screen.getByRole('button', { name: 'Save' }))
    await screen.findByText('Draft saved · revision 1')
    expect(fake.store.articles.get(slug)?.revision).toBe(1)
  })

  it('shows a failed check as an error and sends nothing', async () => {
    const fake = createFakeService()
    render(<Probe fake={fake} start={baseDraft({ title: '  ' })} />)
    fireEvent.click(screen.getByRole('button', { name: 'Save' }))
    await saidIn('alert', 'Enter an article title in Article settings.')
    expect(fake.calls).toHaveLength(0)
  })

  it("shows the service's text for a refusal", async () => {
    const fake = createFakeService()
    fake.failOnce(`/staff/articles/${slug}`, { status: 403 })
    render(<Probe fake={fake} />)
    fireEvent.click(screen.getByRole('button', { name: 'Save' }))
    await saidIn('alert', 'This Qel Account does not have permission for this operation.')
    expect(state()).toEqual({ busy: null, conflict: false })
  })

  it('is busy with the action while it runs, and sends one command for two quick clicks', async () => {
    const fake = createFakeService()
    const hold = fake.hold(`/staff/articles/${slug}`)
    render(<Probe fake={fake} />)
    const save = screen.getByRole('button', { name: 'Save' })
    act(() => {
      save.click()
      save.click()
    })
    expect(state().busy).toBe('save')
    expect(screen.getByRole('button', { name: 'Saving…' })).toBeDisabled()
    // The button is disabled now, but submit itself refuses too.
    fireEvent.click(screen.getByRole('button', { name: 'Force publish' }))
    expect(hold.caught).toHaveLength(1)
    await act(async () => (await hold.nextCall()).release())
    await screen.findByText('Draft saved · revision 1')
    expect(state().busy).toBeNull()
    expect(fake.calls).toHaveLength(1)
  })
})

describe('useArticleWorkflow: publisher commands', () => {
  it('asks once and sends one command for two quick clicks on Publish article', async () => {
    const fake = createFakeService({ articles: [saved()] })
    render(<Probe fake={fake} existing={saved()} />)
    const publish = screen.getByRole('button', { name: 'Publish article' })
    act(() => {
      publish.click()
      publish.click()
    })
    expect(window.confirm).toHaveBeenCalledTimes(1)
    expect(window.confirm).toHaveBeenCalledWith('Publish this revision to the public websites?')
    // In flight, the button keeps the focus: unavailable, not disabled.
    expect(publish).toHaveAttribute('aria-disabled', 'true')
    expect(publish).toBeEnabled()
    await saidIn('status', 'Article published · revision 5')
    expect(commandCalls(fake)).toHaveLength(1)
    expect(bodyOf(fake, 0)).toMatchObject({ expectedRevision: 4, command: { action: 'publish' } })
    expect(screen.getByRole('button', { name: 'Publish revision' })).not.toHaveAttribute('aria-disabled')
    expect(screen.getByRole('button', { name: 'Unpublish' })).not.toHaveAttribute('aria-disabled')
  })

  it.each([
    ['Unpublish', 'Remove this article from the public websites?', 'Article unpublished · revision 5'],
    ['Archive', 'Archive this article and remove any live publication?', 'Article archived · revision 5'],
  ])('%s asks its question and shows its result', async (label, question, result) => {
    const live = saved({ published: { publishedAt: '2026-03-01T10:00:00.000Z' } })
    const fake = createFakeService({ articles: [live] })
    render(<Probe fake={fake} existing={live} />)
    fireEvent.click(screen.getByRole('button', { name: label }))
    expect(window.confirm).toHaveBeenCalledWith(question)
    await saidIn('status', result)
  })

  it('declining the archive question sends nothing and leaves the earlier feedback', async () => {
    const fake = createFakeService({ articles: [saved()] })
    render(<Probe fake={fake} existing={saved()} />)
    fireEvent.click(screen.getByRole('button', { name: 'Save' }))
    await screen.findByText('Draft saved · revision 5')
    vi.mocked(window.confirm).mockReturnValue(false)
    fireEvent.click(screen.getByRole('button', { name: 'Archive' }))
    expect(window.confirm).toHaveBeenCalledTimes(1)
    expect(commandCalls(fake)).toHaveLength(1)
    expect(screen.getByRole('status')).toHaveTextContent('Draft saved · revision 5')
  })

  it('after archiving, the bar is gone and no command is sent any more', async () => {
    const fake = createFakeService({ articles: [saved()] })
    render(<Probe fake={fake} existing={saved()} />)
    fireEvent.click(screen.getByRole('button', { name: 'Archive' }))
    await screen.findByText('Article archived · revision 5')
    expect(screen.queryByRole('button', { name: 'Publish article' })).toBeNull()
    expect(screen.queryByRole('button', { name: 'Archive' })).toBeNull()
    vi.mocked(window.confirm).mockClear()
    fireEvent.click(screen.getByRole('button', { name: 'Save' }))
    fireEvent.click(screen.getByRole('button', { name: 'Force publish' }))
    expect(commandCalls(fake)).toHaveLength(1)
    expect(window.confirm).not.toHaveBeenCalled()
    expect(screen.getByRole('status')).toHaveTextContent('Article archived · revision 5')
  })

  it('with unsaved changes the bar is disabled and a publish ends at the question step without asking', () => {
    const fake = createFakeService({ articles: [saved()] })
    render(<Probe fake={fake} existing={saved()} />)
    fireEvent.change(screen.getByLabelText('Title'), { target: { value: 'Changed' } })
    for (const name of ['Publish article', 'Archive']) expectUnavailable(name, fake)
    fireEvent.click(screen.getByRole('button', { name: 'Force publish' }))
    expect(window.confirm).not.toHaveBeenCalled()
    expect(fake.calls).toHaveLength(0)
    expect(screen.getByRole('alert')).toBeEmptyDOMElement()
  })

  it('an editor is never asked and sends nothing even when publish is called', () => {
    const fake = createFakeService({ articles: [saved()] })
    render(<Probe fake={fake} existing={saved()} role="editor" />)
    expect(screen.queryByRole('button', { name: 'Publish article' })).toBeNull()
    fireEvent.click(screen.getByRole('button', { name: 'Force publish' }))
    expect(window.confirm).not.toHaveBeenCalled()
    expect(fake.calls).toHaveLength(0)
  })

  it('a failing publish check shows before any question', () => {
    const thin = saved({ draft: { summary: '' } })
    const fake = createFakeService({ articles: [thin] })
    render(<Probe fake={fake} existing={thin} />)
    fireEvent.click(screen.getByRole('button', { name: 'Publish article' }))
    expect(screen.getByRole('alert')).toHaveTextContent('Add a summary, author and article body before publishing.')
    expect(window.confirm).not.toHaveBeenCalled()
  })

  it('a new article offers no publisher commands', () => {
    const fake = createFakeService()
    render(<Probe fake={fake} />)
    expect(screen.queryByRole('button', { name: 'Publish article' })).toBeNull()
    fireEvent.click(screen.getByRole('button', { name: 'Force publish' }))
    expect(window.confirm).not.toHaveBeenCalled()
    expect(fake.calls).toHaveLength(0)
  })
})

describe('useArticleWorkflow: conflicts and unmount', () => {
  it('a refused revision turns on the conflict state, shows the text and refuses every later command silently', async () => {
    const stale = saved({ revision: 3 })
    const fake = createFakeService({ articles: [saved({ revision: 4 })] })
    render(<Probe fake={fake} existing={stale} />)
    fireEvent.click(screen.getByRole('button', { name: 'Save' }))
    await saidIn('alert', 'This article changed. Reload its current revision before saving.')
    expect(state().conflict).toBe(true)
    expectUnavailable('Publish article', fake)

    fireEvent.change(screen.getByLabelText('Title'), { target: { value: 'Another try' } })
    fireEvent.click(screen.getByRole('button', { name: 'Save' }))
    fireEvent.click(screen.getByRole('button', { name: 'Force publish' }))
    expect(commandCalls(fake)).toHaveLength(1)
    expect(window.confirm).not.toHaveBeenCalled()
    expect(screen.getByRole('alert')).toHaveTextContent('This article changed.')
  })

  it('a 409 without the conflict code shows the text but leaves the editor usable', async () => {
    const fake = createFakeService()
    fake.failOnce(`/staff/articles/${slug}`, { status: 409, code: 'ARTICLE_ARCHIVED' })
    render(<Probe fake={fake} />)
    fireEvent.click(screen.getByRole('button', { name: 'Save' }))
    await waitFor(() => expect(screen.getByRole('alert')).not.toBeEmptyDOMElement())
    expect(state().conflict).toBe(false)
    fireEvent.click(screen.getByRole('button', { name: 'Save' }))
    await screen.findByText('Draft saved · revision 1')
  })

  it('unmounting aborts the command in flight and nothing of its answer is used', async () => {
    const fake = createFakeService({ ignoreAbort: true })
    const hold = fake.hold(`/staff/articles/${slug}`)
    const onSaved = vi.fn()
    function Bare() {
      const [api] = useState(() => fake.api)
      const workflow = useArticleWorkflow({
        api,
        slug,
        article: undefined,
        draft: baseDraft(),
        permitted: false,
        workspace: 'group',
        saved: onSaved,
      })
      return (
        <button type="button" onClick={() => void workflow.submit('save')}>
          Save
        </button>
      )
    }
    const { unmount } = render(<Bare />)
    fireEvent.click(screen.getByRole('button', { name: 'Save' }))
    const held = await hold.nextCall()
    unmount()
    expect(held.call.signal?.aborted).toBe(true)
    await act(async () => held.release())
    expect(onSaved).not.toHaveBeenCalled()
  })
})
