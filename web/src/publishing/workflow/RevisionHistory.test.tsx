import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react'
import { describe, expect, it, vi } from 'vitest'
import { dialogs } from '../../../test/env'
import { article, createFakeService } from '../../../test/fake-service'
import { RevisionHistory } from './RevisionHistory'

const events = [
  { action: 'save', articleRevision: 1, at: '2026-03-01T09:00:00.000Z' },
  { action: 'publish', articleRevision: 2, at: '2026-03-02T10:30:00.000Z' },
  { action: '<b>odd</b>', articleRevision: 3, at: 'not a date' },
]

function setup(options: { limit?: number; history?: typeof events } = {}) {
  const fake = createFakeService({
    articles: [article({ slug: 'a b', revision: 3 })],
    history: { 'a b': options.history ?? events },
    historyLimit: options.limit ?? 50,
  })
  const close = vi.fn()
  const view = render(<RevisionHistory api={fake.api} slug="a b" close={close} />)
  return { fake, close, ...view }
}

/** What the live regions of that role say: the empty ones stay in the page with nothing to say. */
const said = (role: 'status' | 'alert') =>
  screen
    .getAllByRole(role)
    .map((region) => region.textContent)
    .filter((text) => text !== '')

describe('RevisionHistory', () => {
  it("opens as a modal dialog and lists the events in the answer's order", async () => {
    const { fake } = setup()
    const dialog = screen.getByRole('dialog', { name: 'Revision history' })
    expect(dialogs.isModal(dialog)).toBe(true)
    expect(said('status')).toEqual(['Loading history…'])
    const items = await within(dialog).findAllByRole('listitem')
    expect(items.map((item) => item.firstChild?.textContent)).toEqual([
      'save · revision 1',
      'publish · revision 2',
      '<b>odd</b> · revision 3',
    ])
    const time = items[1].querySelector('time')!
    expect(time).toHaveAttribute('datetime', '2026-03-02T10:30:00.000Z')
    expect(time).toHaveTextContent('Mar 2, 2026, 10:30 AM')
    expect(items[2].querySelector('time')).toHaveTextContent('Date unavailable')
    expect(said('status')).toEqual([])
    expect(said('alert')).toEqual([])
    expect(fake.calls[0]).toMatchObject({ path: '/staff/articles/a%20b/history', body: undefined })
  })

  it('tells when the history is only a sample', async () => {
    setup({ limit: 2 })
    expect(await screen.findByText('Showing a bounded history sample.')).toHaveAttribute('role', 'status')
    expect(screen.getAllByRole('listitem')).toHaveLength(2)
  })

  it('shows only the sample line for a limited answer without events', async () => {
    const fake = createFakeService()
    const hold = fake.hold(/history/)
    render(<RevisionHistory api={fake.api} slug="s" close={() => {}} />)
    await act(async () => (await hold.nextCall()).answer({ events: [], limited: true }))
    expect(said('status')).toEqual(['Showing a bounded history sample.'])
    expect(screen.queryByRole('list')).toBeNull()
  })

  it('with every event left out shows no list and says how many', async () => {
    const fake = createFakeService()
    fake.answerWith(/history/, { events: [null, { action: 'save', articleRevision: 'two', at: 3 }] })
    render(<RevisionHistory api={fake.api} slug="s" close={() => {}} />)
    await waitFor(() => expect(said('status')).toEqual(['2 entries could not be read and are not shown.']))
    expect(screen.queryByRole('list')).toBeNull()
  })

  it('shows a failed read as an alert and no list', async () => {
    const fake = createFakeService()
    render(<RevisionHistory api={fake.api} slug="missing" close={() => {}} />)
    await waitFor(() => expect(said('alert')).toEqual(['This record could not be found.']))
    expect(said('status')).toEqual([])
    expect(screen.queryByRole('list')).toBeNull()
  })

  it('closes from its button and from Escape', async () => {
    const { close } = setup()
    fireEvent.click(screen.getByRole('button', { name: 'Close' }))
    expect(close).toHaveBeenCalledTimes(1)
    fireEvent.keyDown(screen.getByRole('dialog'), { key: 'Escape' })
    await act(async () => {})
    expect(close).toHaveBeenCalledTimes(2)
  })

  it('aborts its read when it goes away', async () => {
    const fake = createFakeService({ articles: [article({ slug: 's' })] })
    const hold = fake.hold(/history/)
    const { unmount } = render(<RevisionHistory api={fake.api} slug="s" close={() => {}} />)
    const held = await hold.nextCall()
    unmount()
    expect(held.call.signal?.aborted).toBe(true)
  })
})
