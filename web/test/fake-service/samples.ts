// A fuller data set for the harness and for tests that need lists longer than a page.
import type { Actor } from '../../src/frame/navigation'
import {
  article,
  member,
  teamsWorkspace,
  thread,
  type FakeArticle,
  type FakeThread,
  type FakeTeamsWorkspace,
} from './records'
import { FakeService, type FakeServiceOptions } from './service'

const start = Date.UTC(2026, 2, 10, 12, 0, 0)
const hour = 60 * 60 * 1000
const at = (hoursAgo: number) => new Date(start - hoursAgo * hour).toISOString()

const people = [
  'Amina Diallo',
  'Bo Lindqvist',
  'Carmen Ruiz',
  'Dmitri Volkov',
  'Esi Mensah',
  'Farah Khan',
  'Goran Petrov',
  'Hana Sato',
]
const categories = ['qel_contact', 'zelvo_support', 'zelvo_contact', 'zelvo_privacy', 'pendrel_contact']
const statuses = ['open', 'in_progress', 'resolved']

function address(name: string): string {
  return `${name} <${name.toLowerCase().replace(/\s+/g, '.')}@example.com>`
}

export function sampleThreads(count = 28): FakeThread[] {
  return Array.from({ length: count }, (_, index) => {
    const category = categories[index % categories.length]
    const name = people[index % people.length]
    const deletion = category === 'zelvo_privacy' && index % 2 === 1
    const report = category === 'zelvo_support' && index % 3 === 0
    const subject = report
      ? `[Report a problem] Sync stopped on device ${index}`
      : category === 'qel_contact'
        ? `[${['Products', 'Software', 'Cloud', 'Corporate', 'Research'][index % 5]}] Question ${index}`
        : deletion
          ? 'Delete my account'
          : `Question ${index} about the service`
    return thread(
      {
        messageId: `inq-${String(index + 1).padStart(3, '0')}`,
        subject,
        category,
        status: statuses[index % statuses.length],
        text: `Message ${index + 1} from ${name}.\nSecond line.`,
        source: deletion ? 'verified_deletion' : 'website',
        from: address(name),
        attachmentCount: index % 4 === 0 ? 2 : 0,
        receivedAt: at(index * 3 + 1),
      },
      {
        followUps:
          index % 5 === 0
            ? [
                {
                  messageId: `inq-${index + 1}-f1`,
                  from: address(name),
                  text: 'Any news?',
                  receivedAt: at(index * 3),
                  attachmentCount: 0,
                },
              ]
            : [],
      },
    )
  })
}

export function sampleArticles(count = 24): FakeArticle[] {
  return Array.from({ length: count }, (_, index) => {
    const published = index % 3 === 0
    const archived = index % 7 === 6
    return article({
      slug: `sample-article-${index + 1}`,
      revision: 1 + (index % 4),
      draft: {
        title: `Sample article ${index + 1}`,
        summary: index % 2 === 0 ? `Summary of article ${index + 1}.` : '',
        author: people[index % people.length],
        category: index % 2 === 0 ? 'News' : '',
        products: index % 2 === 0 ? ['qel'] : ['zelvo', 'qel'],
        body: [{ type: 'paragraph', text: `Body of article ${index + 1}.` }],
      },
      ...(published && !archived ? { published: { publishedAt: at(index * 5) } } : {}),
      ...(archived ? { archived: { archivedAt: at(index * 4) } } : {}),
    })
  })
}

export function sampleTeams(memberCount = 30, owner = true): FakeTeamsWorkspace {
  const teams = [
    { id: 'team-editorial', name: 'Editorial', description: 'Writes and publishes articles.' },
    { id: 'team-care', name: 'Customer care', description: 'Answers the inbox.' },
  ]
  const members = Array.from({ length: memberCount }, (_, index) =>
    member({
      uid: `staff-${index + 1}`,
      label: `${people[index % people.length]} ${index + 1}`,
      email: `staff${index + 1}@example.com`,
      active: index % 9 !== 8,
      access: {
        ...(index % 3 === 0 ? { teamId: 'team-editorial', editorial: index % 2 === 0 ? 'publisher' : 'editor' } : {}),
        ...(index % 3 === 1 ? { teamId: 'team-care', inbox: 'support' } : {}),
        ...(index % 10 === 5 ? { manager: true } : {}),
        ...(index % 11 === 10 ? { paused: true } : {}),
      },
    }),
  )
  return teamsWorkspace({
    members,
    teams,
    owner,
    accounts: [
      { uid: 'new-1', label: 'Ines Moreau', email: 'ines@example.com', usable: true },
      { uid: 'new-2', label: 'Jon Park', email: 'jon@example.com', usable: false },
    ],
  })
}

/** A signed-in staff member with every role in the group workspace and in ZELVO. */
export const fullAccessActor: Actor = {
  uid: 'staff-lead',
  owner: true,
  scopes: {
    group: { manager: true, editorial: 'publisher', inbox: 'administrator' },
    zelvo: { manager: true, editorial: 'publisher', inbox: 'administrator', product: 'zelvo' },
    pendrel: { manager: true, editorial: 'editor', inbox: 'support' },
  },
}

/** A fake filled with the sample data; options override any part of it. */
export function sampleService(options: FakeServiceOptions = {}): FakeService {
  const threads = options.threads ?? sampleThreads()
  const attachments =
    options.attachments ??
    threads
      .filter((item) => item.entry.attachmentCount > 0)
      .flatMap((item) => [
        {
          inquiryId: item.entry.messageId,
          messageId: item.entry.messageId,
          id: 'a1',
          filename: 'screenshot.png',
          contentType: 'image/png',
        },
        {
          inquiryId: item.entry.messageId,
          messageId: item.entry.messageId,
          id: 'a2',
          filename: 'notes.txt',
          contentType: 'text/plain',
        },
      ])
  return new FakeService({
    actor: fullAccessActor,
    articles: sampleArticles(),
    teams: { group: sampleTeams(), zelvo: sampleTeams(12), pendrel: sampleTeams(4, false) },
    now: () => start,
    ...options,
    threads,
    attachments,
  })
}
