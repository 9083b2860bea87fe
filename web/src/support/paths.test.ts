import { describe, expect, it } from 'vitest'
import { attachmentListPath, attachmentPath, inquiryPath, inquiryReplyPath, inquiryStatusPath } from './paths'

describe('inquiry paths', () => {
  it.each([
    [inquiryPath('demo-0'), '/staff/inbox/demo-0'],
    [inquiryPath('a/b?c#d'), '/staff/inbox/a%2Fb%3Fc%23d'],
    [inquiryStatusPath('x y'), '/staff/inbox/x%20y/status'],
    [inquiryReplyPath('../admin'), '/staff/inbox/..%2Fadmin/reply'],
    [attachmentListPath('m/1', 'f/2'), '/staff/inbox/m%2F1/messages/f%2F2/attachments'],
    [attachmentPath('m1', 'f2', 'a/b.png'), '/staff/inbox/m1/messages/f2/attachments/a%2Fb.png'],
  ])('%s', (path, expected) => {
    expect(path).toBe(expected)
  })
})
