import {
  Bell,
  BuildingComplex,
  Grid2x2Check,
  IdCard,
  LayoutList,
  LockKeyhole,
  Monitor,
  Newspaper,
  Plug,
  RotateCcwClock,
  ShieldCheck,
  UserRound,
  type LucideIcon,
} from 'lucide-react'
import type { Actor } from '../navigation'

export interface SettingsItem {
  id: string
  label: string
  Icon: LucideIcon
  /** Row texts of an item that later releases will fill. */
  planned?: readonly string[]
}

export interface SettingsItemGroup {
  name: string
  sections: readonly SettingsItem[]
}

export const settingsNavigation: readonly SettingsItemGroup[] = [
  {
    name: 'Qel Account',
    sections: [
      { id: 'account', label: 'Account', Icon: UserRound },
      {
        id: 'profile',
        label: 'Profile',
        Icon: IdCard,
        planned: ['Name and photo', 'Phone number', 'Language and region'],
      },
      {
        id: 'security',
        label: 'Security',
        Icon: ShieldCheck,
        planned: ['Password', 'Two-step sign-in', 'Signed-in devices'],
      },
      {
        id: 'companies',
        label: 'Companies',
        Icon: BuildingComplex,
        planned: ['Your companies and roles', 'Invitations', 'Create a company'],
      },
      {
        id: 'products',
        label: 'Connected products',
        Icon: Grid2x2Check,
        planned: ['ZELVO', 'Varrow', 'Permissions for each product'],
      },
      {
        id: 'privacy',
        label: 'Privacy and data',
        Icon: LockKeyhole,
        planned: ['Download your data', 'Privacy choices', 'Close your account'],
      },
      {
        id: 'account-activity',
        label: 'Account activity',
        Icon: RotateCcwClock,
        planned: ['Sign-ins', 'Account changes'],
      },
    ],
  },
  {
    name: 'Qel One',
    sections: [
      { id: 'sections', label: 'Sections', Icon: LayoutList },
      { id: 'appearance', label: 'Appearance', Icon: Monitor },
      { id: 'notifications', label: 'Notifications', Icon: Bell, planned: ['Email', 'Desktop', 'Phone app'] },
      { id: 'publishing', label: 'Publishing', Icon: Newspaper },
      { id: 'connection', label: 'Connection', Icon: Plug },
    ],
  },
]

export const settingsItems: readonly SettingsItem[] = settingsNavigation.flatMap((group) => group.sections)

/** The rail's groups for an actor: the publishing item needs the session actor's own editorial role. */
export function railGroups(actor: Actor): SettingsItemGroup[] {
  return settingsNavigation.map((group) => ({
    name: group.name,
    sections: group.sections.filter((item) => item.id !== 'publishing' || Boolean(actor.editorial)),
  }))
}

/** The item shown first: the one `start` names among those offered, else the first. */
export function startItem(groups: readonly SettingsItemGroup[], start: string | undefined): SettingsItem {
  const offered = groups.flatMap((group) => group.sections)
  return offered.find((item) => item.id === start) ?? offered[0]
}
