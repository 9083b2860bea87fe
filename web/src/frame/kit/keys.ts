/**
 * React keys for a list whose records may repeat an id: the first use of a key is kept,
 * later ones get "#1", "#2", … Make one per render.
 */
export function uniqueKeys(): (base: string) => string {
  const seen = new Map<string, number>()
  return (base) => {
    const count = seen.get(base) ?? 0
    seen.set(base, count + 1)
    return count === 0 ? base : `${base}#${count}`
  }
}
