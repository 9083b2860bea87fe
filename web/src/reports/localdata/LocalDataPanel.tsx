// The Local data side panel: where the data comes from (a workspace file, the example), whether
// the monthly figures are kept on the device, and clearing it all.
import { useEffect, useId, useLayoutEffect, useRef, useState, type ChangeEvent } from 'react'
import { Braces, FileUp, FlaskConical, Trash2 } from 'lucide-react'
import { Button, focusIsLost, handFocus, placeFocus } from '../../frame/kit'
import { exampleBudget, exampleData } from './example'
import { reveal } from './pieces'
import type { LocalFigures } from './store'
import { emptyLocalData, workRecordCount, type LocalData } from './vocabulary'
import { fileMessages, LocalDataError, maxFileBytes, readWorkspaceFile } from './workspaceFile'

export interface LocalDataPanelProps {
  figures: LocalFigures
  close: () => void
}

const defaultNumber = new Intl.NumberFormat()

/**
 * The file's text, checked for the workspace; the size is tested before a byte is read. A JSON text
 * is UTF-8: a file that is not is refused, never read with replacement characters in its names.
 * A leading byte order mark is skipped.
 */
export async function openWorkspaceFile(file: File, workspace: string): Promise<LocalData> {
  if (file.size > maxFileBytes) throw new LocalDataError(fileMessages.tooLarge)
  const bytes = await file.arrayBuffer()
  let text: string
  try {
    text = new TextDecoder('utf-8', { fatal: true }).decode(bytes)
  } catch {
    throw new LocalDataError(fileMessages.invalidJson)
  }
  return readWorkspaceFile(text, workspace)
}

/** The format by example: the first row of each example section, its last two months and a budget. */
export function exampleJson(workspace: string): string {
  const example = exampleData()
  return JSON.stringify(
    {
      workspace,
      staff: example.staff.slice(0, 1),
      queues: example.queues.slice(0, 1),
      approvals: example.approvals.slice(0, 1),
      activity: example.activity.slice(0, 1),
      months: example.months.slice(-2),
      budget: exampleBudget,
    },
    null,
    2,
  )
}

function JsonTemplate({ workspace }: { workspace: string }) {
  const [open, setOpen] = useState(false)
  const [text, setText] = useState('')
  return (
    <details
      className="ops-template"
      onToggle={(event) => {
        const isOpen = event.currentTarget.open
        setOpen(isOpen)
        // Filled on the first opening only; later openings keep the same text.
        if (isOpen && text === '') setText(exampleJson(workspace))
      }}
    >
      <summary>
        <Braces size={14} aria-hidden="true" />
        <span>JSON example</span>
        <span className="ops-marker" aria-hidden="true">
          {open ? '−' : '+'}
        </span>
      </summary>
      <textarea
        aria-label="Example JSON"
        rows={9}
        readOnly
        value={text}
        onFocus={(event) => event.currentTarget.select()}
      />
      <p className="ops-note">Copy the format and replace the examples. Omit unused sections. Amounts are in ZAR.</p>
    </details>
  )
}

type Reading =
  | { state: 'idle' }
  | { state: 'reading' }
  | { state: 'failed'; message: string }
  | { state: 'pending'; data: LocalData }

