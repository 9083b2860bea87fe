// Why a sidebar row is locked for the signed-in actor.
const accessTexts: Readonly<Record<string, string>> = {
  publishing: 'Editorial access required',
  support: 'Inbox access required',
  teams: 'Team manager access required',
}

export function accessText(section: string): string {
  return accessTexts[section] ?? 'Access required'
}
