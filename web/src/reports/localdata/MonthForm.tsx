// The month form of the side panel: adds, edits and removes one completed month, and holds the
// one budget that applies to all months.
import { useLayoutEffect, useRef, useState, type FormEvent } from 'react'
import { handFocus, placeFocus } from '../../frame/kit'
import { addMonths, monthKey } from './months'
import { reveal } from './pieces'
import type { LocalFigures } from './store'
import {
  costCategories,
  costLabels,
  isDecimalMetric,
  usageLabels,
  usageMetrics,
  type Costs,
  type MonthRecord,
} from './vocabulary'
import { checkMonthlyTotals, LocalDataError, maxAmount } from './workspaceFile'

export interface MonthFormProps {
  figures: LocalFigures
  /** The month being edited, or none for a new month. */
  month?: string
  close: () => void
  /** Marks the panel as holding unsaved input. */
  changed: () => void
}

interface AmountFieldProps {
  name: string
  label: string
  decimal: boolean
  initial?: number
}

function AmountField({ name, label, decimal, initial }: AmountFieldProps) {
  return (
    <label>
      <span>{label}</span>
      <input
        type="number"
        name={name}
        required
        min="0"
        max={String(maxAmount)}
        step={decimal ? '0.01' : '1'}
        placeholder="0"
        defaultValue={initial === undefined ? '' : String(initial)}
      />
    </label>
  )
}

function numberField(form: HTMLFormElement, name: string): number {
  const field = form.elements.namedItem(name)
  return field instanceof HTMLInputElement ? Number(field.value) : Number.NaN
}

export function MonthForm({ figures, month, close, changed }: MonthFormProps) {
  const form = useRef<HTMLFormElement>(null)
  const [error, setError] = useState('')
  const [removing, setRemoving] = useState(false)
  const removeButton = useRef<HTMLButtonElement>(null)
  const confirmButton = useRef<HTMLButtonElement>(null)
  // The removal question takes the focus when it opens.
  useLayoutEffect(() => {
    if (removing) placeFocus(confirmButton.current)
  }, [removing])
  const { data } = figures
  const edited = month === undefined ? undefined : data.months.find((record) => record.month === month)
  const latest = addMonths(monthKey(new Date()), -1)
  const [initialMonth] = useState(() => month ?? (data.months.some((record) => record.month === latest) ? '' : latest))

  const fillZeros = () => {
    const fields = form.current?.querySelectorAll<HTMLInputElement>('fieldset input[type="number"]') ?? []
    for (const field of fields) {
      // A half-typed number reads as empty too; it is left for the form's own validation to stop.
      if (field.value === '' && !field.validity.badInput) field.value = '0'
    }
    changed()
  }

  const submit = (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault()
    const target = event.currentTarget
    const monthField = target.elements.namedItem('month')
    const budgetField = target.elements.namedItem('budget')
    const costs = {} as Costs
    for (const category of costCategories) costs[category] = numberField(target, category)
    const record = {
      month: monthField instanceof HTMLInputElement ? monthField.value : '',
      costs,
    } as MonthRecord
    for (const metric of usageMetrics) record[metric] = numberField(target, metric)
    const budgetText = budgetField instanceof HTMLInputElement ? budgetField.value : ''
    const others = data.months.filter((existing) => existing.month !== month)
    let totals
    try {
      totals = checkMonthlyTotals({
        months: [...others, record],
        budget: budgetText === '' ? undefined : Number(budgetText),
      })
    } catch (failure) {
      setError(failure instanceof LocalDataError ? failure.message : 'Check your figures.')
      return
    }
    setError('')
    // An empty budget field removes the budget for all months.
    if (figures.replace({ ...data, months: totals.months, budget: totals.budget })) close()
  }

  const confirmRemoval = () => {
    if (figures.replace({ ...data, months: data.months.filter((existing) => existing.month !== month) })) close()
  }

  return (
    <form ref={form} className="ops-month" onSubmit={submit} onChange={changed}>
      <label>
        <span>Completed month</span>
        <input
          type="month"
          name="month"
          required
          min="2000-01"
          max={latest}
          readOnly={month !== undefined}
          defaultValue={initialMonth}
        />
      </label>
      <fieldset>
        <legend>Usage</legend>
        {usageMetrics.map((metric) => (
          <AmountField
            key={metric}
            name={metric}
            label={usageLabels[metric]}
            decimal={isDecimalMetric(metric)}
            initial={edited?.[metric]}
          />
        ))}
      </fieldset>
      <fieldset>
        <legend>Spend · ZAR</legend>
        {costCategories.map((category) => (
          <AmountField
            key={category}
            name={category}
            label={costLabels[category]}
            decimal
            initial={edited?.costs[category]}
          />
        ))}
      </fieldset>
      <label>
        <span>Monthly budget · ZAR</span>
        <input
          type="number"
          name="budget"
          placeholder="Optional"
          min="0"
          max={String(maxAmount)}
          step="0.01"
          defaultValue={data.budget === undefined ? '' : String(data.budget)}
        />
      </label>
      <div className="ops-choices">
        <button type="button" className="ops-button" onClick={fillZeros}>
          Fill unused fields with zero
        </button>
      </div>
      <p className="ops-note">
        One budget applies to all months.{' '}
        {figures.saved ? 'Saved on this device.' : 'Session only. Use Local data to save on this device.'}
      </p>
      <p role="alert">{error}</p>
      <div className="ops-choices">
        <button type="submit" className="ops-button ops-primary">
          Save month
        </button>
        {month !== undefined ? (
          <button ref={removeButton} type="button" className="ops-button" onClick={() => setRemoving(true)}>
            Remove
          </button>
        ) : null}
      </div>
      {removing ? (
        <div className="ops-choices" ref={reveal}>
          <button ref={confirmButton} type="button" className="ops-button" data-warning="true" onClick={confirmRemoval}>
            Confirm removal
          </button>
          <button
            type="button"
            className="ops-button"
            onClick={() => {
              handFocus(removeButton.current)
              setRemoving(false)
            }}
          >
            Cancel
          </button>
        </div>
      ) : null}
    </form>
  )
}
