import { renderHook } from '@testing-library/react'
import { describe, expect, it } from 'vitest'
import { PreviewService, previewActor, usePreviewSession } from './index'

describe('usePreviewSession', () => {
  it('is always signed in as the preview actor, through the preview client', async () => {
    const { result } = renderHook(() => usePreviewSession())
    const session = result.current.session
    expect(session?.actor).toBe(previewActor)
    expect(session?.identity.id).toBe(previewActor.uid)
    expect(session?.identity.email).toMatch(/^[^@\s]+@[^@\s]+\.[a-z]+$/)
    expect(session?.api).toBeInstanceOf(PreviewService)
    await expect(session!.api.json('/staff/session')).resolves.toEqual(previewActor)
    expect(result.current.signIn).toBeUndefined()
    expect(result.current.canSignIn).toBeUndefined()
    expect(typeof result.current.signOut).toBe('function')
  })

  it('keeps one session and one sample store for the life of the page', async () => {
    const first = renderHook(() => usePreviewSession())
    const before = first.result.current
    await before.session!.api.json('/staff/inbox/demo-4/status', { body: { status: 'resolved' } })
    first.rerender()
    expect(first.result.current).toBe(before)
    const second = renderHook(() => usePreviewSession())
    expect(second.result.current.session).toBe(first.result.current.session)
    const thread = await second.result.current.session!.api.json<{ entry: { status: string } }>('/staff/inbox/demo-4')
    expect(thread.entry.status).toBe('resolved')
  })

  it('cannot be changed through the shared actor record', () => {
    expect(() => {
      ;(previewActor as { uid: string }).uid = 'someone'
    }).toThrow(TypeError)
    expect(() => {
      previewActor.scopes!.group!.inbox = 'administrator'
    }).toThrow(TypeError)
    expect(previewActor.uid).toBe('preview')
  })
})
