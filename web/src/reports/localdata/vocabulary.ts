// The fixed vocabulary of the local reports. The order of each table is the order of checks,
// form fields, grid rows and options everywhere.

export const costCategories = ['database', 'compute', 'storage', 'delivery', 'identity', 'email', 'other'] as const
export type CostCategory = (typeof costCategories)[number]

export const costLabels: Readonly<Record<CostCategory, string>> = {
  database: 'Database',
  compute: 'Compute',
  storage: 'Storage',
  delivery: 'Delivery',
  identity: 'Identity',
  email: 'Email',
  other: 'Other',
}

export const usageMetrics = ['reads', 'writes', 'requests', 'storageGB', 'transferGB', 'users'] as const
export type UsageMetric = (typeof usageMetrics)[number]

export const usageLabels: Readonly<Record<UsageMetric, string>> = {
  reads: 'Database reads',
  writes: 'Database writes',
  requests: 'API requests',
  storageGB: 'Stored data (GB)',
  transferGB: 'Transfer (GB)',
  users: 'Active users',
}

/** `cost` stands for a month's total spend. */
export type Metric = 'cost' | UsageMetric

export const metrics: readonly Metric[] = ['cost', ...usageMetrics]

export const metricLabels: Readonly<Record<Metric, string>> = { cost: 'Spend', ...usageLabels }

/** Quantities in GB keep two decimals; every other usage figure is a whole number. */
export function isDecimalMetric(metric: string): boolean {
  return metric.endsWith('GB')
}

export type Costs = Record<CostCategory, number>

/** One completed month. */
export interface MonthRecord {
  month: string
  costs: Costs
  reads: number
  writes: number
  requests: number
  storageGB: number
  transferGB: number
  users: number
}

export const sectionIds = ['staff', 'queues', 'approvals', 'activity'] as const
export type SectionId = (typeof sectionIds)[number]

export type ColumnType = 'count' | 'date' | 'time'

export interface WorkColumn {
  key: string
  label: string
  type?: ColumnType
  allowed?: readonly string[]
}

export interface WorkSection {
  id: SectionId
  singular: string
  /** The column that the filter tabs use. */
  filter: string
  columns: readonly WorkColumn[]
}

export const workSections: Readonly<Record<SectionId, WorkSection>> = {
  staff: {
    id: 'staff',
    singular: 'staff member',
    filter: 'status',
    columns: [
      { key: 'name', label: 'Staff member' },
      { key: 'team', label: 'Team' },
      { key: 'role', label: 'Role' },
      { key: 'assigned', label: 'Assigned', type: 'count' },
      { key: 'status', label: 'Status', allowed: ['Active', 'Away', 'Offline'] },
    ],
  },
  queues: {
    id: 'queues',
    singular: 'queue',
    filter: 'status',
    columns: [
      { key: 'name', label: 'Queue' },
      { key: 'route', label: 'Route to' },
      { key: 'owner', label: 'Lead' },
      { key: 'open', label: 'Open', type: 'count' },
      { key: 'waiting', label: 'Waiting', type: 'count' },
      { key: 'status', label: 'Status', allowed: ['Active', 'Paused'] },
    ],
  },
  approvals: {
    id: 'approvals',
    singular: 'request',
    filter: 'status',
    columns: [
      { key: 'title', label: 'Request' },
      { key: 'requester', label: 'Requested by' },
      { key: 'reviewer', label: 'Reviewer' },
      { key: 'date', label: 'Submitted', type: 'date' },
      { key: 'status', label: 'Status', allowed: ['Pending', 'Approved', 'Declined'] },
    ],
  },
  activity: {
    id: 'activity',
    singular: 'event',
    filter: 'area',
    columns: [
      { key: 'action', label: 'Action' },
      { key: 'target', label: 'Item' },
      { key: 'actor', label: 'Staff member' },
      { key: 'area', label: 'Area' },
      { key: 'at', label: 'When', type: 'time' },
    ],
  },
}

/** One work record: exactly its section's column keys, counts as numbers and everything else as text. */
export type WorkRecord = Readonly<Record<string, string | number>>

export interface LocalData {
  staff: readonly WorkRecord[]
  queues: readonly WorkRecord[]
  approvals: readonly WorkRecord[]
  activity: readonly WorkRecord[]
  /** Ascending by month, no month twice, at most 60. */
  months: readonly MonthRecord[]
  /** Rand per month; absent means no budget. */
  budget?: number
}

/** Fresh lists every time, so that clearing always counts as new data. */
export function emptyLocalData(): LocalData {
  return { staff: [], queues: [], approvals: [], activity: [], months: [] }
}

export function workRecordCount(data: LocalData): number {
  return data.staff.length + data.queues.length + data.approvals.length + data.activity.length
}

export const monthlyPages = ['usage', 'costs', 'forecast'] as const
export type MonthlyPage = (typeof monthlyPages)[number]

export function isMonthlyPage(page: string): page is MonthlyPage {
  return (monthlyPages as readonly string[]).includes(page)
}

export function isTablePage(page: string): page is SectionId {
  return (sectionIds as readonly string[]).includes(page)
}
