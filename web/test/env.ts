// Browser facilities that jsdom lacks, as controllable fakes. test/setup.ts installs them once per
// test file and resets them after every test; tests import the controllers from here.
import { act } from '@testing-library/react'
import { vi } from 'vitest'

// ---------------------------------------------------------------------------
// matchMedia

const defaultFeatures: Readonly<Record<string, string>> = {
  'prefers-color-scheme': 'light',
  'prefers-reduced-motion': 'no-preference',
  'prefers-contrast': 'no-preference',
  hover: 'hover',
  'any-hover': 'hover',
  pointer: 'fine',
  'any-pointer': 'fine',
}

let features: Record<string, string> = { ...defaultFeatures }

function lengthPx(value: string): number {
  const match = /^(-?\d*\.?\d+)(px|em|rem)?$/.exec(value.trim())
  if (!match) return Number.NaN
  const number = Number(match[1])
  return match[2] === 'em' || match[2] === 'rem' ? number * 16 : number
}

function featureHolds(name: string, value: string | undefined): boolean {
  const sizes: Record<string, () => number> = {
    width: () => window.innerWidth,
    height: () => window.innerHeight,
  }
  const range = /^(min|max)-(width|height)$/.exec(name)
  if (range) {
    const actual = sizes[range[2]]()
    const limit = lengthPx(value ?? '')
    return range[1] === 'min' ? actual >= limit : actual <= limit
  }
  if (name === 'width' || name === 'height') return value !== undefined && sizes[name]() === lengthPx(value)
  if (name === 'orientation') return value === (window.innerHeight >= window.innerWidth ? 'portrait' : 'landscape')
  const current = features[name]
  if (current === undefined) return false
  if (value === undefined) return current !== 'none' && current !== 'no-preference'
  return current === value
}

function partHolds(part: string): boolean {
  let text = part.trim().toLowerCase()
  let negate = false
  if (text.startsWith('not ')) {
    negate = true
    text = text.slice(4)
  } else if (text.startsWith('only ')) {
    text = text.slice(5)
  }
  let holds = true
  for (const raw of text.split(/\s+and\s+/)) {
    const term = raw.trim()
    if (term === '' || term === 'all' || term === 'screen') continue
    if (term === 'print') {
      holds = false
      continue
    }
    const feature = /^\(\s*([a-z-]+)\s*(?::\s*([^)]+?)\s*)?\)$/.exec(term)
    if (!feature || !featureHolds(feature[1], feature[2])) holds = false
  }
  return negate ? !holds : holds
}

/** Whether a media query holds for the current fake features and window size. */
export function evaluateMedia(query: string): boolean {
  return query.split(',').some(partHolds)
}

type ChangeListener = ((event: MediaQueryListEvent) => void) | { handleEvent(event: MediaQueryListEvent): void }

class FakeMediaQueryList extends EventTarget implements MediaQueryList {
  readonly media: string
  onchange: ((this: MediaQueryList, event: MediaQueryListEvent) => unknown) | null = null
  private last: boolean
  private legacy = new Set<(event: MediaQueryListEvent) => void>()

  constructor(query: string) {
    super()
    this.media = query
    this.last = evaluateMedia(query)
  }

  get matches(): boolean {
    return evaluateMedia(this.media)
  }

  addListener(listener: ((this: MediaQueryList, event: MediaQueryListEvent) => unknown) | null): void {
    if (listener && !this.legacy.has(listener)) {
      this.legacy.add(listener)
      mediaListenerCount += 1
    }
  }

  removeListener(listener: ((this: MediaQueryList, event: MediaQueryListEvent) => unknown) | null): void {
    if (listener && this.legacy.delete(listener)) mediaListenerCount -= 1
  }

  override addEventListener(
    type: string,
    listener: ChangeListener | EventListenerOrEventListenerObject | null,
    options?: boolean | AddEventListenerOptions,
  ): void {
    if (type === 'change' && listener) {
      const key = listenerKeys.get(this) ?? new Set<unknown>()
      listenerKeys.set(this, key)
      if (!key.has(listener)) {
        key.add(listener)
        mediaListenerCount += 1
      }
    }
    super.addEventListener(type, listener as EventListenerOrEventListenerObject | null, options)
  }

  override removeEventListener(
    type: string,
    listener: ChangeListener | EventListenerOrEventListenerObject | null,
    options?: boolean | EventListenerOptions,
  ): void {
    if (type === 'change' && listener && listenerKeys.get(this)?.delete(listener)) mediaListenerCount -= 1
    super.removeEventListener(type, listener as EventListenerOrEventListenerObject | null, options)
  }

