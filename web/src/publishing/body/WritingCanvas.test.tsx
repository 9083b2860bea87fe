import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { useState } from 'react'
import { describe, expect, it, vi } from 'vitest'
import { createFakeService, type FakeService } from '../../../test/fake-service'
import { editorOf, typeText } from '../../../test/publishing-editor/editorInput'
import type { Block } from '../records'
import { WritingCanvas } from './WritingCanvas'
import { findAlertSaying } from '../../../test/live'

interface Mounted {
  fake: FakeService
  change: ReturnType<typeof vi.fn<(body: Block[]) => void>>
  reserveSlug: ReturnType<typeof vi.fn<() => string>>
  rerender: (next: { blocks?: Block[]; disabled?: boolean }) => void
}

/** The canvas as the page holds it: the page keeps the body it is sent and hands it back. */
async function mount(blocks: Block[], { disabled = false, follow = true } = {}): Promise<Mounted> {
  const fake = createFakeService()
  fake.addMedia('draft-slug', 'photo', new Blob(['png'], { type: 'image/png' }))
  const change = vi.fn<(body: Block[]) => void>()
  let setOutside: (next: { blocks?: Block[]; disabled?: boolean }) => void = () => {}
  let reserve: () => void = () => {}
  const reserveSlug = vi.fn<() => string>(() => {
    reserve()
    return 'reserved-slug'
  })

  function Page() {
    const [state, setState] = useState({ blocks, disabled })
    // A reserved slug becomes the page's slug, as in the editor page.
    const [slug, setSlug] = useState('draft-slug')
    reserve = () => setSlug('reserved-slug')
    setOutside = (next) => setState((current) => ({ ...current, ...next }))
    return (
      <div className="publishing-workspace">
        <WritingCanvas
          blocks={state.blocks}
          change={(body) => {
            change(body)
            if (follow) setState((current) => ({ ...current, blocks: body }))
          }}
          disabled={state.disabled}
          api={fake.api}
          slug={slug}
          reserveSlug={reserveSlug}
        />
      </div>
    )
  }

  // Node views are drawn a moment after the editor; let them settle inside act.
  await act(async () => {
    render(<Page />)
  })
  return { fake, change, reserveSlug, rerender: (next) => act(() => setOutside(next)) }
}

const textbox = () => screen.getByRole('textbox', { name: 'Article body' })
const editor = () => editorOf(textbox())
const tool = (name: string) =>
  within(screen.getByRole('group', { name: 'Article formatting' })).getByRole('button', { name })
const footer = () => screen.getByRole('region', { name: 'Writing editor' }).querySelector('footer')
const lastBody = (change: Mounted['change']) => change.mock.lastCall?.[0]

function paragraphs(count: number): Block[] {
  return Array.from({ length: count }, (_, index) => ({ type: 'paragraph', text: `p${index}` }))
}

function positionOf(type: string): number {
  let found = -1
  editor().state.doc.forEach((node, offset) => {
    if (found < 0 && node.type.name === type) found = offset
  })
  return found
}

