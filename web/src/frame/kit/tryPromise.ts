/**
 * Runs `run` now and answers with its result as a promise: a synchronous throw becomes a
 * rejection, so a caller has one road for every failure.
 */
export function tryPromise<T>(run: () => T | PromiseLike<T>): Promise<T> {
  return new Promise<T>((resolve) => resolve(run()))
}
