import { describe, expect, it } from 'vitest'
import { distantWaves, nearWaves, wavePaths } from './wavePaths'

const points = (path: string) => path.split(' ').reduce((count, piece) => count + (/^[ML]/.test(piece) ? 1 : 0), 0)

describe('wavePaths', () => {
  it.each([
    ['distant, first line', distantWaves[0], 'M-180.0 143.4 ', ' L1620.0 107.3'],
    ['near, first line', nearWaves[0], 'M-180.0 129.9 ', undefined],
    ['near, last line', nearWaves[29], undefined, ' L1620.0 275.1'],
  ])('%s', (_, path, start, end) => {
    if (start !== undefined) expect(path.slice(0, start.length)).toBe(start)
    if (end !== undefined) expect(path.slice(-end.length)).toBe(end)
  })

  it('makes one path per line, each of 97 points with one decimal', () => {
    expect(distantWaves).toHaveLength(22)
    expect(nearWaves).toHaveLength(30)
    for (const path of [...distantWaves, ...nearWaves]) {
      expect(points(path)).toBe(97)
      expect(path).toMatch(/^M-?\d+\.\d -?\d+\.\d( L-?\d+\.\d -?\d+\.\d){96}$/)
    }
  })

  it('is the same for the same arguments and follows the phase', () => {
    expect(wavePaths(22, 2.2)).toEqual(distantWaves)
    expect(wavePaths(3, 0.1)[0]).not.toBe(wavePaths(3, 0.2)[0])
  })

  it('spaces x evenly from -180 to 1620 and keeps the first line higher than the last', () => {
    const [line] = wavePaths(4, 0)
    const xs = line
      .split(/[ML]/)
      .filter(Boolean)
      .map((point) => Number(point.trim().split(' ')[0]))
    expect(xs[1]).toBeCloseTo(-161.25, 0)
    expect(xs[48]).toBe(720)
    const mean = (path: string) => {
      const ys = path
        .split(/[ML]/)
        .filter(Boolean)
        .map((point) => Number(point.trim().split(' ')[1]))
      return ys.reduce((sum, y) => sum + y, 0) / ys.length
    }
    const lines = wavePaths(10, 0)
    expect(mean(lines[9])).toBeGreaterThan(mean(lines[0]) + 150)
  })

  it('makes nothing for no lines', () => {
    expect(wavePaths(0, 1)).toEqual([])
  })
})
