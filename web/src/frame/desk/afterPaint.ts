/**
 * Runs `work` once the page has drawn its next frame. A confirmation question blocks the page
 * until it is answered, so whatever changed on screen just before it (a closed palette) must
 * reach the screen first: the animation frame comes before that frame's paint, the task after it.
 */
export function afterPaint(work: () => void): void {
  requestAnimationFrame(() => {
    setTimeout(work, 0)
  })
}
