import { useEffect, useState } from 'react'
import { errorMessage } from '../../frame/records'
import type { StaffApi } from '../../frame/records'
import { mediaItemPath, readMedia } from '../service'

export type PrivateImageState =
  { path: string; url: string; error?: undefined } | { path: string; error: string; url?: undefined }

interface Stored {
  api: StaffApi
  state: PrivateImageState
}

/**
 * A private image as an object URL, read through the client. Each load owns its one URL and
 * revokes it when another image, another client or nothing takes its place, so nothing stale shows.
 */
export function usePrivateImage(
  api: StaffApi,
  slug: string,
  mediaId: string | undefined,
): PrivateImageState | undefined {
  const path = mediaId ? mediaItemPath(slug, mediaId) : ''
  const [stored, setStored] = useState<Stored | undefined>(undefined)

  useEffect(() => {
    if (!mediaId) return
    const controller = new AbortController()
    let url: string | undefined
    readMedia(api, slug, mediaId, controller.signal).then(
      (bytes) => {
        if (controller.signal.aborted) return
        url = URL.createObjectURL(bytes)
        setStored({ api, state: { path, url } })
      },
      (failure: unknown) => {
        if (controller.signal.aborted) return
        setStored({ api, state: { path, error: errorMessage(failure) } })
      },
    )
    return () => {
      controller.abort()
      if (url !== undefined) URL.revokeObjectURL(url)
    }
  }, [api, slug, mediaId, path])

  if (!mediaId || stored === undefined || stored.api !== api || stored.state.path !== path) return undefined
  return stored.state
}
