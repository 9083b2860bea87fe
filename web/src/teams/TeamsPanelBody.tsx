// The contents of the teams side panel: member filters, read-only details, and the member and team forms.
import { useState, type FormEvent, type ReactNode } from 'react'
import { Button, formatDateTime } from '../frame/kit'
import type { EditorialRole, InboxRole } from '../frame/records'
import { roleHolders } from './lists'
import type { TeamsPanel } from './panel'
import {
  inboxRoles,
  noMemberFilters,
  roleTexts,
  type MemberAccess,
  type MemberFilterValues,
  type Team,
  type TeamActivity,
  type TeamMember,
  type TeamsCommand,
  type TeamsData,
} from './records'
import {
  accessLabel,
  actorLabel,
  hasMemberFilter,
  lockReason,
  memberRoleText,
  memberStatus,
  rolesOf,
  workspaceRoles,
} from './rules'

export const nameLimits = { min: 2, max: 60 } as const
export const descriptionLimit = 160

export function TeamsDetail({ rows }: { rows: readonly (readonly [string, ReactNode])[] }) {
  return (
    <dl className="ops-detail">
      {rows.map(([term, value]) => (
        <div key={term}>
          <dt>{term}</dt>
          <dd>{value}</dd>
        </div>
      ))}
    </dl>
  )
}

interface Option {
  value: string
  label: string
}

/**
 * While a save is in flight the panel's controls refuse input yet keep the focus: a disabled
 * control would hand it to the body. A refused change leaves the controlled value as it was.
 */
function refusing(busy: boolean): { 'aria-disabled': true | undefined } {
  return { 'aria-disabled': busy ? true : undefined }
}

function SelectField({
  caption,
  value,
  options,
  change,
  busy = false,
}: {
  caption: string
  value: string
  options: readonly Option[]
  change: (value: string) => void
  busy?: boolean
}) {
  return (
    <label className="publishing-field">
      {caption}
      <select
        className="publishing-control"
        value={value}
        {...refusing(busy)}
        onChange={(event) => {
          if (!busy) change(event.target.value)
        }}
      >
        {options.map((option) => (
          <option key={option.value} value={option.value}>
            {option.label}
          </option>
        ))}
      </select>
    </label>
  )
}

function CheckField({
  caption,
  checked,
  change,
  busy,
}: {
  caption: string
  checked: boolean
  change: (checked: boolean) => void
  busy: boolean
}) {
  return (
    <label className="ops-check">
      <input
        type="checkbox"
        checked={checked}
        {...refusing(busy)}
        onChange={(event) => {
          if (!busy) change(event.target.checked)
        }}
      />
      {caption}
    </label>
  )
}

function MemberFilters({
  data,
  workspace,
  filters,
  change,
}: {
  data: TeamsData
  workspace: string
  filters: MemberFilterValues
  change: (filters: MemberFilterValues) => void
}) {
  const set = (part: Partial<MemberFilterValues>) => {
    const next = { ...filters, ...part }
    change(hasMemberFilter(next) ? next : noMemberFilters)
  }
  return (
    <>
      <SelectField
        caption="Team"
        value={filters.team}
        options={[
          { value: '', label: 'All teams' },
          { value: 'unassigned', label: 'Unassigned' },
          ...data.teams.map((team) => ({ value: team.id, label: team.name })),
        ]}
        change={(team) => set({ team })}
      />
      <SelectField
        caption="Role"
        value={filters.role}
        options={[
          { value: '', label: 'All roles' },
          ...workspaceRoles(workspace).map((role) => ({ value: role, label: roleTexts[role].label })),
        ]}
        change={(role) => set({ role: role as MemberFilterValues['role'] })}
      />
      <SelectField
        caption="Status"
        value={filters.status}
        options={[
          { value: '', label: 'All statuses' },
          { value: 'active', label: 'Active' },
          { value: 'paused', label: 'Paused or inactive' },
        ]}
        change={(status) => set({ status: status as MemberFilterValues['status'] })}
      />
    </>
  )
}

