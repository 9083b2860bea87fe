import type { ButtonHTMLAttributes, Ref } from 'react'
import type { LucideIcon } from 'lucide-react'
import { unavailableProps, type UnavailableProps } from './Button'

export interface IconButtonProps
  extends
    Omit<
      ButtonHTMLAttributes<HTMLButtonElement>,
      'children' | 'type' | 'aria-label' | 'aria-pressed' | 'aria-expanded'
    >,
    UnavailableProps {
  /** The button's accessible name, and its hover title unless `title` says more. */
  label: string
  Icon: LucideIcon
  /** The icon's size in pixels. */
  size?: number
  /** A toggle's state, for a button that switches a tool on and off. */
  pressed?: boolean
  /** Whether what the button opens is open. */
  expanded?: boolean
  ref?: Ref<HTMLButtonElement>
}

/** A button that shows only an icon: its name is the label, which the hover title repeats. */
export function IconButton({
  label,
  title,
  Icon,
  size = 16,
  pressed,
  expanded,
  unavailable = false,
  onClick,
  ref,
  ...rest
}: IconButtonProps) {
  return (
    <button
      ref={ref}
      type="button"
      className="publishing-icon-button"
      aria-label={label}
      title={title ?? label}
      aria-pressed={pressed}
      aria-expanded={expanded}
      {...rest}
      {...unavailableProps(unavailable, onClick)}
    >
      <Icon size={size} aria-hidden="true" />
    </button>
  )
}