  /** Fires "change" when the answer differs from the one last reported. */
  refresh(): void {
    const now = this.matches
    if (now === this.last) return
    this.last = now
    const event = Object.assign(new Event('change'), { matches: now, media: this.media }) as MediaQueryListEvent
    this.dispatchEvent(event)
    this.onchange?.call(this, event)
    for (const listener of [...this.legacy]) listener.call(this, event)
  }
}

const listenerKeys = new WeakMap<FakeMediaQueryList, Set<unknown>>()
let mediaLists: FakeMediaQueryList[] = []
let mediaListenerCount = 0
let matchMediaCalls = 0

function refreshMediaLists(): void {
  act(() => {
    for (const list of mediaLists) list.refresh()
  })
}

export const media = {
  /** Sets a feature ("prefers-color-scheme", "prefers-reduced-motion", "hover", "pointer" …) and fires the changes. */
  set(feature: string, value: string): void {
    features = { ...features, [feature]: value }
    refreshMediaLists()
  },
  /** Resizes the window (width and height media features follow) and fires "resize". */
  resize(width: number, height = window.innerHeight): void {
    Object.defineProperty(window, 'innerWidth', { configurable: true, writable: true, value: width })
    Object.defineProperty(window, 'innerHeight', { configurable: true, writable: true, value: height })
    act(() => {
      window.dispatchEvent(new Event('resize'))
    })
    refreshMediaLists()
  },
  get(feature: string): string | undefined {
    return features[feature]
  },
  /** "change" listeners still registered on media query lists: leaks show here. */
  get listenerCount(): number {
    return mediaListenerCount
  },
  get calls(): number {
    return matchMediaCalls
  },
  reset(): void {
    features = { ...defaultFeatures }
    Object.defineProperty(window, 'innerWidth', { configurable: true, writable: true, value: 1024 })
    Object.defineProperty(window, 'innerHeight', { configurable: true, writable: true, value: 768 })
    mediaLists = []
    mediaListenerCount = 0
    matchMediaCalls = 0
  },
}

function matchMedia(query: string): MediaQueryList {
  matchMediaCalls += 1
  const list = new FakeMediaQueryList(query)
  mediaLists.push(list)
  return list
}

// ---------------------------------------------------------------------------
// <dialog>

const modalDialogs = new Set<Element>()
let showModalCalls = 0
let closeCalls = 0

const focusableSelector =
  'input:not([disabled]), button:not([disabled]), select:not([disabled]), textarea:not([disabled]), a[href], [tabindex]:not([tabindex="-1"]), [contenteditable="true"]'

function dialogFocus(dialog: HTMLDialogElement): void {
  const target =
    dialog.querySelector<HTMLElement>('[autofocus]') ??
    (dialog.contains(document.activeElement) ? null : dialog.querySelector<HTMLElement>(focusableSelector))
  target?.focus()
}

function openDialog(dialog: HTMLDialogElement, modal: boolean): void {
  if (!dialog.isConnected && modal) throw new DOMException('The dialog is not connected.', 'InvalidStateError')
  if (dialog.open) {
    if (modal && !modalDialogs.has(dialog)) throw new DOMException('The dialog is already open.', 'InvalidStateError')
    return
  }
  dialog.setAttribute('open', '')
  if (modal) modalDialogs.add(dialog)
  dialogFocus(dialog)
}

function closeDialog(dialog: HTMLDialogElement, returnValue?: string): void {
  if (!dialog.open) return
  dialog.removeAttribute('open')
  modalDialogs.delete(dialog)
  if (returnValue !== undefined) dialog.returnValue = returnValue
  // Fired at once rather than in a later task, so tests need not wait for it.
  dialog.dispatchEvent(new Event('close'))
}

function topModal(): HTMLDialogElement | undefined {
  const open = [...modalDialogs].filter((dialog) => dialog.isConnected) as HTMLDialogElement[]
  return open[open.length - 1]
}

/** Escape on a modal dialog: "cancel", then close unless it was prevented (after every listener ran). */
function escapeDefault(event: KeyboardEvent): void {
  if (event.key !== 'Escape') return
  queueMicrotask(() => {
    if (event.defaultPrevented) return
    const dialog = topModal()
    if (!dialog) return
    act(() => {
      const cancel = new Event('cancel', { cancelable: true })
      if (dialog.dispatchEvent(cancel)) closeDialog(dialog)
    })
  })
}

export const dialogs = {
  /** Modal dialogs open in the document. */
  get modalCount(): number {
    return [...modalDialogs].filter((dialog) => dialog.isConnected).length
  },
  get showModalCalls(): number {
    return showModalCalls
  },
  get closeCalls(): number {
    return closeCalls
  },
  isModal(dialog: Element): boolean {
    return modalDialogs.has(dialog)
  },
  reset(): void {
    modalDialogs.clear()
    showModalCalls = 0
    closeCalls = 0
  },
}

