// The one page behind the seven local-data sections: the frame (title, source buttons, store
// error, side panel) around a table of work records or a page of monthly figures.
import './localdata/reports.css'
import { useCallback, useLayoutEffect, useRef, useState, type ReactNode, type RefObject } from 'react'
import { Database, FlaskConical, Plus, X, type LucideIcon } from 'lucide-react'
import { EmptyState, PageTop, useSidePanel, IconButton, focusIsLost, useFocusSuccessor } from '../frame/kit'
import { findSection, type Actor, type RegisterGuard } from '../frame/records'
import { ForecastView } from './localdata/ForecastView'
import { LocalDataPanel } from './localdata/LocalDataPanel'
import { MonthForm } from './localdata/MonthForm'
import { MonthlyFiguresView } from './localdata/MonthlyFiguresView'
import { useLocalFigures, type LocalFigures } from './localdata/store'
import { isMonthlyPage, isTablePage, workSections, type SectionId, type WorkRecord } from './localdata/vocabulary'
import { RecordDetails, WorkTable } from './localdata/WorkTable'

export interface LocalDataPageProps {
  /** The session's actor as signed in; its uid names the device copy. */
  actor: Actor
  workspace: string
  page: string
  guard: RegisterGuard
}

export type LocalDataPanelState =
  { kind: 'data' } | { kind: 'month'; month?: string } | { kind: 'detail'; row: WorkRecord }

export const discardMessage = 'Discard unsaved monthly figures?'

export function panelTitle(panel: LocalDataPanelState, page: string): string {
  if (panel.kind === 'month') return panel.month === undefined ? 'Add month' : 'Edit month'
  if (panel.kind === 'data' || isMonthlyPage(page) || !isTablePage(page)) return 'Local data'
  const noun = workSections[page].singular
  return noun.charAt(0).toUpperCase() + noun.slice(1)
}

/** "No staff loaded", …; the activity log says "activity". */
export function emptyTitle(page: string, title: string): string {
  if (isMonthlyPage(page)) return 'No monthly figures yet'
  return `No ${page === 'activity' ? 'activity' : title.toLowerCase()} loaded`
}

interface EmptyProps {
  page: string
  title: string
  Icon: LucideIcon
  openData: () => void
  addMonth: () => void
  preview: () => void
  previewButton: RefObject<HTMLButtonElement | null>
  /** Its first button, which stands in for "Edit month" when the last month goes. */
  firstButtonRef: RefObject<HTMLButtonElement | null>
  /** Where the focus goes from its first button when data comes and the block goes. */
  successor: () => Element | null
}

function LocalDataEmpty(props: EmptyProps) {
  const { page, title, Icon, openData, addMonth, preview, previewButton, firstButtonRef, successor } = props
  const monthly = isMonthlyPage(page)
  // The block goes under the focus once data comes (a month saved, a file loaded): its first
  // button's twin at the page top takes the focus; "Preview example" is handed on by the page.
  const leaving = useFocusSuccessor(successor)
  const first = useCallback(
    (node: HTMLButtonElement | null) => {
      firstButtonRef.current = node
      return leaving(node)
    },
    [firstButtonRef, leaving],
  )
  return (
    <EmptyState title={emptyTitle(page, title)} Icon={Icon}>
      <div className="ops-choices">
        {monthly ? (
          <button ref={first} type="button" className="ops-button" onClick={addMonth}>
            <Plus size={14} aria-hidden="true" />
            Add month
          </button>
        ) : (
          <button ref={first} type="button" className="ops-button" onClick={openData}>
            <Database size={14} aria-hidden="true" />
            Local data
          </button>
        )}
        <button ref={previewButton} type="button" className="ops-button" onClick={preview}>
          Preview example
        </button>
      </div>
    </EmptyState>
  )
}

interface BodyProps {
  page: string
  figures: LocalFigures
  title: string
  empty: ReactNode
  selected?: WorkRecord
  inspect: (row?: WorkRecord) => void
  edit: (month: string) => void
  editSuccessor: () => Element | null
  say: (text: string) => void
}

function LocalDataBody(props: BodyProps) {
  const { page, figures, title, empty, selected, inspect, edit, editSuccessor, say } = props
  if (page === 'forecast') return <ForecastView data={figures.data} empty={empty} />
  if (page === 'usage' || page === 'costs') {
    return (
      <MonthlyFiguresView
        page={page}
        data={figures.data}
        empty={empty}
        edit={figures.example ? undefined : edit}
        editSuccessor={editSuccessor}
      />
    )
  }
  if (!isTablePage(page)) return null
  const section: SectionId = page
  return (
    <WorkTable
      page={section}
      rows={figures.data[section]}
      title={title}
      empty={empty}
      selected={selected}
      inspect={inspect}
      say={say}
    />
  )
}

