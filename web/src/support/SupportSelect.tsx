import { useEffect, useId, useRef, useState } from 'react'
import type { KeyboardEvent } from 'react'
import { Check, ChevronDown } from 'lucide-react'
import { useLatest } from '../frame/kit'

export interface SupportSelectOption {
  value: string
  label: string
}

export interface SupportSelectProps {
  label: string
  value: string
  options: readonly SupportSelectOption[]
  change: (value: string) => void
  id?: string
}

/** A select whose options open as a listbox menu under the trigger. */
export function SupportSelect({ label, value, options, change, id }: SupportSelectProps) {
  const [open, setOpen] = useState(false)
  const wrapper = useRef<HTMLDivElement>(null)
  const trigger = useRef<HTMLButtonElement>(null)
  const optionRefs = useRef<(HTMLButtonElement | null)[]>([])
  const base = useId()
  const labelId = `${base}-label`
  const valueId = `${base}-value`
  const menuId = `${base}-menu`
  const current = options.find((option) => option.value === value)
  const choice = useLatest({ options, value })

  // On opening, the focus goes to the current option (the first when none is current).
  useEffect(() => {
    if (!open) return
    const { options, value } = choice.current
    const index = Math.max(
      0,
      options.findIndex((option) => option.value === value),
    )
    optionRefs.current[index]?.focus()
    // Only the moment of opening moves the focus, not later changes of the options.
  }, [open, choice])

  const close = (focusTrigger: boolean) => {
    setOpen(false)
    if (focusTrigger) trigger.current?.focus()
  }

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.key === 'Escape') {
      // The select takes Escape for itself, so an open filter pane stays open.
      event.preventDefault()
      event.stopPropagation()
      close(true)
      return
    }
    if (event.key !== 'ArrowDown' && event.key !== 'ArrowUp') return
    event.preventDefault()
    if (!open) {
      if (event.target === trigger.current) setOpen(true)
      return
    }
    const focused = optionRefs.current.findIndex((item) => item === document.activeElement)
    const step = event.key === 'ArrowDown' ? 1 : -1
    const count = options.length
    if (count === 0) return
    const next = focused < 0 ? (step > 0 ? 0 : count - 1) : (focused + step + count) % count
    optionRefs.current[next]?.focus()
  }

  return (
    <div
      ref={wrapper}
      className="support-select"
      onKeyDown={onKeyDown}
      onBlur={(event) => {
        const to = event.relatedTarget
        if (!(to instanceof Node) || !wrapper.current?.contains(to)) setOpen(false)
      }}
    >
      <span id={labelId} className="support-select-label">
        {label}
      </span>
      <button
        ref={trigger}
        id={id}
        type="button"
        className="support-select-trigger"
        aria-haspopup="listbox"
        aria-expanded={open}
        aria-controls={open ? menuId : undefined}
        aria-labelledby={`${labelId} ${valueId}`}
        onClick={() => setOpen((was) => !was)}
      >
        <span id={valueId}>{current?.label ?? ''}</span>
        <ChevronDown size={15} aria-hidden="true" />
      </button>
      {open && (
        <div id={menuId} className="support-select-menu" role="listbox" aria-labelledby={labelId}>
          {options.map((option, index) => {
            const selected = option.value === value
            return (
              <button
                key={option.value}
                ref={(element) => {
                  optionRefs.current[index] = element
                }}
                type="button"
                role="option"
                aria-selected={selected}
                className="support-select-option"
                onClick={() => {
                  change(option.value)
                  close(true)
                }}
              >
                <span>{option.label}</span>
                {selected && <Check size={14} aria-hidden="true" />}
              </button>
            )
          })}
        </div>
      )}
    </div>
  )
}
