import { Editor } from '@tiptap/core'
import StarterKit from '@tiptap/starter-kit'
import { fireEvent, waitFor } from '@testing-library/react'
import { describe, expect, it, vi } from 'vitest'
import { dialogs, evaluateMedia, intersections, media, objectUrls } from './env'

describe('matchMedia fake', () => {
  it.each([
    ['(prefers-color-scheme: dark)', false],
    ['(prefers-color-scheme: light)', true],
    ['(prefers-reduced-motion: reduce)', false],
    ['(hover: hover) and (pointer: fine)', true],
    ['(max-width: 590px)', false],
    ['(min-width: 1000px)', true],
    ['not (prefers-color-scheme: dark)', true],
    ['print, (prefers-color-scheme: light)', true],
    ['(unknown-feature: yes)', false],
  ])('%s holds: %s', (query, expected) => {
    expect(evaluateMedia(query)).toBe(expected)
  })

  it('fires change to every kind of listener when a preference flips, and counts live listeners', () => {
    const list = window.matchMedia('(prefers-color-scheme: dark)')
    const modern = vi.fn()
    const legacy = vi.fn()
    const property = vi.fn()
    list.addEventListener('change', modern)
    list.addListener(legacy)
    list.onchange = property
    expect(media.listenerCount).toBe(2)
    media.set('prefers-color-scheme', 'dark')
    expect(list.matches).toBe(true)
    for (const listener of [modern, legacy, property]) {
      expect(listener).toHaveBeenCalledTimes(1)
      expect(listener.mock.calls[0][0]).toMatchObject({ matches: true, media: '(prefers-color-scheme: dark)' })
    }
    media.set('prefers-color-scheme', 'dark')
    expect(modern).toHaveBeenCalledTimes(1)
    list.removeEventListener('change', modern)
    list.removeListener(legacy)
    expect(media.listenerCount).toBe(0)
  })

  it('follows the window size', () => {
    const narrow = window.matchMedia('(max-width: 590px)')
    const change = vi.fn()
    narrow.addEventListener('change', change)
    media.resize(500)
    expect(narrow.matches).toBe(true)
    expect(change).toHaveBeenCalledTimes(1)
  })

  it('starts every test from the defaults', () => {
    expect(window.matchMedia('(prefers-color-scheme: dark)').matches).toBe(false)
    expect(window.innerWidth).toBe(1024)
  })
})

describe('dialog fake', () => {
  function attached() {
    const dialog = document.createElement('dialog')
    dialog.innerHTML = '<input aria-label="first"><button>Done</button>'
    document.body.append(dialog)
    return dialog
  }

  it('opens modally, focuses its first field and closes with a close event', () => {
    const dialog = attached()
    const closed = vi.fn()
    dialog.addEventListener('close', closed)
    dialog.showModal()
    expect(dialog.open).toBe(true)
    expect(dialog.matches(':modal')).toBe(true)
    expect(document.activeElement).toBe(dialog.querySelector('input'))
    dialog.close('done')
    expect(dialog.open).toBe(false)
    expect(dialog.returnValue).toBe('done')
    expect(closed).toHaveBeenCalledTimes(1)
    expect(dialogs.modalCount).toBe(0)
    dialog.remove()
  })

  it('refuses a modal that is not in the document', () => {
    expect(() => document.createElement('dialog').showModal()).toThrow(DOMException)
  })

  it('cancels and closes the top modal on Escape unless cancel is prevented', async () => {
    const dialog = attached()
    dialog.showModal()
    const cancel = vi.fn((event: Event) => event.preventDefault())
    dialog.addEventListener('cancel', cancel)
    fireEvent.keyDown(dialog, { key: 'Escape' })
    await waitFor(() => expect(cancel).toHaveBeenCalledTimes(1))
    expect(dialog.open).toBe(true)
    dialog.removeEventListener('cancel', cancel)
    fireEvent.keyDown(dialog, { key: 'Escape' })
    await waitFor(() => expect(dialog.open).toBe(false))
    dialog.remove()
  })

  it('leaves the dialog open when the Escape key itself was handled', async () => {
    const dialog = attached()
    dialog.showModal()
    dialog.addEventListener('keydown', (event) => event.preventDefault())
    fireEvent.keyDown(dialog, { key: 'Escape' })
    await Promise.resolve()
    await Promise.resolve()
    expect(dialog.open).toBe(true)
    dialog.remove()
  })
})

describe('object URL fake', () => {
  it('counts what was made and revoked and keeps the blob behind each URL', () => {
    const blob = new Blob(['x'], { type: 'text/plain' })
    const first = URL.createObjectURL(blob)
    const second = URL.createObjectURL(blob)
    expect(first).not.toBe(second)
    expect(first.startsWith('blob:')).toBe(true)
    expect(objectUrls.blobOf(first)).toBe(blob)
    URL.revokeObjectURL(first)
    URL.revokeObjectURL(first)
    expect(objectUrls.created).toEqual([first, second])
    expect(objectUrls.revoked).toEqual([first])
    expect(objectUrls.live).toEqual([second])
  })
})

describe('IntersectionObserver fake', () => {
  it('reports entries to the observers that watch the element, until they disconnect', () => {
    const seen = vi.fn()
    const target = document.createElement('div')
    const other = document.createElement('div')
    const observer = new IntersectionObserver(seen)
    observer.observe(target)
    intersections.trigger(other)
    expect(seen).not.toHaveBeenCalled()
    intersections.trigger(target)
    expect(seen.mock.calls[0][0][0]).toMatchObject({ target, isIntersecting: true, intersectionRatio: 1 })
    observer.disconnect()
    intersections.trigger(target)
    expect(seen).toHaveBeenCalledTimes(1)
    expect(intersections.liveObservers).toBe(0)
  })
})

describe('other browser facilities', () => {
  it('answers confirm with yes by default and per test as asked', () => {
    expect(window.confirm('Leave?')).toBe(true)
    vi.mocked(window.confirm).mockReturnValueOnce(false)
    expect(window.confirm('Leave?')).toBe(false)
    expect(window.confirm).toHaveBeenCalledTimes(2)
  })

  it('finishes element animations', async () => {
    const animation = document.createElement('div').animate([{ opacity: 0 }, { opacity: 1 }], 120)
    const finished = vi.fn()
    animation.onfinish = finished
    await animation.finished
    await Promise.resolve()
    expect(finished).toHaveBeenCalledTimes(1)
  })

  it('gives ranges a layout box', () => {
    const range = document.createRange()
    expect(range.getBoundingClientRect()).toMatchObject({ width: 0, height: 0 })
    expect(range.getClientRects()).toHaveLength(0)
  })

  it('gives the rich-text editor the layout it asks for: caret placement, coordinates, scrolling', () => {
    const element = document.createElement('div')
    document.body.append(element)
    const editor = new Editor({ element, extensions: [StarterKit], content: '<p>Hello</p>' })
    editor.chain().focus('end').insertContent(' world').toggleBold().insertContent('!').scrollIntoView().run()
    expect(editor.view.coordsAtPos(1)).toMatchObject({ left: 0, top: 0 })
    expect(() => editor.view.posAtCoords({ left: 1, top: 1 })).not.toThrow()
    expect(editor.getHTML()).toBe('<p>Hello world<strong>!</strong></p>')
    editor.destroy()
    element.remove()
  })

  it('pins the locale and time zone', () => {
    expect(new Date(Date.UTC(2026, 0, 2, 3, 4)).toLocaleString()).toBe('1/2/2026, 3:04:00 AM')
  })
})