// ---------------------------------------------------------------------------
// Object URLs

const liveUrls = new Map<string, Blob | MediaSource>()
let createdUrls: string[] = []
let revokedUrls: string[] = []
let urlSerial = 0

export const objectUrls = {
  /** Every URL made so far, in order. */
  get created(): readonly string[] {
    return createdUrls
  },
  get revoked(): readonly string[] {
    return revokedUrls
  },
  /** URLs made and not yet revoked: a leak shows as a non-empty list after unmount. */
  get live(): string[] {
    return [...liveUrls.keys()]
  },
  blobOf(url: string): Blob | MediaSource | undefined {
    return liveUrls.get(url)
  },
  reset(): void {
    liveUrls.clear()
    createdUrls = []
    revokedUrls = []
  },
}

function createObjectURL(object: Blob | MediaSource): string {
  urlSerial += 1
  const url = `blob:${window.location.origin}/object-${urlSerial}`
  liveUrls.set(url, object)
  createdUrls = [...createdUrls, url]
  return url
}

function revokeObjectURL(url: string): void {
  if (liveUrls.delete(url)) revokedUrls = [...revokedUrls, url]
}

// ---------------------------------------------------------------------------
// IntersectionObserver

class FakeIntersectionObserver implements IntersectionObserver {
  readonly root: Element | Document | null
  readonly rootMargin: string
  readonly thresholds: readonly number[]
  readonly targets = new Set<Element>()
  readonly callback: IntersectionObserverCallback

  constructor(callback: IntersectionObserverCallback, options: IntersectionObserverInit = {}) {
    this.callback = callback
    this.root = options.root ?? null
    this.rootMargin = options.rootMargin ?? '0px'
    const threshold = options.threshold ?? 0
    this.thresholds = Array.isArray(threshold) ? threshold : [threshold as number]
    observers.add(this)
  }

  observe(target: Element): void {
    this.targets.add(target)
  }

  unobserve(target: Element): void {
    this.targets.delete(target)
  }

  disconnect(): void {
    this.targets.clear()
    observers.delete(this)
  }

  takeRecords(): IntersectionObserverEntry[] {
    return []
  }
}

const observers = new Set<FakeIntersectionObserver>()

function entryFor(target: Element, isIntersecting: boolean): IntersectionObserverEntry {
  const rect = target.getBoundingClientRect()
  return {
    target,
    isIntersecting,
    intersectionRatio: isIntersecting ? 1 : 0,
    boundingClientRect: rect,
    intersectionRect: isIntersecting ? rect : new DOMRect(),
    rootBounds: null,
    time: performance.now(),
  }
}

export const intersections = {
  /** Reports the element as entering (true) or leaving (false) view to every observer watching it. */
  trigger(target: Element, isIntersecting = true): void {
    act(() => {
      for (const observer of [...observers]) {
        if (observer.targets.has(target)) observer.callback([entryFor(target, isIntersecting)], observer)
      }
    })
  },
  /** Whether some live observer watches the element. */
  isObserved(target: Element): boolean {
    return [...observers].some((observer) => observer.targets.has(target))
  },
  /** Observers that were made and not disconnected. */
  get liveObservers(): number {
    return observers.size
  },
  get observedCount(): number {
    return [...observers].reduce((sum, observer) => sum + observer.targets.size, 0)
  },
  reset(): void {
    observers.clear()
  },
}

// ---------------------------------------------------------------------------
// Web Animations

let animationsStarted = 0

function fakeAnimation(): Animation {
  const target = new EventTarget()
  const animation = Object.assign(target, {
    id: '',
    currentTime: null,
    startTime: null,
    playbackRate: 1,
    playState: 'running' as AnimationPlayState,
    pending: false,
    replaceState: 'active' as AnimationReplaceState,
    effect: null,
    timeline: null,
    oncancel: null as ((this: Animation, event: AnimationPlaybackEvent) => unknown) | null,
    onfinish: null as ((this: Animation, event: AnimationPlaybackEvent) => unknown) | null,
    onremove: null,
    ready: Promise.resolve(),
    finished: Promise.resolve(),
    cancel() {
      animation.playState = 'idle'
    },
    finish() {
      animation.playState = 'finished'
    },
    play() {},
    pause() {},
    reverse() {},
    persist() {},
    commitStyles() {},
    updatePlaybackRate() {},
  })
  const self = animation as unknown as Animation
  animation.ready = Promise.resolve(self) as unknown as Promise<void>
  animation.finished = Promise.resolve(self) as unknown as Promise<void>
  // Finishes at once: there is no clock to run it against.
  queueMicrotask(() => {
    if (animation.playState === 'idle') return
    animation.playState = 'finished'
    const event = new Event('finish') as AnimationPlaybackEvent
    target.dispatchEvent(event)
    animation.onfinish?.call(self, event)
  })
  return self
}

