import { afterEach, describe, expect, it } from 'vitest'
import { removedRowSuccessor } from './removedRowSuccessor'

afterEach(() => document.body.replaceChildren())

/** Fills the list with a grid of rows with these keys, each with its open button, and an empty state's action. */
function fill(list: HTMLElement, keys: string[], emptyAction = false): void {
  const rows = keys.map((key) => `<tr data-key="${key}"><td><button class="ops-open">${key}</button></td></tr>`)
  list.innerHTML =
    `<table class="ops-grid"><tbody>${rows.join('')}</tbody></table>` +
    (emptyAction ? '<div class="ops-empty"><button>Add member</button></div>' : '')
}

describe('removedRowSuccessor', () => {
  it.each<[string, string[], string, string[], boolean, string]>([
    ['the row that takes its place', ['a', 'b', 'c'], 'b', ['a', 'c'], false, 'c'],
    ['a row moved up from a later page', ['a', 'b'], 'b', ['a', 'd'], false, 'd'],
    ['the row before it when it was the last', ['a', 'b', 'c'], 'c', ['a', 'b'], false, 'b'],
    ["the empty list's action", ['a'], 'a', [], true, 'Add member'],
    ['the table when nothing else is left', ['a'], 'a', [], false, 'table'],
  ])('gives %s', (_, before, removed, after, emptyAction, expected) => {
    const list = document.createElement('div')
    document.body.append(list)
    fill(list, before)
    const successor = removedRowSuccessor(list, removed)
    // The list is drawn anew without the row, as after the service's answer.
    fill(list, after, emptyAction)
    const found = successor()
    expect(found?.tagName === 'TABLE' ? 'table' : found?.textContent).toBe(expected)
    expect(list.contains(found ?? null)).toBe(true)
  })
})
