import { canOpen, isReady, isWorkspaceAvailable, layers, workspaces, type Actor } from '../navigation'

export interface PaletteCommand {
  label: string
  run: () => void
}

export function paletteCommands(
  actor: Actor,
  workspace: string,
  go: (page: string, intent?: string) => void,
  change: (workspace: string) => void,
): PaletteCommand[] {
  const commands: PaletteCommand[] = []
  // Hidden sections stay reachable from here: hiding only tidies the sidebar.
  for (const layer of layers) {
    for (const group of layer.groups) {
      for (const section of group.sections) {
        if (isReady(workspace, section.id) && canOpen(actor, workspace, section.id)) {
          commands.push({ label: `Open ${section.name}`, run: () => go(section.id) })
        }
      }
    }
  }
  commands.push({ label: 'Open Settings', run: () => go('settings') })
  commands.push({ label: 'Choose sections', run: () => go('settings', 'sections') })
  if (canOpen(actor, workspace, 'publishing')) {
    commands.push({ label: 'Create article', run: () => go('publishing', 'new') })
  }
  if (canOpen(actor, workspace, 'support')) {
    commands.push({ label: 'Review unresolved inquiries', run: () => go('support', 'open') })
  }
  for (const candidate of workspaces) {
    if (isWorkspaceAvailable(actor, candidate.id)) {
      commands.push({ label: `Switch to ${candidate.name}`, run: () => change(candidate.id) })
    }
  }
  return commands
}
