// A valid workspace file for the group workspace of just under 2 MiB: sixty completed months and
// the four work sections filled with as many rows as fit.

const limit = 2_097_152

function completedMonth(back: number): string {
  const date = new Date()
  date.setDate(1)
  date.setMonth(date.getMonth() - back)
  return `${date.getFullYear()}-${String(date.getMonth() + 1).padStart(2, '0')}`
}

function months() {
  return Array.from({ length: 60 }, (_, index) => ({
    month: completedMonth(60 - index),
    costs: { database: 1200.5, compute: 800, storage: 120.25, delivery: 75, identity: 30, email: 12.5, other: index },
    reads: 1_000_000 + index,
    writes: 20_000,
    requests: 400_000,
    storageGB: 52.75,
    transferGB: 310.5,
    users: 1200 + index,
  }))
}

function sections(count: number) {
  const rows = Array.from({ length: count }, (_, index) => index)
  return {
    staff: rows.map((i) => ({
      name: `Staff member ${i}`,
      team: ['Support', 'Publishing', 'Finance'][i % 3],
      role: 'Agent',
      assigned: i % 40,
      status: ['Active', 'Away', 'Offline'][i % 3],
    })),
    queues: rows.map((i) => ({
      name: `Queue ${i}`,
      route: 'Support desk',
      owner: `Lead ${i % 50}`,
      open: i % 90,
      waiting: i % 17,
      status: i % 4 === 0 ? 'Paused' : 'Active',
    })),
    approvals: rows.map((i) => ({
      title: `Access request ${i}`,
      requester: `Requester ${i % 300}`,
      reviewer: `Reviewer ${i % 20}`,
      date: `2024-${String((i % 12) + 1).padStart(2, '0')}-${String((i % 28) + 1).padStart(2, '0')}`,
      status: ['Pending', 'Approved', 'Declined'][i % 3],
    })),
    activity: rows.map((i) => ({
      action: 'Updated record',
      target: `Item ${i}`,
      actor: `Staff member ${i % 400}`,
      area: ['Queues', 'Staff', 'Approvals'][i % 3],
      at: `2025-01-${String((i % 28) + 1).padStart(2, '0')}T${String(i % 24).padStart(2, '0')}:15:00Z`,
    })),
  }
}

/** The file's text and its number of work records. */
export function largeWorkspaceFile(): { text: string; records: number } {
  let count = 5000
  for (;;) {
    const text = JSON.stringify({ workspace: 'group', months: months(), budget: 5700, ...sections(count) })
    if (new TextEncoder().encode(text).length <= limit) return { text, records: count * 4 }
    count -= 25
  }
}
