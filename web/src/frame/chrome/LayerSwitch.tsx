import { layers, type LayerId } from '../navigation'

export interface LayerSwitchProps {
  value: LayerId
  change: (layer: LayerId) => void
}

export function LayerSwitch({ value, change }: LayerSwitchProps) {
  return (
    <div className="console-layer-switch" role="group" aria-label="Operations or Management">
      {layers.map(({ id, name, Icon }) => (
        <button
          key={id}
          type="button"
          className="console-layer-button"
          aria-pressed={id === value}
          aria-label={name}
          title={name}
          onClick={() => change(id)}
        >
          <Icon size={15} strokeWidth={1.75} aria-hidden="true" />
        </button>
      ))}
    </div>
  )
}
