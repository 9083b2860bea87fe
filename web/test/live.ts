// Reading the kit's live regions in component tests: its alert and status regions stand empty in
// the page until they have something to say, so a test waits for the words, not for the region.
import { screen, waitFor, within } from '@testing-library/react'

/** The alert that says the text, once one does (inside the container when one is given). */
export function findAlertSaying(text: string, container?: HTMLElement): Promise<HTMLElement> {
  const scope = container === undefined ? screen : within(container)
  return waitFor(() => {
    const alert = scope.getAllByRole('alert').find((element) => element.textContent?.includes(text))
    if (alert === undefined) throw new Error(`No alert says "${text}".`)
    return alert
  })
}
