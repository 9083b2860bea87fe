import {
  Briefcase,
  BuildingComplex,
  ClipboardList,
  House,
  Image,
  RotateCcwClock,
  ScrollText,
  ShieldUser,
} from 'lucide-react'
import { describe, expect, it } from 'vitest'
import {
  allSections,
  canHide,
  defineSection,
  findSection,
  layerOf,
  layers,
  pinnedSections,
  readySections,
  visibleGroups,
} from './index'

describe('navigation layers', () => {
  it('holds two layers with their groups in order', () => {
    expect(layers.map((layer) => [layer.id, layer.name, layer.Icon])).toEqual([
      ['operations', 'Operations', Briefcase],
      ['management', 'Management', BuildingComplex],
    ])
    expect(layers.map((layer) => layer.groups.map((group) => group.name))).toEqual([
      ['', 'Sales', 'Bookings', 'Stock', 'Logistics'],
      ['', 'Channels', 'People', 'Reports', 'Company', 'Connections'],
    ])
  })

  it('holds 43 distinct kebab-case sections, 29 of them with planned columns', () => {
    const ids = allSections.map((section) => section.id)
    expect(ids).toHaveLength(43)
    expect(new Set(ids).size).toBe(43)
    for (const id of ids) expect(id).toMatch(/^[a-z]+(-[a-z]+)*$/)
    expect(allSections.filter((section) => section.columns.length > 0)).toHaveLength(29)
    expect(ids.slice(0, 21)).toEqual(layers[0].groups.flatMap((group) => group.sections.map((section) => section.id)))
    expect(ids[0]).toBe('today')
    expect(ids[21]).toBe('overview')
    expect(ids[42]).toBe('connection-log')
  })

  it('gives every section an icon and a one-line about text', () => {
    for (const section of allSections) {
      expect(section.Icon).toBeTruthy()
      expect(section.about).toMatch(/^[A-Z].*\.$/)
      expect(section.about).not.toContain('\n')
    }
  })

  it.each([
    ['today', 'Today', House, 'Bookings, orders, deliveries and low stock for the day.', []],
    [
      'purchase-orders',
      'Purchase orders',
      ClipboardList,
      'Order stock from suppliers and receive it.',
      ['Purchase order', 'Supplier', 'Warehouse', 'Total', 'Expected', 'Status'],
    ],
    ['gallery', 'Gallery', Image, 'Photos and videos for the website.', ['Item', 'Album', 'Type', 'Added', 'Status']],
    ['staff', 'Staff', ShieldUser, 'Staff and their workload.', []],
    ['activity', 'Activity log', RotateCcwClock, 'Who changed what, and when.', []],
    ['company', 'Business details', BuildingComplex, 'Name, contacts, tax details and branding.', []],
    [
      'connection-log',
      'Connection log',
      ScrollText,
      'Every request from a connected system.',
      ['Request', 'Integration', 'When', 'Result'],
    ],
  ])('section %s', (id, name, Icon, about, columns) => {
    const section = findSection(id)
    expect(section).toMatchObject({ id, name, about, columns })
    expect(section?.Icon).toBe(Icon)
  })

  it('finds nothing for an id outside the table', () => {
    expect(findSection('settings')).toBeUndefined()
    expect(findSection('Orders')).toBeUndefined()
    expect(findSection('')).toBeUndefined()
  })

  it('defines a section without columns as having none', () => {
    expect(defineSection('x', 'X', House, 'About.').columns).toEqual([])
  })

  it('lists the ready and the pinned sections', () => {
    expect(readySections).toEqual(['overview', 'publishing', 'support', 'teams'])
    expect(pinnedSections).toEqual(['today', 'overview'])
  })
})

describe('layerOf', () => {
  it.each([
    ['today', 'operations'],
    ['vehicles', 'operations'],
    ['overview', 'management'],
    ['connection-log', 'management'],
    ['settings', undefined],
    ['unknown', undefined],
  ])('%s is in %s', (id, layer) => {
    expect(layerOf(id)).toBe(layer)
  })
})

describe('canHide', () => {
  it.each([
    ['today', false],
    ['overview', false],
    ['publishing', true],
    ['orders', true],
  ])('%s: %s', (id, expected) => {
    expect(canHide(id)).toBe(expected)
  })
})

describe('visibleGroups', () => {
  const shape = (layer: string, hidden: string[]) =>
    visibleGroups(layer, hidden).map((group) => [group.name, group.sections.map((section) => section.id)])

  it('keeps the pinned overview and drops a group left empty', () => {
    const groups = shape('management', ['overview', 'publishing', 'support', 'website', 'gallery'])
    expect(groups.map(([name]) => name)).toEqual(['', 'People', 'Reports', 'Company', 'Connections'])
    expect(groups[0]).toEqual(['', ['overview']])
  })

  it.each([
    ['nothing hidden', 'operations', [], ['', 'Sales', 'Bookings', 'Stock', 'Logistics']],
    ['today hidden', 'operations', ['today'], ['', 'Sales', 'Bookings', 'Stock', 'Logistics']],
    ['one of a group', 'operations', ['routes'], ['', 'Sales', 'Bookings', 'Stock', 'Logistics']],
    ['a whole group', 'operations', ['deliveries', 'routes', 'vehicles'], ['', 'Sales', 'Bookings', 'Stock']],
    ['ids of the other layer', 'operations', ['teams', 'overview'], ['', 'Sales', 'Bookings', 'Stock', 'Logistics']],
  ])('%s', (_label, layer, hidden, names) => {
    expect(shape(layer, hidden).map(([name]) => name)).toEqual(names)
  })

  it('takes out hidden sections and keeps the order of the rest', () => {
    const logistics = shape('operations', ['routes']).find(([name]) => name === 'Logistics')
    expect(logistics).toEqual(['Logistics', ['deliveries', 'vehicles']])
  })

  it('keeps only the pinned section when everything is hidden', () => {
    const everything = allSections.map((section) => section.id)
    expect(shape('operations', everything)).toEqual([['', ['today']]])
    expect(shape('management', everything)).toEqual([['', ['overview']]])
  })

  it('gives nothing for an unknown layer', () => {
    expect(visibleGroups('sales', [])).toEqual([])
  })
})