export default function LocalDataPage({ actor, workspace, page, guard }: LocalDataPageProps) {
  const figures = useLocalFigures(actor, workspace)
  const side = useSidePanel<LocalDataPanelState>(guard, discardMessage)
  const { panel, open, aside, finish: close } = side
  const section = findSection(page)
  const title = section?.name ?? ''
  const monthly = isMonthlyPage(page)
  const exitButton = useRef<HTMLButtonElement>(null)
  const previewButton = useRef<HTMLButtonElement>(null)
  const sourceButton = useRef<HTMLButtonElement>(null)
  const addMonthButton = useRef<HTMLButtonElement>(null)
  const emptyFirstButton = useRef<HTMLButtonElement>(null)
  const exampleShown = useRef(figures.example)

  // What the body shows, said through one line that stays while the body is made anew: the empty
  // state's title, or what the table reports (its count, or that nothing matches) for the view
  // it was made for.
  const [tableSaid, setTableSaid] = useState<{ view: unknown; text: string }>({ view: undefined, text: '' })
  const view = figures.viewKey
  const sayTable = useCallback((text: string) => setTableSaid({ view, text }), [view])
  const table = isTablePage(page) ? page : undefined
  const isEmpty = table === undefined ? figures.data.months.length === 0 : figures.data[table].length === 0
  const said = isEmpty
    ? emptyTitle(page, title)
    : table !== undefined && Object.is(tableSaid.view, view)
      ? tableSaid.text
      : ''

  // The button that turned the example on or off goes away under its own click: its counterpart
  // takes the focus ("Exit example", or "Preview example" when the page is empty again), else the
  // "Local data" button beside it.
  useLayoutEffect(() => {
    if (exampleShown.current === figures.example) return
    exampleShown.current = figures.example
    if (!focusIsLost()) return
    const target = figures.example ? exitButton.current : (previewButton.current ?? sourceButton.current)
    target?.focus()
  }, [figures.example])

  const openMonth = (month?: string) => open({ kind: 'month', month })
  const addMonth = () => {
    if (panel?.kind === 'month' && panel.month === undefined) open()
    else openMonth()
  }
  const toggleData = () => (panel?.kind === 'data' ? open() : open({ kind: 'data' }))
  const preview = () => {
    if (open() && !figures.example) figures.toggleExample()
  }
  const exitExample = () => {
    if (open() && figures.example) figures.toggleExample()
  }
  const inspect = (row?: WorkRecord) => {
    if (row) open({ kind: 'detail', row })
    else if (panel?.kind === 'detail') open()
  }

  if (!section) return null
  const empty = (
    <LocalDataEmpty
      page={page}
      title={title}
      Icon={section.Icon}
      openData={() => open({ kind: 'data' })}
      addMonth={() => openMonth()}
      preview={preview}
      previewButton={previewButton}
      firstButtonRef={emptyFirstButton}
      successor={() => (monthly ? addMonthButton.current : sourceButton.current)}
    />
  )

  return (
    <section className="publishing-workspace ops" aria-labelledby="ops-heading">
      <PageTop
        title={title}
        id="ops-heading"
        actions={
          <>
            {figures.example ? (
              <button
                ref={exitButton}
                type="button"
                className="ops-example"
                title="Exit example"
                aria-label="Exit example"
                onClick={exitExample}
              >
                <FlaskConical size={14} aria-hidden="true" />
                Example data
                <X size={14} aria-hidden="true" />
              </button>
            ) : null}
            <button
              ref={sourceButton}
              type="button"
              className="ops-source"
              title="Local data"
              aria-label="Local data"
              aria-expanded={panel?.kind === 'data'}
              onClick={toggleData}
            >
              <Database size={14} aria-hidden="true" />
              Local data
            </button>
            {monthly && !figures.example ? (
              <IconButton
                ref={addMonthButton}
                label="Add month"
                Icon={Plus}
                expanded={panel?.kind === 'month'}
                onClick={addMonth}
              />
            ) : null}
          </>
        }
      />
      {figures.error ? (
        <p role="alert" className="ops-error">
          {figures.error}
        </p>
      ) : null}
      {/* The page's live line: what the body now shows, for assistive technology only. */}
      <p className="ops-said sr-only" role="status">
        {said}
      </p>
      <div className="publishing-catalog-layout ops-layout" data-pane={panel ? 'true' : 'false'}>
        <div className="publishing-list-column ops-body">
          <LocalDataBody
            key={String(figures.viewKey)}
            page={page}
            figures={figures}
            title={title}
            empty={empty}
            selected={panel?.kind === 'detail' ? panel.row : undefined}
            inspect={inspect}
            edit={openMonth}
            editSuccessor={() => emptyFirstButton.current}
            say={sayTable}
          />
        </div>
        {panel ? (
          <aside
            key={panel.kind}
            ref={aside}
            tabIndex={-1}
            className="publishing-filter-pane ops-panel"
            aria-labelledby="ops-panel-title"
          >
            <div className="publishing-filter-heading">
              <h2 id="ops-panel-title">{panelTitle(panel, page)}</h2>
              <IconButton label="Close panel" Icon={X} onClick={() => open()} />
            </div>
            {panel.kind === 'data' ? <LocalDataPanel figures={figures} close={close} /> : null}
            {panel.kind === 'month' ? (
              <MonthForm
                key={panel.month ?? ''}
                figures={figures}
                month={panel.month}
                close={close}
                changed={side.changed}
              />
            ) : null}
            {panel.kind === 'detail' && isTablePage(page) ? <RecordDetails page={page} row={panel.row} /> : null}
          </aside>
        ) : null}
      </div>
    </section>
  )
}
