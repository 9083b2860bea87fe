import { useCallback, useEffect, useRef, useState } from 'react'
import { tryPromise, useLatest, type Feedback } from '../kit'
import { findSection } from '../navigation'
import { errorMessage, type StaffApi } from '../service'
import type { SectionsChoice } from '../desk/settingsArea'

export const sectionsPath = '/staff/sections'
export const discardSectionsQuestion = 'Discard your section changes?'
export const sectionsSavedText = 'Sections saved.'

const noFeedback: Feedback = { text: '', error: false }

/** The draft differs from the saved list: another length, or a hidden id the saved list lacks. */
export function isDirty(draft: readonly string[], hidden: readonly string[]): boolean {
  return draft.length !== hidden.length || draft.some((id) => !hidden.includes(id))
}

/**
 * The `hidden` list of a save's answer, or undefined when the answer holds no
 * list of known section ids: the sidebar must not take anything else.
 */
export function savedSections(answer: unknown): string[] | undefined {
  if (typeof answer !== 'object' || answer === null) return undefined
  const hidden = (answer as Record<string, unknown>).hidden
  if (!Array.isArray(hidden)) return undefined
  if (!hidden.every((id): id is string => typeof id === 'string' && findSection(id) !== undefined)) return undefined
  return [...hidden]
}

class UnreadableAnswer extends Error {}

export interface SectionChoice {
  draft: readonly string[]
  dirty: boolean
  busy: boolean
  feedback: Feedback
  /** Shows a section (removes it from the draft) or hides it (appends it). */
  setShown: (id: string, shown: boolean) => void
  showAll: () => void
  save: () => void
}

export function useSectionChoice(api: StaffApi, choice: SectionsChoice): SectionChoice {
  const { workspace, hidden, guard, saved } = choice
  const [draft, setDraft] = useState<readonly string[]>(() => [...hidden])
  const [busy, setBusy] = useState(false)
  const [feedback, setFeedback] = useState<Feedback>(noFeedback)
  const dirty = isDirty(draft, hidden)

  // The guard is asked later, outside render; it must see the latest state.
  const dirtyNow = useLatest(dirty)
  const saving = useRef(false)

  useEffect(() => {
    guard(() => !dirtyNow.current || window.confirm(discardSectionsQuestion))
    return () => guard()
  }, [guard, dirtyNow])

  const setShown = useCallback((id: string, shown: boolean) => {
    setFeedback(noFeedback)
    setDraft((was) => (shown ? was.filter((other) => other !== id) : was.includes(id) ? was : [...was, id]))
  }, [])

  const showAll = useCallback(() => {
    setFeedback(noFeedback)
    setDraft([])
  }, [])

  const save = useCallback(() => {
    if (saving.current) return
    saving.current = true
    setBusy(true)
    setFeedback(noFeedback)
    const body = { hidden: [...draft] }
    // The save passes no signal: once sent, its answer is what the service now holds.
    // A client that throws before answering fails like one whose answer rejects.
    tryPromise(() => api.forDesk(workspace).json(sectionsPath, { body }))
      .then((answer) => {
        const stored = savedSections(answer)
        if (!stored) throw new UnreadableAnswer()
        saved(stored)
        setFeedback({ text: sectionsSavedText, error: false })
      })
      .catch((failure: unknown) => setFeedback({ text: errorMessage(failure), error: true }))
      .finally(() => {
        saving.current = false
        setBusy(false)
      })
  }, [api, draft, saved, workspace])

  return { draft, dirty, busy, feedback, setShown, showAll, save }
}
