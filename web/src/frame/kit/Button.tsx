import type { ButtonHTMLAttributes, MouseEvent, Ref } from 'react'

export interface UnavailableProps {
  /**
   * Refuses activation and reads as unavailable to assistive technology, yet keeps the keyboard
   * focus: for a control that is busy with its work, or waits for input, while it may hold the
   * focus. A disabled control hands the focus to the body, and enabling it does not give it back.
   */
  unavailable?: boolean
}

/**
 * The attributes and click handler of a control that may be unavailable: `aria-disabled` while it
 * is, and a click (a press, or Enter in its form) that does nothing then.
 */
export function unavailableProps<E extends HTMLElement>(
  unavailable: boolean,
  onClick: ((event: MouseEvent<E>) => void) | undefined,
): { 'aria-disabled': true | undefined; onClick: (event: MouseEvent<E>) => void } {
  return {
    'aria-disabled': unavailable ? true : undefined,
    onClick: (event) => {
      if (unavailable) {
        // Also keeps a submit button from sending its form.
        event.preventDefault()
        return
      }
      onClick?.(event)
    },
  }
}

export interface ButtonProps extends ButtonHTMLAttributes<HTMLButtonElement>, UnavailableProps {
  ref?: Ref<HTMLButtonElement>
}

/** A button that stays focusable while it is unavailable. */
export function Button({ unavailable = false, onClick, type = 'button', ref, ...rest }: ButtonProps) {
  return <button ref={ref} type={type} {...rest} {...unavailableProps(unavailable, onClick)} />
}
