// The dotted wave lines behind the sign-in form, drawn in a 1440 by 400 view box.
// Higher lines sit lower and swing wider; each line is 97 points from x = -180 to 1620.

const POINTS = 96

function point(u: number, r: number, phase: number): [number, number] {
  const x = -180 + 1800 * u
  const y =
    128 +
    235 * Math.pow(r, 1.45) +
    Math.sin(9 * u + phase + 1.4 * r) * (30 + 61 * r) +
    Math.sin(17 * u - phase + 2 * r) * (11 + 16 * r)
  return [x, y]
}

/** One SVG path text per line: "M" then "L" points, each coordinate with one decimal. */
export function wavePaths(lines: number, phase: number): string[] {
  const paths: string[] = []
  for (let i = 0; i < lines; i++) {
    const r = i / lines
    const parts: string[] = []
    for (let k = 0; k <= POINTS; k++) {
      const [x, y] = point(k / POINTS, r, phase)
      parts.push((k === 0 ? 'M' : 'L') + x.toFixed(1) + ' ' + y.toFixed(1))
    }
    paths.push(parts.join(' '))
  }
  return paths
}

// Computed once when the console starts.
export const distantWaves = wavePaths(22, 2.2)
export const nearWaves = wavePaths(30, 0.1)