describe('WritingCanvas', () => {
  it('opens an empty body as one empty paragraph with the placeholder and 0 words', async () => {
    const { change } = await mount([])
    const box = textbox()
    expect(box).toHaveAttribute('aria-multiline', 'true')
    expect(box).toHaveAttribute('data-placeholder', 'Start writing your article…')
    expect(box).toHaveAttribute('contenteditable', 'true')
    // The placeholder rule's condition: one paragraph holding only the trailing break.
    expect(box.querySelectorAll(':scope > p')).toHaveLength(1)
    expect(box.querySelector(':scope > p:only-child > br.ProseMirror-trailingBreak:only-child')).not.toBeNull()
    expect(footer()).toHaveTextContent(/^0 words$/)
    expect(change).not.toHaveBeenCalled()
  })

  it.each([
    [[{ type: 'paragraph', text: '  single  ' }], '1 word'],
    [
      [
        { type: 'paragraph', text: 'Hello  brave\nnew world' },
        { type: 'heading', text: 'Two\u00a0parts' },
        { type: 'image', mediaId: 'photo', alt: 'alt words here', caption: 'caption words' },
        { type: 'video', mediaId: 'clip', caption: 'video words' },
        { type: 'paragraph', text: '' },
      ],
      '6 words',
    ],
  ] as [Block[], string][])('counts the words of %j', async (blocks, text) => {
    await mount(blocks)
    expect(footer()).toHaveTextContent(new RegExp(`^${text}$`))
  })

  it.each([
    [79, false],
    [80, true],
  ])('with %i blocks of every kind, Insert image disabled is %s', async (count, disabled) => {
    const mixed: Block[] = [
      { type: 'paragraph', text: '' },
      { type: 'image', mediaId: 'photo', alt: 'a' },
      { type: 'video', mediaId: 'clip', caption: '' },
      ...paragraphs(count - 3),
    ]
    await mount(mixed)
    expect(tool('Insert image')).toHaveProperty('disabled', disabled)
  })

  it('sends the body after typing and sends nothing for a selection change', async () => {
    const { change } = await mount([{ type: 'paragraph', text: 'Hello' }])
    act(() => {
      editor().commands.setTextSelection(6)
    })
    expect(change).not.toHaveBeenCalled()
    typeText(editor(), ' world')
    expect(lastBody(change)).toEqual([{ type: 'paragraph', text: 'Hello world' }])
    expect(footer()).toHaveTextContent('2 words')
  })

  it('sends the trailing paragraph after the first transaction on a body ending in a heading', async () => {
    const { change } = await mount([{ type: 'heading', text: 'Last' }])
    act(() => {
      editor().commands.setTextSelection(2)
    })
    expect(change).toHaveBeenCalledTimes(1)
    expect(lastBody(change)).toEqual([
      { type: 'heading', text: 'Last' },
      { type: 'paragraph', text: '' },
    ])
  })

  it('keeps its document when the page hands in another body', async () => {
    const { rerender } = await mount([{ type: 'paragraph', text: 'Mine' }], { follow: false })
    rerender({ blocks: [{ type: 'paragraph', text: 'Theirs' }] })
    expect(textbox()).toHaveTextContent('Mine')
  })

  describe('the toolbar', () => {
    const labels = [
      'Paragraph',
      'Section heading',
      'Bold',
      'Italic',
      'Underline',
      'Strikethrough',
      'Decrease indent',
      'Increase indent',
      'Insert image',
      'Undo',
      'Redo',
    ]

    it('has the eleven buttons in order, pressed states only on the first six, and keeps the editor focus on mouse-down', async () => {
      await mount([{ type: 'paragraph', text: 'Text' }])
      const buttons = within(screen.getByRole('group', { name: 'Article formatting' })).getAllByRole('button')
      expect(buttons.map((button) => button.getAttribute('aria-label'))).toEqual(labels)
      expect(buttons.map((button) => button.getAttribute('title'))).toEqual(labels)
      expect(buttons.map((button) => button.hasAttribute('aria-pressed'))).toEqual(labels.map((_, index) => index < 6))
      // React sends no events to disabled buttons; every enabled one cancels the mouse-down.
      for (const button of buttons.filter((item) => !item.hasAttribute('disabled')))
        expect(fireEvent.mouseDown(button)).toBe(false)
    })

    it.each([
      ['Bold', 'bold'],
      ['Italic', 'italic'],
      ['Underline', 'underline'],
      ['Strikethrough', 'strike'],
    ])('%s marks the selection and shows pressed', async (label, mark) => {
      const { change } = await mount([{ type: 'paragraph', text: 'Some text' }])
      act(() => {
        editor().commands.setTextSelection({ from: 1, to: 5 })
      })
      expect(tool(label)).toHaveAttribute('aria-pressed', 'false')
      await userEvent.click(tool(label))
      expect(tool(label)).toHaveAttribute('aria-pressed', 'true')
      expect(lastBody(change)).toEqual([
        { type: 'paragraph', text: 'Some text', format: { spans: [{ from: 0, to: 4, marks: [mark] }] } },
      ])
    })

    it('turns a paragraph into a level-2 heading and back', async () => {
      const { change } = await mount([{ type: 'paragraph', text: 'Title' }])
      act(() => {
        editor().commands.setTextSelection(2)
      })
      expect(tool('Paragraph')).toHaveAttribute('aria-pressed', 'true')
      await userEvent.click(tool('Section heading'))
      expect(lastBody(change)).toEqual([
        { type: 'heading', text: 'Title' },
        { type: 'paragraph', text: '' },
      ])
      expect(textbox().querySelector('h2')).toHaveTextContent('Title')
      expect(tool('Section heading')).toHaveAttribute('aria-pressed', 'true')
      act(() => {
        editor().commands.setTextSelection(2)
      })
      await userEvent.click(tool('Section heading'))
      expect(lastBody(change)?.[0]).toEqual({ type: 'paragraph', text: 'Title' })
      await userEvent.click(tool('Section heading'))
      await userEvent.click(tool('Paragraph'))
      expect(lastBody(change)?.[0]).toEqual({ type: 'paragraph', text: 'Title' })
    })

    it('keeps the indent within 0 to 4', async () => {
      const { change } = await mount([{ type: 'paragraph', text: 'Step' }])
      act(() => {
        editor().commands.setTextSelection(2)
      })
      expect(tool('Decrease indent')).toBeDisabled()
      for (let step = 0; step < 4; step += 1) await userEvent.click(tool('Increase indent'))
      expect(lastBody(change)).toEqual([{ type: 'paragraph', text: 'Step', format: { indent: 4 } }])
      expect(tool('Increase indent')).toBeDisabled()
      expect(textbox().querySelector('p')).toHaveAttribute('data-indent', '4')
      await userEvent.click(tool('Decrease indent'))
      expect(lastBody(change)).toEqual([{ type: 'paragraph', text: 'Step', format: { indent: 3 } }])
    })

    it('offers undo and redo only when there is something to undo or redo', async () => {
      const { change } = await mount([{ type: 'paragraph', text: 'A' }])
      expect(tool('Undo')).toBeDisabled()
      expect(tool('Redo')).toBeDisabled()
      act(() => {
        editor().commands.setTextSelection(2)
      })
      typeText(editor(), 'B')
      expect(tool('Undo')).toBeEnabled()
      await userEvent.click(tool('Undo'))
      expect(lastBody(change)).toEqual([{ type: 'paragraph', text: 'A' }])
      expect(tool('Redo')).toBeEnabled()
      await userEvent.click(tool('Redo'))
      expect(lastBody(change)).toEqual([{ type: 'paragraph', text: 'AB' }])
      expect(tool('Redo')).toBeDisabled()
    })
  })

  describe('while disabled', () => {
    it('edits nothing and switching it raises no change', async () => {
      const { change, rerender } = await mount([{ type: 'paragraph', text: 'Locked' }], { disabled: true })
      expect(screen.getByRole('group', { name: 'Article formatting' })).toBeDisabled()
      expect(screen.getByRole('region', { name: 'Writing editor' })).toHaveAttribute('aria-disabled', 'true')
      expect(textbox()).toHaveAttribute('contenteditable', 'false')
      expect(editor().isEditable).toBe(false)
      rerender({ disabled: false })
      expect(textbox()).toHaveAttribute('contenteditable', 'true')
      expect(screen.getByRole('group', { name: 'Article formatting' })).toBeEnabled()
      rerender({ disabled: true })
      expect(editor().isEditable).toBe(false)
      expect(change).not.toHaveBeenCalled()
    })

    it('shows no media controls on a selected image', async () => {
      await mount(
        [
          { type: 'image', mediaId: 'photo', alt: 'A photo' },
          { type: 'paragraph', text: '' },
        ],
        { disabled: true },
      )
      await screen.findByRole('img', { name: 'A photo' })
      act(() => {
        editor().commands.setNodeSelection(positionOf('image'))
      })
      await waitFor(() =>
        expect(screen.getByRole('img', { name: 'A photo' }).closest('.publishing-inline-media')).toHaveAttribute(
          'data-selected',
          'true',
        ),
      )
      expect(screen.queryByLabelText('Alternative text')).toBeNull()
      expect(screen.queryByRole('button', { name: 'Remove media' })).toBeNull()
    })
  })

  describe('Insert image', () => {
    it('reserves the slug before the dialog opens and keeps it reserved when cancelled', async () => {
      const { change, reserveSlug, fake } = await mount([{ type: 'paragraph', text: 'Text' }])
      await userEvent.click(tool('Insert image'))
      expect(reserveSlug).toHaveBeenCalledTimes(1)
      const dialog = screen.getByRole('dialog', { name: 'Inline image' })
      await userEvent.click(within(dialog).getByRole('button', { name: 'Cancel' }))
      expect(screen.queryByRole('dialog')).toBeNull()
      expect(reserveSlug).toHaveBeenCalledTimes(1)
      expect(change).not.toHaveBeenCalled()
      expect(fake.calls).toEqual([])
    })

    it('uploads to the reserved slug and inserts the image at the selection', async () => {
      const { change, fake } = await mount([{ type: 'paragraph', text: 'Before after' }])
      act(() => {
        editor().commands.setTextSelection({ from: 7, to: 8 })
      })
      await userEvent.click(tool('Insert image'))
      const dialog = screen.getByRole('dialog', { name: 'Inline image' })
      await userEvent.upload(
        within(dialog).getByLabelText(/Choose or drop an image/),
        new File(['png'], 'photo.png', { type: 'image/png' }),
      )
      await userEvent.type(within(dialog).getByLabelText('Alternative text'), ' A view ')
      await userEvent.type(within(dialog).getByLabelText('Caption'), 'Taken at dawn')
      await userEvent.click(within(dialog).getByRole('button', { name: 'Upload image' }))
      await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull())
      expect(fake.calls.filter((call) => call.method === 'json').map((call) => call.path)).toEqual([
        '/staff/articles/reserved-slug/media',
      ])
      const mediaId = [...fake.store.media.keys()].find((key) => key.startsWith('reserved-slug/'))?.split('/')[1]
      expect(lastBody(change)).toEqual([
        { type: 'paragraph', text: 'Before' },
        { type: 'image', mediaId, alt: 'A view', caption: 'Taken at dawn' },
        { type: 'paragraph', text: 'after' },
      ])
    })
  })

  describe('media nodes', () => {
    const withImage: Block[] = [
      { type: 'paragraph', text: 'Intro' },
      { type: 'image', mediaId: 'photo', alt: 'A photo', caption: 'Old caption' },
      { type: 'paragraph', text: '' },
    ]

    it('shows an image node outlined with its fields while selected, and writes them into the body at once', async () => {
      const { change } = await mount(withImage)
      const figure = await screen.findByRole('img', { name: 'A photo' })
      const wrapper = figure.closest('.publishing-inline-media')
      expect(wrapper).toHaveAttribute('data-selected', 'false')
      expect(wrapper).toHaveAttribute('contenteditable', 'false')
      expect(screen.queryByLabelText('Alternative text')).toBeNull()

      act(() => {
        editor().commands.setNodeSelection(positionOf('image'))
      })
      await waitFor(() => expect(wrapper).toHaveAttribute('data-selected', 'true'))
      const alt = await screen.findByLabelText('Alternative text')
      expect(alt).toHaveAttribute('maxlength', '240')
      expect(screen.getByLabelText('Caption')).toHaveAttribute('maxlength', '320')
      fireEvent.change(alt, { target: { value: 'New alt' } })
      expect(lastBody(change)?.[1]).toEqual({ type: 'image', mediaId: 'photo', alt: 'New alt', caption: 'Old caption' })
      fireEvent.change(await screen.findByLabelText('Caption'), { target: { value: '' } })
      expect(lastBody(change)?.[1]).toEqual({ type: 'image', mediaId: 'photo', alt: 'New alt' })
      // Still selected after the edits, so the fields stay.
      await waitFor(() => expect(screen.getByLabelText('Alternative text')).toHaveValue('New alt'))
      expect(screen.getByLabelText('Caption')).toHaveValue('')
    })

    it('removes a media node', async () => {
      const { change } = await mount(withImage)
      act(() => {
        editor().commands.setNodeSelection(positionOf('image'))
      })
      await userEvent.click(await screen.findByRole('button', { name: 'Remove media' }))
      expect(lastBody(change)).toEqual([
        { type: 'paragraph', text: 'Intro' },
        { type: 'paragraph', text: '' },
      ])
    })

    it('shows a video by its caption and offers only its removal', async () => {
      await mount([
        { type: 'video', mediaId: 'clip', caption: 'Launch film' },
        { type: 'paragraph', text: '' },
      ])
      await waitFor(() => expect(textbox().querySelector('.publishing-inline-media')).toHaveTextContent('Launch film'))
      const video = textbox().querySelector('.publishing-inline-media')
      expect(video?.querySelector('svg')).not.toBeNull()
      act(() => {
        editor().commands.setNodeSelection(positionOf('video'))
      })
      expect(await screen.findByRole('button', { name: 'Remove media' })).toBeInTheDocument()
      expect(screen.queryByLabelText('Alternative text')).toBeNull()
      expect(screen.queryByLabelText('Caption')).toBeNull()
    })

    it('keeps an image node whose private image cannot be read', async () => {
      const { change } = await mount([
        { type: 'image', mediaId: 'missing', alt: 'Gone' },
        { type: 'paragraph', text: '' },
      ])
      await findAlertSaying('This record could not be found.')
      act(() => {
        editor().commands.setTextSelection(editor().state.doc.content.size - 1)
      })
      typeText(editor(), 'x')
      expect(lastBody(change)).toEqual([
        { type: 'image', mediaId: 'missing', alt: 'Gone' },
        { type: 'paragraph', text: 'x' },
      ])
    })
  })
})
