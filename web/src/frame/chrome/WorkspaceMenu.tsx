import { useEffect, useId, useRef, useState, type KeyboardEvent } from 'react'
import { ChevronDown } from 'lucide-react'
import { isWorkspaceAvailable, shownWorkspaces, workspaces, type Actor } from '../navigation'

export interface WorkspaceMenuProps {
  actor: Actor
  value: string
  change: (workspace: string) => void
}

export function WorkspaceMenu({ actor, value, change }: WorkspaceMenuProps) {
  const [open, setOpen] = useState(false)
  const trigger = useRef<HTMLButtonElement>(null)
  const menu = useRef<HTMLDivElement>(null)
  const menuId = useId()

  const current = workspaces.find((workspace) => workspace.id === value) ?? workspaces[0]
  const items = shownWorkspaces(actor)

  const enabledItems = () =>
    Array.from(menu.current?.querySelectorAll<HTMLButtonElement>('[role="menuitemradio"]:not(:disabled)') ?? [])

  // Opening focuses the checked item, when it can take the focus.
  useEffect(() => {
    if (!open) return
    const checked = menu.current?.querySelector<HTMLButtonElement>('[aria-checked="true"]:not(:disabled)')
    checked?.focus()
  }, [open])

  useEffect(() => {
    if (!open) return
    const inside = (target: EventTarget | null) =>
      target instanceof Node && (menu.current?.contains(target) || trigger.current?.contains(target))
    const press = (event: PointerEvent) => {
      if (!inside(event.target)) setOpen(false)
    }
    const focus = (event: FocusEvent) => {
      if (!inside(event.target)) setOpen(false)
    }
    document.addEventListener('pointerdown', press, true)
    document.addEventListener('focusin', focus, true)
    return () => {
      document.removeEventListener('pointerdown', press, true)
      document.removeEventListener('focusin', focus, true)
    }
  }, [open])

  const closeToTrigger = () => {
    setOpen(false)
    trigger.current?.focus()
  }

  const onKeyDown = (event: KeyboardEvent) => {
    if (!open) {
      if (event.key === 'ArrowDown' && event.target === trigger.current) {
        event.preventDefault()
        setOpen(true)
      }
      return
    }
    if (event.key === 'Escape') {
      event.preventDefault()
      closeToTrigger()
      return
    }
    const enabled = enabledItems()
    if (enabled.length === 0) return
    const at = enabled.indexOf(document.activeElement as HTMLButtonElement)
    let to: number
    switch (event.key) {
      case 'ArrowDown':
        to = (at + 1) % enabled.length
        break
      case 'ArrowUp':
        // With nothing focused this starts before the first item, so it lands on the next-to-last.
        to = (((at - 1) % enabled.length) + enabled.length) % enabled.length
        break
      case 'Home':
        to = 0
        break
      case 'End':
        to = enabled.length - 1
        break
      default:
        return
    }
    event.preventDefault()
    enabled[to].focus()
  }

  return (
    <div className="console-workspace" onKeyDown={onKeyDown}>
      <button
        ref={trigger}
        type="button"
        className="console-workspace-trigger"
        aria-haspopup="menu"
        aria-expanded={open}
        aria-controls={open ? menuId : undefined}
        aria-label={`Workspace: ${current.name}`}
        title={current.name}
        onClick={() => setOpen((was) => !was)}
      >
        <span className="console-workspace-name">{current.name}</span>
        <ChevronDown size={15} strokeWidth={1.75} aria-hidden="true" />
      </button>
      {open && (
        <div ref={menu} id={menuId} className="console-workspace-menu" role="menu" aria-label="Workspaces">
          {items.map((workspace) => {
            const available = isWorkspaceAvailable(actor, workspace.id)
            return (
              <button
                key={workspace.id}
                type="button"
                role="menuitemradio"
                className="console-workspace-item"
                aria-checked={workspace.id === current.id}
                tabIndex={-1}
                disabled={!available}
                title={available ? undefined : 'Workspace unavailable'}
                data-product={workspace.product ? 'true' : 'false'}
                onClick={() => {
                  change(workspace.id)
                  closeToTrigger()
                }}
              >
                {workspace.name}
              </button>
            )
          })}
        </div>
      )}
    </div>
  )
}
