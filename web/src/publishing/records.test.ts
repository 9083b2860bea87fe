import { describe, expect, it, vi } from 'vitest'
import type { StaffApi } from '../frame/records'
import { articleListPath, readArticleList } from './records'

describe('articleListPath', () => {
  it.each([
    [undefined, '/staff/articles'],
    [{}, '/staff/articles?'],
    [{ q: '  ', product: '', status: ' ' }, '/staff/articles?'],
    [{ q: ' spring sale ' }, '/staff/articles?q=spring+sale'],
    [{ status: 'draft', q: 'a&b=c', product: 'zelvo' }, '/staff/articles?q=a%26b%3Dc&product=zelvo&status=draft'],
    [{ product: 'qel', after: 'c/1?x' }, '/staff/articles?product=qel&after=c%2F1%3Fx'],
  ])('%j gives %s', (query, path) => {
    expect(articleListPath(query)).toBe(path)
  })
})

describe('readArticleList', () => {
  it('reads with the signal and no body', async () => {
    const json = vi.fn().mockResolvedValue({ articles: [] })
    const api = { json, forDesk: () => api } as unknown as StaffApi
    const signal = new AbortController().signal
    await expect(readArticleList(api, signal)).resolves.toEqual({ articles: [], unread: 0 })
    expect(json).toHaveBeenCalledWith('/staff/articles', { signal })
  })
})
