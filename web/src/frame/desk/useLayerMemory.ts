import { useCallback, useEffect, useRef } from 'react'
import { useLatest } from '../kit'
import { layerOf, type LayerId } from '../navigation'

// Remembers the last page of each layer so the layer switch can return to it.
export function useLayerMemory(
  page: string,
  hidden: readonly string[],
  mayOpen: (page: string) => boolean,
  go: (page: string) => void,
  landing: string,
): (layer: LayerId) => void {
  const memory = useRef(new Map<LayerId, string>())

  useEffect(() => {
    const layer = layerOf(page)
    if (layer) memory.current.set(layer, page)
  }, [page])

  const latestRef = useLatest({ page, hidden, mayOpen, go, landing })

  return useCallback(
    (layer: LayerId) => {
      const now = latestRef.current
      if (layerOf(now.page) === layer) return
      const remembered = memory.current.get(layer)
      if (remembered && now.mayOpen(remembered) && !now.hidden.includes(remembered)) {
        now.go(remembered)
        return
      }
      now.go(layer === 'operations' ? 'today' : now.landing)
    },
    [latestRef],
  )
}
