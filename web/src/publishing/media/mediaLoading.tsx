import { createContext, useCallback, useContext, useEffect, useState, type ReactNode } from 'react'
import { StatusLine } from '../../frame/kit'

export const mediaLoadingText = 'Loading private media…'

/** Counts one image as loading; the function it gives back counts it out. */
type Report = () => () => void

const MediaLoadingContext = createContext<Report | null>(null)

/**
 * One line for the private images inside, in the page before any of them: it says
 * "Loading private media…" once while any of them loads. An image shown in answer to an action
 * (inserted, or the preview entered) comes with its own text, which a screen reader would not
 * hear, and several would say it once each.
 */
export function MediaLoadingLine({ children }: { children: ReactNode }) {
  const [loading, setLoading] = useState(0)
  const report = useCallback<Report>(() => {
    setLoading((count) => count + 1)
    return () => setLoading((count) => count - 1)
  }, [])
  return (
    <MediaLoadingContext.Provider value={report}>
      {children}
      <div className="sr-only">
        <StatusLine>{loading > 0 ? mediaLoadingText : ''}</StatusLine>
      </div>
    </MediaLoadingContext.Provider>
  )
}

/** Counts towards the line around, while `loading`; true when there is such a line to say it. */
export function useMediaLoading(loading: boolean): boolean {
  const report = useContext(MediaLoadingContext)
  useEffect(() => (loading && report !== null ? report() : undefined), [loading, report])
  return report !== null
}
