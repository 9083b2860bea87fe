import type { Editor } from '@tiptap/core'
import { useEditorState } from '@tiptap/react'
import {
  Heading2,
  ImagePlus,
  Italic,
  LetterB,
  ListIndentDecrease,
  ListIndentIncrease,
  Pilcrow,
  Redo2,
  Strikethrough,
  Underline,
  Undo2,
  type LucideIcon,
} from 'lucide-react'
import { maxIndent } from './extensions'
import { currentIndent, indentBy } from './indent'
import { IconButton } from '../../frame/kit'

export interface ToolbarState {
  paragraph: boolean
  heading: boolean
  bold: boolean
  italic: boolean
  underline: boolean
  strike: boolean
  canUndo: boolean
  canRedo: boolean
  indent: number
}

export function readToolbarState(editor: Editor): ToolbarState {
  return {
    paragraph: editor.isActive('paragraph'),
    heading: editor.isActive('heading'),
    bold: editor.isActive('bold'),
    italic: editor.isActive('italic'),
    underline: editor.isActive('underline'),
    strike: editor.isActive('strike'),
    canUndo: editor.can().undo(),
    canRedo: editor.can().redo(),
    indent: currentIndent(editor),
  }
}

function sameState(a: ToolbarState, b: ToolbarState | null): boolean {
  return b !== null && (Object.keys(a) as (keyof ToolbarState)[]).every((key) => a[key] === b[key])
}

interface ToolButton {
  label: string
  Icon: LucideIcon
  pressed?: boolean
  disabled?: boolean
  run: () => void
}

export interface FormattingToolbarProps {
  editor: Editor
  disabled: boolean
  /** The body is at its block limit: no further image may be inserted. */
  full: boolean
  insertImage: () => void
}

export function FormattingToolbar({ editor, disabled, full, insertImage }: FormattingToolbarProps) {
  const state = useEditorState({
    editor,
    selector: ({ editor: current }) => readToolbarState(current),
    equalityFn: sameState,
  })
  const focused = () => editor.chain().focus()

  const buttons: ToolButton[] = [
    { label: 'Paragraph', Icon: Pilcrow, pressed: state.paragraph, run: () => focused().setParagraph().run() },
    {
      label: 'Section heading',
      Icon: Heading2,
      pressed: state.heading,
      run: () => focused().toggleHeading({ level: 2 }).run(),
    },
    { label: 'Bold', Icon: LetterB, pressed: state.bold, run: () => focused().toggleBold().run() },
    { label: 'Italic', Icon: Italic, pressed: state.italic, run: () => focused().toggleItalic().run() },
    { label: 'Underline', Icon: Underline, pressed: state.underline, run: () => focused().toggleUnderline().run() },
    { label: 'Strikethrough', Icon: Strikethrough, pressed: state.strike, run: () => focused().toggleStrike().run() },
    {
      label: 'Decrease indent',
      Icon: ListIndentDecrease,
      disabled: state.indent <= 0,
      run: () => indentBy(editor, -1),
    },
    {
      label: 'Increase indent',
      Icon: ListIndentIncrease,
      disabled: state.indent >= maxIndent,
      run: () => indentBy(editor, 1),
    },
    { label: 'Insert image', Icon: ImagePlus, disabled: full, run: insertImage },
    { label: 'Undo', Icon: Undo2, disabled: !state.canUndo, run: () => focused().undo().run() },
    { label: 'Redo', Icon: Redo2, disabled: !state.canRedo, run: () => focused().redo().run() },
  ]

  return (
    <fieldset className="publishing-formatting" aria-label="Article formatting" disabled={disabled}>
      {buttons.map(({ label, Icon, pressed, disabled: off, run }) => (
        <IconButton
          key={label}
          label={label}
          Icon={Icon}
          size={17}
          pressed={pressed}
          disabled={off}
          // The editor keeps its focus and selection; the command runs on click.
          onMouseDown={(event) => event.preventDefault()}
          onClick={() => {
            if (!disabled) run()
          }}
        />
      ))}
    </fieldset>
  )
}