export const animations = {
  get started(): number {
    return animationsStarted
  },
  reset(): void {
    animationsStarted = 0
  },
}

// ---------------------------------------------------------------------------
// Installation

let scrollIntoViewCalls = 0

export const scrolling = {
  get scrollIntoViewCalls(): number {
    return scrollIntoViewCalls
  },
  reset(): void {
    scrollIntoViewCalls = 0
  },
}

function emptyRectList(): DOMRectList {
  const list: DOMRect[] = []
  return Object.assign(list, { item: (index: number) => list[index] ?? null }) as unknown as DOMRectList
}

function define(target: object, name: string, value: unknown): void {
  Object.defineProperty(target, name, { configurable: true, writable: true, value })
}

/** Installs every fake; called once by the setup file. */
export function installBrowserFakes(): void {
  define(window, 'matchMedia', matchMedia)

  const dialogProto = HTMLDialogElement.prototype
  define(dialogProto, 'showModal', function showModal(this: HTMLDialogElement) {
    showModalCalls += 1
    openDialog(this, true)
  })
  define(dialogProto, 'show', function show(this: HTMLDialogElement) {
    openDialog(this, false)
  })
  define(dialogProto, 'close', function close(this: HTMLDialogElement, returnValue?: string) {
    closeCalls += 1
    closeDialog(this, returnValue)
  })
  if (!('returnValue' in dialogProto)) define(dialogProto, 'returnValue', '')
  window.addEventListener('keydown', escapeDefault)

  // jsdom answers false for :modal; the fake knows which dialogs are modal.
  const matches = Element.prototype.matches
  define(Element.prototype, 'matches', function (this: Element, selector: string) {
    if (selector.trim() === ':modal') return modalDialogs.has(this)
    return matches.call(this, selector)
  })

  define(URL, 'createObjectURL', createObjectURL)
  define(URL, 'revokeObjectURL', revokeObjectURL)

  define(window, 'IntersectionObserver', FakeIntersectionObserver)
  if (!('ResizeObserver' in window)) {
    define(
      window,
      'ResizeObserver',
      class ResizeObserver {
        observe() {}
        unobserve() {}
        disconnect() {}
      },
    )
  }

  define(
    window,
    'confirm',
    vi.fn(() => true),
  )

  // Layout that ProseMirror asks for; jsdom lays nothing out, so everything is at 0.
  define(Range.prototype, 'getBoundingClientRect', () => new DOMRect())
  define(Range.prototype, 'getClientRects', emptyRectList)
  define(document, 'elementFromPoint', () => null)
  if (!('elementsFromPoint' in document)) define(document, 'elementsFromPoint', () => [])
  define(Element.prototype, 'scrollIntoView', function scrollIntoView() {
    scrollIntoViewCalls += 1
  })
  const scrollElement = function (this: Element, x?: number | ScrollToOptions, y?: number) {
    const options = typeof x === 'object' ? x : { left: x, top: y }
    if (options.top !== undefined) this.scrollTop = options.top
    if (options.left !== undefined) this.scrollLeft = options.left
  }
  define(Element.prototype, 'scrollTo', scrollElement)
  define(Element.prototype, 'scroll', scrollElement)
  define(window, 'scrollTo', () => {})
  define(window, 'scroll', () => {})

  define(Element.prototype, 'animate', function animate() {
    animationsStarted += 1
    return fakeAnimation()
  })
  define(Element.prototype, 'getAnimations', () => [])
  define(document, 'getAnimations', () => [])

  if (typeof crypto.randomUUID !== 'function') {
    define(crypto, 'randomUUID', () => {
      const bytes = crypto.getRandomValues(new Uint8Array(16))
      bytes[6] = (bytes[6] & 0x0f) | 0x40
      bytes[8] = (bytes[8] & 0x3f) | 0x80
      const hex = [...bytes].map((byte) => byte.toString(16).padStart(2, '0')).join('')
      return `${hex.slice(0, 8)}-${hex.slice(8, 12)}-${hex.slice(12, 16)}-${hex.slice(16, 20)}-${hex.slice(20)}`
    })
  }
}

/** Back to the starting state between tests. */
export function resetBrowserFakes(): void {
  media.reset()
  dialogs.reset()
  objectUrls.reset()
  intersections.reset()
  animations.reset()
  scrolling.reset()
  vi.mocked(window.confirm)
    .mockReset()
    .mockImplementation(() => true)
}
