import { act, fireEvent, render, screen } from '@testing-library/react'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { media } from '../../../test/env'
import { SignInWaves } from './SignInWaves'

interface Recorded {
  target: Element
  keyframes: Keyframe[]
  options: KeyframeAnimationOptions
  state: 'running' | 'paused' | 'cancelled'
  animation: Animation
}

let recorded: Recorded[] = []

function recordAnimations() {
  recorded = []
  vi.spyOn(Element.prototype, 'animate').mockImplementation(function (this: Element, keyframes, options) {
    const entry = { target: this, keyframes, options, state: 'running' } as Recorded
    entry.animation = {
      play: () => {
        if (entry.state !== 'cancelled') entry.state = 'running'
      },
      pause: () => {
        if (entry.state !== 'cancelled') entry.state = 'paused'
      },
      cancel: () => {
        entry.state = 'cancelled'
      },
    } as unknown as Animation
    recorded.push(entry)
    return entry.animation
  })
}

const live = () => recorded.filter((entry) => entry.state !== 'cancelled')
const states = () => live().map((entry) => entry.state)

function setVisibility(state: 'visible' | 'hidden') {
  Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => state })
  act(() => {
    document.dispatchEvent(new Event('visibilitychange'))
  })
}

beforeEach(() => recordAnimations())
afterEach(() => {
  vi.restoreAllMocks()
  setVisibility('visible')
})

describe('SignInWaves', () => {
  it('starts the distant set half-way through its pass and the near set from its start', () => {
    const { container } = render(<SignInWaves />)
    const [distant, near] = container.querySelectorAll('svg')
    expect(recorded.map((entry) => entry.target)).toEqual([distant, near])
    const transforms = [
      { transform: 'translate3d(-3%, 1%, 0) rotate(-1.5deg)' },
      { transform: 'translate3d(3%, -2%, 0) rotate(1.5deg)' },
    ]
    expect(recorded[0].keyframes).toEqual(transforms)
    expect(recorded[1].keyframes).toEqual(transforms)
    expect(recorded[0].options).toEqual({
      duration: 18000,
      delay: -9000,
      easing: 'ease-in-out',
      iterations: Infinity,
      direction: 'alternate',
    })
    expect(recorded[1].options).toEqual({
      duration: 14000,
      easing: 'ease-in-out',
      iterations: Infinity,
      direction: 'alternate',
    })
    expect(states()).toEqual(['running', 'running'])
  })

  it('draws the two sets with their own gradients, hidden from assistive technology', () => {
    const { container } = render(<SignInWaves />)
    const background = container.querySelector('[aria-hidden="true"]') as HTMLElement
    const [distant, near] = background.querySelectorAll('svg')
    expect(distant.querySelectorAll('path')).toHaveLength(22)
    expect(near.querySelectorAll('path')).toHaveLength(30)
    expect(distant.querySelector('path')).toHaveAttribute('stroke', 'url(#console-distant-wave)')
    expect(near.querySelector('path')).toHaveAttribute('stroke-dasharray', '1 5')
    expect(distant.getAttribute('viewBox')).toBe('0 0 1440 400')
    expect(distant.getAttribute('preserveAspectRatio')).toBe('none')
    expect(background.contains(screen.getByRole('button'))).toBe(false)
  })

  it('pauses and plays on the control, which names what it will do', () => {
    render(<SignInWaves />)
    fireEvent.click(screen.getByRole('button', { name: 'Pause waves' }))
    expect(states()).toEqual(['paused', 'paused'])
    fireEvent.click(screen.getByRole('button', { name: 'Play waves' }))
    expect(states()).toEqual(['running', 'running'])
    expect(recorded).toHaveLength(2)
  })

  it('pauses while the document is hidden and resumes only when the user had not paused', () => {
    render(<SignInWaves />)
    setVisibility('hidden')
    expect(states()).toEqual(['paused', 'paused'])
    setVisibility('visible')
    expect(states()).toEqual(['running', 'running'])

    fireEvent.click(screen.getByRole('button', { name: 'Pause waves' }))
    setVisibility('hidden')
    setVisibility('visible')
    expect(states()).toEqual(['paused', 'paused'])
  })

  it('stops the waves and hides the control under reduced motion, and starts them afresh after', () => {
    render(<SignInWaves />)
    media.set('prefers-reduced-motion', 'reduce')
    expect(live()).toHaveLength(0)
    expect(screen.queryByRole('button')).toBeNull()

    media.set('prefers-reduced-motion', 'no-preference')
    expect(recorded).toHaveLength(4)
    expect(recorded[2].options.delay).toBe(-9000)
    expect(states()).toEqual(['running', 'running'])
    expect(screen.getByRole('button', { name: 'Pause waves' })).toBeInTheDocument()
  })

  it('never starts under reduced motion', () => {
    media.set('prefers-reduced-motion', 'reduce')
    render(<SignInWaves />)
    expect(recorded).toHaveLength(0)
    expect(screen.queryByRole('button')).toBeNull()
  })

  it('cancels its animations and drops its listeners when it goes away', () => {
    const before = media.listenerCount
    const { unmount } = render(<SignInWaves />)
    expect(media.listenerCount).toBe(before + 1)
    unmount()
    expect(live()).toHaveLength(0)
    expect(media.listenerCount).toBe(before)
    setVisibility('visible')
    expect(recorded).toHaveLength(2)
  })
})
