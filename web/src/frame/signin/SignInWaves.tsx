import { Pause, Play } from 'lucide-react'
import { useCallback, useEffect, useRef, useState, type Ref } from 'react'
import { distantWaves, nearWaves } from './wavePaths'

export const reducedMotionQuery = '(prefers-reduced-motion: reduce)'

const drift: Keyframe[] = [
  { transform: 'translate3d(-3%, 1%, 0) rotate(-1.5deg)' },
  { transform: 'translate3d(3%, -2%, 0) rotate(1.5deg)' },
]

// The distant set starts half-way through its first pass, so the two sets never move in step.
const distantTiming: KeyframeAnimationOptions = {
  duration: 18000,
  delay: -9000,
  easing: 'ease-in-out',
  iterations: Infinity,
  direction: 'alternate',
}
const nearTiming: KeyframeAnimationOptions = {
  duration: 14000,
  easing: 'ease-in-out',
  iterations: Infinity,
  direction: 'alternate',
}

function motionQuery(): MediaQueryList | null {
  return typeof window.matchMedia === 'function' ? window.matchMedia(reducedMotionQuery) : null
}

interface WaveSetProps {
  gradient: string
  stops: readonly [offset: string, color: string, opacity?: string][]
  paths: readonly string[]
  width: number
  dash: string
  className: string
  svg: Ref<SVGSVGElement>
}

function WaveSet({ gradient, stops, paths, width, dash, className, svg }: WaveSetProps) {
  return (
    <svg ref={svg} className={className} viewBox="0 0 1440 400" preserveAspectRatio="none" focusable="false">
      <defs>
        <linearGradient id={gradient}>
          {stops.map(([offset, color, opacity]) => (
            <stop key={offset} offset={offset} stopColor={color} stopOpacity={opacity} />
          ))}
        </linearGradient>
      </defs>
      {paths.map((d, index) => (
        <path
          key={index}
          d={d}
          fill="none"
          stroke={`url(#${gradient})`}
          strokeWidth={width}
          strokeDasharray={dash}
          strokeLinecap="round"
          vectorEffect="non-scaling-stroke"
        />
      ))}
    </svg>
  )
}

/** The animated background of the sign-in frame, with its pause control. */
export function SignInWaves() {
  const distant = useRef<SVGSVGElement>(null)
  const near = useRef<SVGSVGElement>(null)
  const running = useRef<Animation[]>([])
  const pausedNow = useRef(false)
  const [paused, setPaused] = useState(false)
  const [reduced, setReduced] = useState(() => motionQuery()?.matches === true)

  const apply = useCallback(() => {
    if (motionQuery()?.matches === true) {
      for (const animation of running.current) animation.cancel()
      running.current = []
      return
    }
    if (running.current.length === 0) {
      const sets: [SVGSVGElement | null, KeyframeAnimationOptions][] = [
        [distant.current, distantTiming],
        [near.current, nearTiming],
      ]
      for (const [element, timing] of sets) {
        if (element && typeof element.animate === 'function') running.current.push(element.animate(drift, timing))
      }
    }
    const hold = pausedNow.current || document.visibilityState === 'hidden'
    for (const animation of running.current) {
      if (hold) animation.pause()
      else animation.play()
    }
  }, [])

  useEffect(() => {
    const query = motionQuery()
    const motionChanged = () => {
      setReduced(query?.matches === true)
      apply()
    }
    apply()
    query?.addEventListener('change', motionChanged)
    document.addEventListener('visibilitychange', apply)
    return () => {
      query?.removeEventListener('change', motionChanged)
      document.removeEventListener('visibilitychange', apply)
      for (const animation of running.current) animation.cancel()
      running.current = []
    }
  }, [apply])

  const flip = () => {
    pausedNow.current = !pausedNow.current
    setPaused(pausedNow.current)
    apply()
  }

  return (
    <>
      <div className="console-waves" aria-hidden="true">
        <div className="console-waves-glow" />
        <WaveSet
          svg={distant}
          className="console-waves-set console-waves-distant"
          gradient="console-distant-wave"
          stops={[
            ['0', '#3c928e', '0.15'],
            ['0.47', '#74b6d0'],
            ['1', '#4e6fbc', '0.3'],
          ]}
          paths={distantWaves}
          width={1}
          dash="1 6"
        />
        <WaveSet
          svg={near}
          className="console-waves-set console-waves-near"
          gradient="console-near-wave"
          stops={[
            ['0', '#86d9b7', '0.55'],
            ['0.48', '#4cadc5', '0.28'],
            ['1', '#9ba7f8', '0.9'],
          ]}
          paths={nearWaves}
          width={0.85}
          dash="1 5"
        />
        <div className="console-waves-shade" />
      </div>
      {!reduced && (
        <button type="button" className="console-waves-control" onClick={flip}>
          {paused ? <Play size={14} aria-hidden="true" /> : <Pause size={14} aria-hidden="true" />}
          {paused ? 'Play waves' : 'Pause waves'}
        </button>
      )}
    </>
  )
}
