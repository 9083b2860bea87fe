import {
  Activity,
  Banknote,
  Bell,
  Boxes,
  Briefcase,
  BuildingComplex,
  Cable,
  CalendarCheck,
  CalendarClock,
  CarFront,
  ChartColumn,
  ChartSpline,
  CircleUser,
  ClipboardList,
  Contact,
  CreditCard,
  DoorOpen,
  FileUp,
  Globe,
  HandCoins,
  Handshake,
  Headphones,
  House,
  Image as ImageIcon,
  KeyRound,
  Layers,
  LayoutGrid,
  ListChecks,
  MapPin,
  Newspaper,
  Package,
  Percent,
  RotateCcwClock,
  Route,
  ScrollText,
  ShieldUser,
  ShoppingCart,
  Sparkles,
  Ticket,
  Truck,
  UsersRound,
  Utensils,
  Wallet,
  Warehouse,
  type LucideIcon,
} from 'lucide-react'
import type { Layer, LayerId, Section, SectionGroup } from './types'

export function defineSection(
  id: string,
  name: string,
  Icon: LucideIcon,
  about: string,
  columns: readonly string[] = [],
): Section {
  return { id, name, Icon, about, columns }
}

export const layers: readonly Layer[] = [
  {
    id: 'operations',
    name: 'Operations',
    Icon: Briefcase,
    groups: [
      {
        name: '',
        sections: [defineSection('today', 'Today', House, 'Bookings, orders, deliveries and low stock for the day.')],
      },
      {
        name: 'Sales',
        sections: [
          defineSection(
            'orders',
            'Orders',
            ShoppingCart,
            'Create orders, take payment and follow each one to completion.',
            ['Order', 'Client', 'Total', 'Payment', 'Date', 'Status'],
          ),
          defineSection('payments', 'Payments', Banknote, 'Payments, refunds and receipts.', [
            'Payment',
            'Client',
            'Method',
            'Amount',
            'Date',
            'Status',
          ]),
          defineSection('clients', 'Clients', Contact, 'Client details, notes, visits and spending.', [
            'Client',
            'Email',
            'Phone',
            'Last visit',
            'Total spent',
            'Status',
          ]),
          defineSection('pipeline', 'Sales pipeline', HandCoins, 'Deals from first contact to close.', [
            'Deal',
            'Client',
            'Owner',
            'Value',
            'Expected close',
            'Stage',
          ]),
          defineSection('promotions', 'Promotions', Percent, 'Discounts and offers.', [
            'Promotion',
            'Applies to',
            'Discount',
            'Starts',
            'Ends',
            'Status',
          ]),
        ],
      },
      {
        name: 'Bookings',
        sections: [
          defineSection('bookings', 'Bookings', CalendarCheck, 'Appointments and reservations.', [
            'Client',
            'Service',
            'Staff',
            'When',
            'Location',
            'Status',
          ]),
          defineSection('schedule', 'Schedule', CalendarClock, 'Opening hours, holidays and staff shifts.', [
            'Day',
            'Opens',
            'Closes',
            'Location',
            'Staff',
          ]),
          defineSection('services', 'Services', Sparkles, 'What clients can book, with prices and durations.', [
            'Service',
            'Category',
            'Duration',
            'Price',
            'Status',
          ]),
          defineSection('rentals', 'Rentals', KeyRound, 'Equipment on hire, returns and balances.', [
            'Rental',
            'Client',
            'Items',
            'Out',
            'Due back',
            'Status',
          ]),
          defineSection('resources', 'Resources', DoorOpen, 'Rooms, equipment and their availability.', [
            'Resource',
            'Category',
            'Location',
            'Capacity',
            'Status',
          ]),
          defineSection('events', 'Events', Ticket, 'Public events and workshops.', [
            'Event',
            'Location',
            'When',
            'Places',
            'Status',
          ]),
        ],
      },
      {
        name: 'Stock',
        sections: [
          defineSection('products', 'Products', Package, 'Everything the business sells.', [
            'Product',
            'SKU',
            'Category',
            'Price',
            'In stock',
            'Status',
          ]),
          defineSection('inventory', 'Inventory', Boxes, 'Stock levels, adjustments and low stock.', [
            'Product',
            'Location',
            'On hand',
            'Reserved',
            'Reorder at',
            'Status',
          ]),
          defineSection('menu', 'Menu', Utensils, 'Food and drink items.', ['Item', 'Category', 'Price', 'Status']),
          defineSection('warehouses', 'Warehouses', Warehouse, 'Stock by warehouse, with transfers between them.', [
            'Warehouse',
            'Location',
            'Products',
            'Stock value',
            'Manager',
            'Status',
          ]),
          defineSection('suppliers', 'Suppliers', Handshake, 'Supplier contacts, terms and prices.', [
            'Supplier',
            'Contact',
            'Products',
            'Lead time',
            'Status',
          ]),
          defineSection(
            'purchase-orders',
            'Purchase orders',
            ClipboardList,
            'Order stock from suppliers and receive it.',
            ['Purchase order', 'Supplier', 'Warehouse', 'Total', 'Expected', 'Status'],
          ),
        ],
      },
      {
        name: 'Logistics',
        sections: [
          defineSection('deliveries', 'Deliveries', Truck, 'Deliveries from dispatch to the door.', [
            'Order',
            'Recipient',
            'Driver',
            'Tracking',
            'Expected',
            'Status',
          ]),
          defineSection('routes', 'Routes', Route, 'Plan stops and assign drivers.', [
            'Route',
            'Driver',
            'Vehicle',
            'Stops',
            'Departs',
            'Status',
          ]),
          defineSection('vehicles', 'Vehicles', CarFront, 'Vehicles, drivers and service dates.', [
            'Vehicle',
            'Registration',
            'Driver',
            'Next service',
            'Status',
          ]),
        ],
      },
    ],
  },
  {
    id: 'management',
    name: 'Management',
    Icon: BuildingComplex,
    groups: [
      {
        name: '',
        sections: [defineSection('overview', 'Overview', LayoutGrid, 'A summary of the company across every section.')],
      },
      {
        name: 'Channels',
        sections: [
          defineSection('publishing', 'Publishing', Newspaper, 'Articles for the company website.'),
          defineSection('support', 'Support', Headphones, 'Enquiries and replies.'),
          defineSection('website', 'Website', Globe, 'Website content, theme, domain and booking page.'),
          defineSection('gallery', 'Gallery', ImageIcon, 'Photos and videos for the website.', [
            'Item',
            'Album',
            'Type',
            'Added',
            'Status',
          ]),
        ],
      },
      {
        name: 'People',
        sections: [
          defineSection('teams', 'Teams', UsersRound, 'Members, teams and roles.'),
          defineSection('staff', 'Staff', ShieldUser, 'Staff and their workload.'),
          defineSection('queues', 'Queues', Layers, 'Where work is routed.'),
          defineSection('approvals', 'Approvals', ListChecks, 'Requests waiting for a decision.'),
          defineSection('activity', 'Activity log', RotateCcwClock, 'Who changed what, and when.'),
          defineSection('accounts', 'Accounts', CircleUser, 'Qel Accounts with access to this company.', [
            'Account',
            'Email',
            'Last sign-in',
            'Sections',
            'Status',
          ]),
        ],
      },
      {
        name: 'Reports',
        sections: [
          defineSection('reports', 'Business reports', ChartColumn, 'Sales, bookings, clients and stock over time.', [
            'Report',
            'Period',
            'Total',
            'Change',
          ]),
          defineSection('usage', 'Usage', Activity, 'What the platform is using.'),
          defineSection('costs', 'Cost control', Wallet, 'Service costs by month.'),
          defineSection('forecast', 'Forecast', ChartSpline, 'Expected costs.'),
        ],
      },
      {
        name: 'Company',
        sections: [
          defineSection('company', 'Business details', BuildingComplex, 'Name, contacts, tax details and branding.'),
          defineSection('locations', 'Locations', MapPin, 'Branches, with their hours and staff.', [
            'Location',
            'Address',
            'Manager',
            'Staff',
            'Status',
          ]),
          defineSection('billing', 'Billing', CreditCard, 'The Qel One plan, invoices and payment method.', [
            'Invoice',
            'Period',
            'Amount',
            'Date',
            'Status',
          ]),
        ],
      },
      {
        name: 'Connections',
        sections: [
          defineSection('integrations', 'Integrations', Cable, 'Connect other systems with secure API keys.', [
            'Integration',
            'Environment',
            'Access',
            'Last used',
            'Status',
          ]),
          defineSection('imports', 'Data imports', FileUp, 'Bring in clients, products and orders from files.', [
            'Import',
            'Type',
            'Records',
            'Started',
            'Status',
          ]),
          defineSection('webhooks', 'Webhooks', Bell, 'Tell other systems when something changes.', [
            'Webhook',
            'Event',
            'Address',
            'Last sent',
            'Status',
          ]),
          defineSection('connection-log', 'Connection log', ScrollText, 'Every request from a connected system.', [
            'Request',
            'Integration',
            'When',
            'Result',
          ]),
        ],
      },
    ],
  },
]

/** Every section in model order, operations first. */
export const allSections: readonly Section[] = layers.flatMap((layer) =>
  layer.groups.flatMap((group) => group.sections),
)

export const readySections: readonly string[] = ['overview', 'publishing', 'support', 'teams']

/** Sections that can never be hidden from the sidebar. */
export const pinnedSections: readonly string[] = ['today', 'overview']

export function findSection(id: string): Section | undefined {
  return allSections.find((section) => section.id === id)
}

export function layerOf(id: string): LayerId | undefined {
  return layers.find((layer) => layer.groups.some((group) => group.sections.some((section) => section.id === id)))?.id
}

export function canHide(id: string): boolean {
  return !pinnedSections.includes(id)
}

/** The layer's groups without hidden sections; pinned ones always stay, empty groups go. */
export function visibleGroups(layerId: string, hidden: readonly string[]): SectionGroup[] {
  const layer = layers.find((candidate) => candidate.id === layerId)
  if (!layer) return []
  return layer.groups
    .map((group) => ({
      name: group.name,
      sections: group.sections.filter((section) => !canHide(section.id) || !hidden.includes(section.id)),
    }))
    .filter((group) => group.sections.length > 0)
}