function accessText(access: MemberAccess): string {
  return access.paused === true ? `${accessLabel(access)} (paused)` : accessLabel(access)
}

function ActivityDetail({ data, event }: { data: TeamsData; event: TeamActivity }) {
  const rows: [string, ReactNode][] = [
    ['Change', event.action],
    ['Member or team', event.subject],
    ['Changed by', actorLabel(data, event.actor)],
    ['Time', formatDateTime(event.at)],
  ]
  if (event.before) rows.push(['Access before', accessText(event.before)])
  if (event.after) rows.push(['Access after', accessText(event.after)])
  return <TeamsDetail rows={rows} />
}

function LockedMember({ member, reason }: { member: TeamMember; reason: string }) {
  return (
    <div className="ops-local">
      <TeamsDetail
        rows={[
          ['Member', member.label],
          ['Email', member.email],
          ['Role', memberRoleText(member)],
          ['Status', memberStatus(member)],
        ]}
      />
      <p>{reason}</p>
    </div>
  )
}

type Save = (command: TeamsCommand) => void

function TeamForm({ team, save, busy }: { team?: Team; save: Save; busy: boolean }) {
  const [name, setName] = useState(team?.name ?? '')
  const [description, setDescription] = useState(team?.description ?? '')

  const submit = (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault()
    if (busy) return
    // Sent as typed: the service decides what a name may look like.
    save(team ? { action: 'team', id: team.id, name, description } : { action: 'team', name, description })
  }
  const remove = () => {
    if (!team || busy) return
    if (window.confirm(`Remove ${team.name}? You can only remove empty teams.`)) save({ action: 'delete', id: team.id })
  }

  return (
    <form className="ops-local" onSubmit={submit}>
      <label className="publishing-field">
        Name
        <input
          className="publishing-control"
          type="text"
          name="name"
          required
          minLength={nameLimits.min}
          maxLength={nameLimits.max}
          value={name}
          readOnly={busy}
          {...refusing(busy)}
          onChange={(event) => setName(event.target.value)}
        />
      </label>
      <label className="publishing-field">
        Responsibilities
        <textarea
          className="publishing-control"
          name="description"
          rows={4}
          maxLength={descriptionLimit}
          value={description}
          readOnly={busy}
          {...refusing(busy)}
          onChange={(event) => setDescription(event.target.value)}
        />
      </label>
      <Button type="submit" className="ops-button ops-primary" unavailable={busy}>
        {team ? 'Save team' : 'Create team'}
      </Button>
      {team ? (
        <Button className="ops-button ops-danger" unavailable={busy} onClick={remove}>
          Remove team
        </Button>
      ) : null}
    </form>
  )
}

function without<K extends keyof MemberAccess>(
  access: MemberAccess,
  key: K,
  value: MemberAccess[K] | undefined,
): MemberAccess {
  const next = { ...access }
  if (value === undefined) delete next[key]
  else next[key] = value
  return next
}

