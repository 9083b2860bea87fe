// A lazily loaded component whose module starts loading when this is called, not at its first
// render. React's own lazy suspends on every first render, even of a module that has long
// arrived, and then holds the content back behind its fallback's reveal throttle; here a module
// that is in renders at once, and the fallback shows only while the module is really still
// on its way.
import { lazy, type ComponentType, type LazyExoticComponent } from 'react'

/** A thenable that hands over its value synchronously, so lazy resolves without suspending. */
function settled<V>(value: V): PromiseLike<V> {
  return {
    then<A = V, B = never>(onFulfilled?: ((value: V) => A | PromiseLike<A>) | null): PromiseLike<A | B> {
      if (!onFulfilled) return Promise.resolve(value as unknown as A)
      try {
        return Promise.resolve(onFulfilled(value))
      } catch (failure) {
        return Promise.reject(failure as Error)
      }
    },
  }
}

// eslint-disable-next-line @typescript-eslint/no-explicit-any -- lazy's own bound: any component, whatever its props
export function preloadedLazy<T extends ComponentType<any>>(
  load: () => PromiseLike<{ default: T }>,
): LazyExoticComponent<T> {
  let loaded: { default: T } | undefined
  const loading = Promise.resolve(load()).then((module) => {
    loaded = module
    return module
  })
  // A failed load reaches the page's error boundary through lazy, at the first render.
  loading.catch(() => undefined)
  // React only ever calls then on what the loader returns.
  return lazy(() => (loaded ? settled(loaded) : loading) as Promise<{ default: T }>)
}
