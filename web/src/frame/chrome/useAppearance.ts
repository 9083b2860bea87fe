import { useCallback, useLayoutEffect } from 'react'
import { currentWindow, isInShell } from './shell'
import { usePersistedChoice } from './usePersistedChoice'

export type Theme = 'system' | 'light' | 'dark'
export const themes: readonly Theme[] = ['system', 'light', 'dark']

export type SidebarChoice = 'expanded' | 'collapsed'
const sidebarChoices: readonly SidebarChoice[] = ['expanded', 'collapsed']

export interface Appearance {
  theme: Theme
  setTheme: (theme: Theme) => void
  collapsed: boolean
  toggle: () => void
}

const DARK_QUERY = '(prefers-color-scheme: dark)'

function darkQuery(): MediaQueryList | null {
  return typeof window.matchMedia === 'function' ? window.matchMedia(DARK_QUERY) : null
}

function applyTheme(theme: Theme, query: MediaQueryList | null): void {
  const dark = theme === 'dark' || (theme === 'system' && query?.matches === true)
  document.documentElement.classList.toggle('dark', dark)
  if (isInShell()) {
    currentWindow()
      .setTheme(theme === 'system' ? null : theme)
      .catch(() => undefined)
  }
}

// Theme and sidebar preference. Called once, by the root, so it also holds on the sign-in frame.
export function useAppearance(): Appearance {
  const [theme, setTheme] = usePersistedChoice<Theme>('theme', themes, 'system')
  const [sidebar, setSidebar] = usePersistedChoice<SidebarChoice>('sidebar', sidebarChoices, 'expanded')

  // Before paint, so a dark choice never flashes light.
  useLayoutEffect(() => {
    const query = darkQuery()
    applyTheme(theme, query)
    if (!query) return
    const follow = () => applyTheme(theme, query)
    query.addEventListener('change', follow)
    return () => query.removeEventListener('change', follow)
  }, [theme])

  const collapsed = sidebar === 'collapsed'
  const toggle = useCallback(() => setSidebar(collapsed ? 'expanded' : 'collapsed'), [collapsed, setSidebar])

  return { theme, setTheme, collapsed, toggle }
}
