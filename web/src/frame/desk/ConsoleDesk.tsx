import { useCallback, useRef, useState } from 'react'
import { flushSync } from 'react-dom'
import { LayerSwitch, WindowBar, usePersistedChoice, type Appearance } from '../chrome'
import {
  canOpen,
  connectedWorkspaceIds,
  isWorkspaceAvailable,
  landingPage,
  layerOf,
  type Actor,
  type ConnectedWorkspaceId,
} from '../navigation'
import type { Session } from '../service'
import { SettingsPage } from '../settings'
import { CommandPalette } from './CommandPalette'
import { pageLocation, type DeskLocation, type NavigationGuard, type PublishingView } from './location'
import { MainLayout } from './MainLayout'
import { PageBoundary } from './PageBoundary'
import { paletteCommands } from './paletteCommands'
import { returnFocus, useDeskShortcuts } from './useDeskShortcuts'
import { useLayerMemory } from './useLayerMemory'
import { useViewHistory } from './useViewHistory'

export interface ConsoleDeskProps {
  session: Session
  appearance: Appearance
  signOut: () => void
}

type Destination = 'zelvo' | 'group'
const destinations: readonly Destination[] = ['zelvo', 'group']

// The stored workspace when the actor can use it, else the first usable connected one.
export function landingWorkspace(actor: Actor, stored: ConnectedWorkspaceId): ConnectedWorkspaceId {
  if (landingPage(actor, stored) !== 'settings') return stored
  return connectedWorkspaceIds.find((id) => landingPage(actor, id) !== 'settings') ?? 'group'
}

function withView<K extends 'publishing' | 'inquiry'>(
  location: DeskLocation,
  key: K,
  value: DeskLocation[K] | undefined,
): DeskLocation {
  const next: DeskLocation = { ...location }
  if (value === undefined) delete next[key]
  else next[key] = value
  return next
}

export function ConsoleDesk({ session, appearance, signOut }: ConsoleDeskProps) {
  const { actor } = session
  const [storedWorkspace, setStoredWorkspace] = usePersistedChoice<ConnectedWorkspaceId>(
    'workspace',
    connectedWorkspaceIds,
    'group',
  )
  const [destination, setDestination] = usePersistedChoice<Destination>('zelvo-destination', destinations, 'zelvo')
  const includeGroup = destination === 'group'

  const [palette, setPaletteState] = useState(false)
  const paletteOrigin = useRef<HTMLElement | null>(null)
  const [railHidden, setRailHidden] = useState(false)
  const [hiddenSections, setHiddenSections] = useState<Record<string, readonly string[]>>(() => ({
    ...(actor.hiddenSections ?? {}),
  }))

  const guardSlot = useRef<NavigationGuard | undefined>(undefined)
  const registerGuard = useCallback((guard?: NavigationGuard) => {
    guardSlot.current = guard
  }, [])
  const allowLeave = useCallback(() => (guardSlot.current ? guardSlot.current() : true), [])

  const [start] = useState(() => {
    const workspace = landingWorkspace(actor, storedWorkspace)
    return { workspace, page: landingPage(actor, workspace) }
  })
  const history = useViewHistory(start.workspace, setStoredWorkspace, allowLeave, start.page)
  const { current, visit, replace } = history
  const hidden = hiddenSections[current.workspace] ?? []

  const go = useCallback(
    (page: string, intent?: string) => {
      if (canOpen(actor, current.workspace, page)) visit(pageLocation(current, page, intent))
    },
    [actor, current, visit],
  )

  const change = useCallback(
    (workspace: string) => {
      if (workspace === current.workspace || !isWorkspaceAvailable(actor, workspace)) return
      visit({ page: landingPage(actor, workspace, current.page), workspace: workspace as ConnectedWorkspaceId })
    },
    [actor, current, visit],
  )

  const openPublishing = useCallback(
    (view?: PublishingView) => visit(withView(current, 'publishing', view)),
    [current, visit],
  )
  const replacePublishing = useCallback(
    (view: PublishingView) => replace(withView(current, 'publishing', view)),
    [current, replace],
  )
  const openInquiry = useCallback(
    (messageId?: string) => visit(withView(current, 'inquiry', messageId)),
    [current, visit],
  )

  const guardedSignOut = useCallback(() => {
    if (allowLeave()) signOut()
  }, [allowLeave, signOut])

  // Closing takes the dialog out first: focus cannot leave an open modal dialog.
  const setPalette = useCallback((open: boolean) => {
    if (open) setPaletteState(true)
    else flushSync(() => setPaletteState(false))
  }, [])
  const closePalette = useCallback(() => {
    setPalette(false)
    returnFocus(paletteOrigin.current)
  }, [setPalette])

  const mayOpen = useCallback((page: string) => canOpen(actor, current.workspace, page), [actor, current.workspace])
  const changeLayer = useLayerMemory(current.page, hidden, mayOpen, go, landingPage(actor, current.workspace))

  useDeskShortcuts({
    palette,
    setPalette,
    paletteOrigin,
    canCreate:
      canOpen(actor, current.workspace, 'publishing') && (current.page === 'publishing' || current.page === 'overview'),
    go,
  })

  const settings = current.page === 'settings'

  return (
    <div className="console-frame console-desk" data-settings={settings ? 'true' : 'false'}>
      <WindowBar
        navigation={{
          ...history,
          collapsed: settings ? railHidden : appearance.collapsed,
          toggle: settings ? () => setRailHidden((was) => !was) : appearance.toggle,
        }}
        allowClose={allowLeave}
      >
        {!settings && <LayerSwitch value={layerOf(current.page) ?? 'management'} change={changeLayer} />}
      </WindowBar>
      {settings ? (
        <PageBoundary location={current} registerGuard={registerGuard}>
          <SettingsPage
            key={`${current.workspace}:${current.intent ?? ''}`}
            session={session}
            theme={appearance.theme}
            setTheme={appearance.setTheme}
            collapsed={appearance.collapsed}
            toggle={appearance.toggle}
            signOut={guardedSignOut}
            back={history.previous}
            railHidden={railHidden}
            start={current.intent}
            includeGroup={includeGroup}
            setIncludeGroup={(on: boolean) => setDestination(on ? 'group' : 'zelvo')}
            choice={{
              workspace: current.workspace,
              hidden,
              guard: registerGuard,
              allowLeave,
              saved: (ids: readonly string[]) =>
                setHiddenSections((was) => ({ ...was, [current.workspace]: [...ids] })),
            }}
          />
        </PageBoundary>
      ) : (
        <MainLayout
          collapsed={appearance.collapsed}
          hidden={hidden}
          session={session}
          location={current}
          position={history.position}
          go={go}
          change={change}
          openPublishing={openPublishing}
          replacePublishing={replacePublishing}
          openInquiry={openInquiry}
          registerGuard={registerGuard}
          includeGroup={includeGroup}
        />
      )}
      {palette && (
        <CommandPalette commands={paletteCommands(actor, current.workspace, go, change)} close={closePalette} />
      )}
    </div>
  )
}
