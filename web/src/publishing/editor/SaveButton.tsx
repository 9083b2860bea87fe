import { ChevronDown } from 'lucide-react'
import { useEffect, useRef, useState, type Ref } from 'react'
import { Button } from '../../frame/kit'

export interface SaveButtonProps {
  busy: boolean
  /** Unavailable with the editor; the buttons keep the focus while a save runs. */
  disabled: boolean
  /** `leave`: the saving kind that ends edit mode on success. */
  save: (leave: boolean) => void
  /** The main button: it holds the focus while a save started elsewhere (Ctrl+S) runs. */
  mainRef?: Ref<HTMLButtonElement>
}

const menuId = 'publishing-save-options'

/** "Save" and, behind the second button, "Save as draft", which stays in edit mode. */
export function SaveButton({ busy, disabled, save, mainRef }: SaveButtonProps) {
  const [open, setOpen] = useState(false)
  const toggle = useRef<HTMLButtonElement>(null)
  const draftItem = useRef<HTMLButtonElement>(null)

  useEffect(() => {
    if (open) draftItem.current?.focus()
  }, [open])

  const closeToToggle = () => {
    setOpen(false)
    toggle.current?.focus()
  }

  return (
    <div
      className="publishing-save"
      onKeyDown={(event) => {
        if (event.key !== 'Escape' || !open) return
        // The page and the window must not take this Escape too.
        event.stopPropagation()
        event.nativeEvent.stopImmediatePropagation()
        closeToToggle()
      }}
      onBlur={(event) => {
        if (open && !event.currentTarget.contains(event.relatedTarget as Node | null)) setOpen(false)
      }}
    >
      <div className="publishing-save-split">
        <Button
          ref={mainRef}
          unavailable={disabled}
          onClick={() => {
            setOpen(false)
            save(true)
          }}
        >
          {busy ? 'Saving…' : 'Save'}
        </Button>
        <Button
          ref={toggle}
          className="publishing-save-toggle"
          title="Save options"
          aria-label="Save options"
          aria-haspopup="menu"
          aria-expanded={open}
          aria-controls={open ? menuId : undefined}
          unavailable={disabled}
          onClick={() => setOpen((value) => !value)}
        >
          <ChevronDown size={16} aria-hidden="true" />
        </Button>
      </div>
      {open ? (
        <div className="publishing-save-menu" id={menuId} role="menu" aria-label="Save options">
          <button
            ref={draftItem}
            type="button"
            role="menuitem"
            onClick={() => {
              closeToToggle()
              save(false)
            }}
          >
            Save as draft
          </button>
        </div>
      ) : null}
    </div>
  )
}
