import type { InboxCategory, InquiryStatus } from './types'

/** Inbox categories in display order; every category list keeps this order. */
export const categoryLabels: Readonly<Record<InboxCategory, string>> = {
  zelvo_support: 'ZELVO support',
  zelvo_contact: 'ZELVO contact',
  zelvo_privacy: 'ZELVO privacy',
  qel_contact: 'Qel contact',
  pendrel_contact: 'Pendrel Works contact',
}

export const statusLabels: Readonly<Record<InquiryStatus, string>> = {
  open: 'Open',
  in_progress: 'In progress',
  resolved: 'Resolved',
}

const categoryPrefixes: Readonly<Record<string, readonly string[]>> = {
  group: ['zelvo_', 'qel_'],
  zelvo: ['zelvo_'],
  pendrel: ['pendrel_'],
}

function roleSees(role: string | undefined, category: InboxCategory): boolean {
  if (role === 'administrator') return true
  if (role === 'privacy') return category === 'zelvo_privacy'
  return category !== 'zelvo_privacy'
}

/** The inbox categories that a role may see in a workspace, in label order. */
export function allowedCategories(role: string | undefined, workspace: string): InboxCategory[] {
  const prefixes = Object.hasOwn(categoryPrefixes, workspace) ? categoryPrefixes[workspace] : []
  return (Object.keys(categoryLabels) as InboxCategory[]).filter(
    (category) => prefixes.some((prefix) => category.startsWith(prefix)) && roleSees(role, category),
  )
}
