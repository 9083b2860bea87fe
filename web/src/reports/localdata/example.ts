// Fictional figures the pages can show in place of the user's data: the twelve completed months
// before the current one, a budget they all stay under, and a few work records.
import { addMonths, monthKey } from './months'
import type { LocalData, MonthRecord, WorkRecord } from './vocabulary'

const factors = [48, 52, 49, 63, 69, 78, 74, 83, 87, 98, 92, 104] as const

export const exampleBudget = 5700

const names = ['Thandi M.', 'Pieter V.', 'Ayesha K.', 'Sipho N.', 'Lerato D.'] as const

/** Keys stand in the order the example is built in; the JSON example shows them that way. */
function exampleMonth(month: string, index: number, factor: number): MonthRecord {
  return {
    month,
    reads: factor * 62_800,
    writes: factor * 1_640,
    requests: factor * 12_780,
    storageGB: 880 + 135 * index,
    transferGB: factor * 19,
    users: factor * 112,
    costs: {
      database: Math.round((975 * factor) / 100),
      compute: Math.round((1_520 * factor) / 100),
      storage: 430 + 41 * index,
      delivery: Math.round((563 * factor) / 100),
      identity: Math.round((310 * factor) / 100),
      email: 169,
      other: 95,
    },
  }
}

export function exampleData(now: Date = new Date()): LocalData {
  const current = monthKey(now)
  const months = factors.map((factor, index) => exampleMonth(addMonths(current, index - 12), index, factor))
  const day = `${months[months.length - 1].month}-24`
  const [s1, s2, s3, s4, s5] = names
  const staff: WorkRecord[] = [
    { name: s1, role: 'Team lead', team: 'Support', assigned: 6, status: 'Active' },
    { name: s2, role: 'Editor', team: 'Publishing', assigned: 4, status: 'Active' },
    { name: s3, role: 'Reviewer', team: 'Publishing', assigned: 3, status: 'Away' },
    { name: s4, role: 'Coordinator', team: 'Operations', assigned: 2, status: 'Active' },
    { name: s5, role: 'Agent', team: 'Support', assigned: 5, status: 'Offline' },
  ]
  const queues: WorkRecord[] = [
    { name: 'Incoming inquiries', route: 'Support', owner: s1, open: 8, waiting: 3, status: 'Active' },
    { name: 'Editorial review', route: 'Publishing', owner: s3, open: 4, waiting: 3, status: 'Active' },
    { name: 'Access requests', route: 'Operations', owner: s4, open: 2, waiting: 0, status: 'Paused' },
  ]
  const approvals: WorkRecord[] = [
    { title: 'Release notes', requester: s2, reviewer: s3, date: day, status: 'Pending' },
    { title: 'Support hours', requester: s1, reviewer: s4, date: day, status: 'Approved' },
    { title: 'Editorial calendar', requester: s2, reviewer: s3, date: day, status: 'Declined' },
  ]
  const activity: WorkRecord[] = [
    { action: 'Requested review', target: 'Release notes', actor: s2, area: 'Publishing', at: `${day}T14:32:00Z` },
    { action: 'Approved change', target: 'Support hours', actor: s4, area: 'Support', at: `${day}T12:08:00Z` },
    { action: 'Paused queue', target: 'Access requests', actor: s4, area: 'Queues', at: `${day}T11:50:00Z` },
    { action: 'Declined change', target: 'Editorial calendar', actor: s3, area: 'Publishing', at: `${day}T09:06:00Z` },
  ]
  return { months, budget: exampleBudget, staff, queues, approvals, activity }
}