function MemberForm({
  member,
  data,
  workspace,
  save,
  busy,
}: {
  member?: TeamMember
  data: TeamsData
  workspace: string
  save: Save
  busy: boolean
}) {
  const [access, setAccess] = useState<MemberAccess>(() =>
    member ? { ...member.access } : { manager: false, paused: false },
  )
  const [email, setEmail] = useState('')
  const noRole = rolesOf(access).length === 0

  const offered = workspaceRoles(workspace).filter((role): role is InboxRole =>
    inboxRoles.some((inbox) => inbox === role),
  )
  // A role the service gave outside what this workspace offers stays visible, so the form never shows less than is held.
  const inboxChoices: InboxRole[] =
    access.inbox && !offered.includes(access.inbox) ? [...offered, access.inbox] : offered

  const submit = (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault()
    if (noRole || busy) return
    save(member ? { action: 'update', uid: member.uid, access } : { action: 'add', email, access })
  }
  const remove = () => {
    if (!member || busy) return
    if (window.confirm(`Remove ${member.label} from this workspace?`)) save({ action: 'remove', uid: member.uid })
  }

  return (
    <form className="ops-local" onSubmit={submit}>
      {member ? (
        <TeamsDetail
          rows={[
            ['Member', member.label],
            ['Email', member.email],
          ]}
        />
      ) : (
        <label className="publishing-field">
          Qel Account email
          <input
            className="publishing-control"
            type="email"
            name="email"
            required
            value={email}
            readOnly={busy}
            {...refusing(busy)}
            onChange={(event) => setEmail(event.target.value)}
          />
        </label>
      )}
      <SelectField
        caption="Team"
        value={access.teamId ?? ''}
        options={[
          { value: '', label: 'Unassigned' },
          ...data.teams.map((team) => ({ value: team.id, label: team.name })),
        ]}
        change={(teamId) => setAccess((was) => without(was, 'teamId', teamId === '' ? undefined : teamId))}
        busy={busy}
      />
      <SelectField
        caption="Publishing"
        value={access.editorial ?? ''}
        options={[
          { value: '', label: 'No access' },
          { value: 'editor', label: roleTexts.editor.label },
          { value: 'publisher', label: roleTexts.publisher.label },
        ]}
        change={(role) =>
          setAccess((was) => without(was, 'editorial', role === '' ? undefined : (role as EditorialRole)))
        }
        busy={busy}
      />
      <SelectField
        caption="Support"
        value={access.inbox ?? ''}
        options={[
          { value: '', label: 'No access' },
          ...inboxChoices.map((role) => ({ value: role, label: roleTexts[role].label })),
        ]}
        change={(role) => setAccess((was) => without(was, 'inbox', role === '' ? undefined : (role as InboxRole)))}
        busy={busy}
      />
      {data.owner ? (
        <CheckField
          caption="Team manager"
          checked={access.manager === true}
          change={(manager) => setAccess((was) => ({ ...was, manager }))}
          busy={busy}
        />
      ) : null}
      {member ? (
        <CheckField
          caption="Pause access"
          checked={access.paused === true}
          change={(paused) => setAccess((was) => ({ ...was, paused }))}
          busy={busy}
        />
      ) : null}
      {noRole ? <p>Choose at least one role.</p> : null}
      {/* Unavailable, not disabled: the focus it may hold stays on it. */}
      <Button type="submit" className="ops-button ops-primary" unavailable={noRole || busy}>
        {member ? 'Save access' : 'Add member'}
      </Button>
      {member ? (
        <Button className="ops-button ops-danger" unavailable={busy} onClick={remove}>
          Remove access
        </Button>
      ) : null}
    </form>
  )
}

export interface TeamsPanelBodyProps {
  panel: TeamsPanel
  data: TeamsData
  workspace: string
  self: string
  filters: MemberFilterValues
  setFilters: (filters: MemberFilterValues) => void
  save: Save
  /** A save is in flight: the forms refuse input and keep the focus where it is. */
  busy: boolean
}

export function TeamsPanelBody({ panel, data, workspace, self, filters, setFilters, save, busy }: TeamsPanelBodyProps) {
  switch (panel.type) {
    case 'filters':
      return <MemberFilters data={data} workspace={workspace} filters={filters} change={setFilters} />
    case 'role':
      return (
        <TeamsDetail
          rows={[
            ['Role', roleTexts[panel.role].label],
            ['Access', roleTexts[panel.role].description],
            ['Members', roleHolders(data, panel.role)],
          ]}
        />
      )
    case 'event':
      return <ActivityDetail data={data} event={panel.event} />
    case 'team':
      return <TeamForm team={panel.team} save={save} busy={busy} />
    case 'member': {
      const reason = panel.member ? lockReason(panel.member, self, data.owner) : undefined
      if (panel.member && reason !== undefined) return <LockedMember member={panel.member} reason={reason} />
      return <MemberForm member={panel.member} data={data} workspace={workspace} save={save} busy={busy} />
    }
  }
}
