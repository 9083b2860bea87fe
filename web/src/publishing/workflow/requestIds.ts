// A command keeps its request id while exactly the same payload is sent again, so a retry after a
// lost answer cannot act twice; any change to the payload makes it a new command.

export interface RequestMemory {
  /** The slug and payload last sent, serialised. */
  serialised: string
  requestId: string
}

export function serialiseCommand(slug: string, payload: unknown): string {
  return JSON.stringify([slug, payload])
}

/** The memory after choosing the id for this payload; its `requestId` is the one to send. */
export function requestIdFor(
  memory: RequestMemory | undefined,
  serialised: string,
  draw: () => string = () => crypto.randomUUID(),
): RequestMemory {
  if (memory !== undefined && memory.serialised === serialised) return memory
  return { serialised, requestId: draw() }
}