export function LocalDataPanel({ figures, close }: LocalDataPanelProps) {
  const { data, saved, example, replace, toggleExample, workspace } = figures
  const input = useRef<HTMLInputElement>(null)
  const openButton = useRef<HTMLButtonElement>(null)
  const loadButton = useRef<HTMLButtonElement>(null)
  const clearButton = useRef<HTMLButtonElement>(null)
  const removeButton = useRef<HTMLButtonElement>(null)
  const fileQuestion = useId()
  const clearQuestion = useId()
  const [reading, setReading] = useState<Reading>({ state: 'idle' })
  const [removing, setRemoving] = useState(false)
  // Each reading has its number; an answer for an older one, or after the panel closed, is dropped.
  const attempt = useRef(0)
  useEffect(
    () => () => {
      attempt.current += 1
    },
    [],
  )

  // The file question takes the focus from the button that asked for it, so that it is heard and
  // answered from the keyboard; focus the user put elsewhere meanwhile stays.
  const pending = reading.state === 'pending'
  useLayoutEffect(() => {
    if (pending && (focusIsLost() || document.activeElement === openButton.current)) placeFocus(loadButton.current)
  }, [pending])

  const records = workRecordCount(data)
  const hasData = saved || records > 0 || data.months.length > 0 || data.budget !== undefined

  const choose = (event: ChangeEvent<HTMLInputElement>) => {
    const file = event.currentTarget.files?.[0]
    // Cleared at once, so that choosing the same file again reads it again.
    event.currentTarget.value = ''
    if (!file) return
    const current = (attempt.current += 1)
    setReading({ state: 'reading' })
    setRemoving(false)
    openWorkspaceFile(file, workspace).then(
      (loaded) => {
        if (attempt.current === current) setReading({ state: 'pending', data: loaded })
      },
      (failure: unknown) => {
        if (attempt.current !== current) return
        setReading({
          state: 'failed',
          message: failure instanceof LocalDataError ? failure.message : 'Could not open the file.',
        })
      },
    )
  }

  const load = (pending: LocalData) => {
    if (replace(pending, saved)) close()
  }

  const remove = () => {
    if (replace(emptyLocalData(), false)) close()
  }

  const busy = reading.state === 'reading'

  return (
    <div className="ops-local">
      <p className="ops-note">
        {data.months.length} months · {defaultNumber.format(records)} work records
      </p>
      <div className="ops-choices">
        <button
          type="button"
          className="ops-button"
          onClick={() => {
            close()
            toggleExample()
          }}
        >
          <FlaskConical size={14} aria-hidden="true" />
          {example ? 'Exit example' : 'Preview example'}
        </button>
      </div>
      {example ? (
        <p className="ops-note">Example figures are fictional. Exit to return to your data.</p>
      ) : (
        <>
          <hr />
          <p className="ops-note">
            Open a workspace file from this device. Staff and work records stay in memory until sign-out.
          </p>
          <input ref={input} type="file" accept=".json,application/json" hidden onChange={choose} />
          <div className="ops-choices">
            {/* Unavailable, not disabled, while reading: it keeps the focus. */}
            <Button ref={openButton} className="ops-button" unavailable={busy} onClick={() => input.current?.click()}>
              <FileUp size={14} aria-hidden="true" />
              {busy ? 'Reading file…' : 'Open JSON file'}
            </Button>
          </div>
          {reading.state === 'failed' ? <p role="alert">{reading.message}</p> : null}
          {reading.state === 'pending' ? (
            <>
              <p id={fileQuestion}>
                {`Replace this workspace’s ${saved ? 'saved totals and ' : ''}session data with ${reading.data.months.length} months and ${workRecordCount(reading.data)} work records?`}
              </p>
              <div className="ops-choices">
                <button
                  ref={loadButton}
                  type="button"
                  className="ops-button ops-primary"
                  aria-describedby={fileQuestion}
                  onClick={() => load(reading.data)}
                >
                  Load file
                </button>
                <button
                  type="button"
                  className="ops-button"
                  onClick={() => {
                    // The question goes; the focus goes back to the button that asked it.
                    handFocus(openButton.current)
                    setReading({ state: 'idle' })
                  }}
                >
                  Cancel
                </button>
              </div>
            </>
          ) : null}
          <JsonTemplate workspace={workspace} />
          <hr />
          <label className="ops-check">
            <input type="checkbox" checked={saved} onChange={(event) => replace(data, event.currentTarget.checked)} />
            Save monthly figures on this device
          </label>
          <p className="ops-note">
            Only totals and budget are saved for this account and workspace. Turn off to remove the saved copy.
          </p>
          {hasData ? (
            <>
              <hr />
              {removing ? (
                <>
                  <p id={clearQuestion}>Remove this workspace’s local data, including saved totals?</p>
                  <div className="ops-choices" ref={reveal}>
                    <button
                      ref={removeButton}
                      type="button"
                      className="ops-button"
                      data-warning="true"
                      aria-describedby={clearQuestion}
                      onClick={remove}
                    >
                      Remove data
                    </button>
                    <button
                      type="button"
                      className="ops-button"
                      onClick={() => {
                        handFocus(() => clearButton.current)
                        setRemoving(false)
                      }}
                    >
                      Cancel
                    </button>
                  </div>
                </>
              ) : (
                <div className="ops-choices">
                  <button
                    ref={clearButton}
                    type="button"
                    className="ops-button"
                    onClick={() => {
                      // The question stands in the button's place and takes the focus.
                      handFocus(() => removeButton.current)
                      // A pending file goes with the question.
                      setReading((was) => (was.state === 'pending' ? { state: 'idle' } : was))
                      setRemoving(true)
                    }}
                  >
                    <Trash2 size={14} aria-hidden="true" />
                    Clear local data
                  </button>
                </div>
              )}
            </>
          ) : null}
        </>
      )}
    </div>
  )
}
