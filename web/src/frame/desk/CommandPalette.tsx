import { useEffect, useRef, useState, type KeyboardEvent, type MouseEvent, type SyntheticEvent } from 'react'
import { Search } from 'lucide-react'
import { canTakeFocus } from '../kit'
import { afterPaint } from './afterPaint'
import type { PaletteCommand } from './paletteCommands'

export interface CommandPaletteProps {
  commands: readonly PaletteCommand[]
  close: () => void
}

export function CommandPalette({ commands, close }: CommandPaletteProps) {
  const dialog = useRef<HTMLDialogElement>(null)
  const search = useRef<HTMLInputElement>(null)
  const list = useRef<HTMLDivElement>(null)
  const [text, setText] = useState('')

  useEffect(() => {
    const element = dialog.current
    if (!element) return
    if (!element.open) element.showModal()
    search.current?.focus()
    return () => {
      if (element.open) element.close()
    }
  }, [])

  const needle = text.toLowerCase()
  const matches = commands.filter((command) => command.label.toLowerCase().includes(needle))

  const choose = (command: PaletteCommand) => {
    close()
    // Closing gave the focus back to where the palette was opened from.
    const origin = document.activeElement
    afterPaint(() => {
      command.run()
      // A guard's declined question may have left the focus elsewhere; the road out is Escape's.
      if (canTakeFocus(origin) && document.activeElement !== origin) origin.focus()
    })
  }

  const onSearchKey = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Escape') {
      // Some engines' search fields keep Escape for clearing themselves, so the
      // dialog never hears its cancel; the palette closes from here instead.
      event.preventDefault()
      close()
    } else if (event.key === 'ArrowDown') {
      const first = list.current?.querySelector<HTMLButtonElement>('[data-command]')
      if (first) {
        event.preventDefault()
        first.focus()
      }
    } else if (event.key === 'Enter') {
      event.preventDefault()
      if (matches.length === 1) choose(matches[0])
    }
  }

  // Escape: the palette closes through the desk, never by the dialog on its own.
  const onCancel = (event: SyntheticEvent<HTMLDialogElement>) => {
    event.preventDefault()
    close()
  }

  const onBackdrop = (event: MouseEvent<HTMLDialogElement>) => {
    if (event.target === event.currentTarget) close()
  }

  return (
    <dialog
      ref={dialog}
      className="console-palette"
      aria-label="Console commands"
      onCancel={onCancel}
      onClick={onBackdrop}
    >
      <div className="console-palette-body">
        <div className="console-palette-search">
          <Search size={16} strokeWidth={1.75} aria-hidden="true" />
          <input
            ref={search}
            type="search"
            aria-label="Find a command"
            placeholder="Find a command…"
            value={text}
            onChange={(event) => setText(event.target.value)}
            onKeyDown={onSearchKey}
          />
          <button type="button" className="console-palette-escape" onClick={close}>
            Esc
          </button>
        </div>
        <div ref={list} className="console-palette-list">
          {matches.length === 0 ? (
            <p className="console-palette-empty">No matching commands.</p>
          ) : (
            matches.map((command) => (
              <button
                key={command.label}
                type="button"
                className="console-palette-command"
                data-command={command.label}
                onClick={() => choose(command)}
              >
                {command.label}
              </button>
            ))
          )}
        </div>
      </div>
    </dialog>
  )
}
