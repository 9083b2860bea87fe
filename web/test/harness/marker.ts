/** Set on the harness page's root; the shipped bundle must never contain it. */
export const harnessMarker = 'qel-test-harness-page:5b07e2'
