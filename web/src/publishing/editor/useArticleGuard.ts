import { useEffect } from 'react'
import { useLatest } from '../../frame/kit'
import type { NavigationGuard } from '../../frame/records'

export const discardQuestion = 'Discard unsaved article changes?'

export interface ArticleGuardInput {
  /** A command is in flight (read at the moment of asking, not at the last render). */
  busy: () => boolean
  dirty: boolean
  setGuard: (guard?: NavigationGuard) => void
}

/**
 * Keeps unsaved work: the desk's guard refuses at once while a command runs and asks before
 * dropping changes, and the web view asks its leave-page question on unload.
 */
export function useArticleGuard({ busy, dirty, setGuard }: ArticleGuardInput): void {
  const latest = useLatest({ busy, dirty })

  useEffect(() => {
    setGuard(() => {
      if (latest.current.busy()) return false
      if (!latest.current.dirty) return true
      return window.confirm(discardQuestion)
    })
    return () => setGuard()
  }, [setGuard, latest])

  const holding = dirty || busy()
  useEffect(() => {
    if (!holding) return
    const ask = (event: BeforeUnloadEvent) => {
      event.preventDefault()
      event.returnValue = ''
    }
    window.addEventListener('beforeunload', ask)
    return () => window.removeEventListener('beforeunload', ask)
  }, [holding])
}
