// A small static server that serves the built front ends the way the desktop host serves the
// console: the production policy completed with the bundle's script hash on every HTML page, the
// four media types, and 404 for anything that is not a file of the build.
import { createHash } from 'node:crypto'
import { readdir, readFile, stat } from 'node:fs/promises'
import { createServer, type IncomingMessage, type ServerResponse } from 'node:http'
import type { AddressInfo } from 'node:net'
import { extname, resolve, sep } from 'node:path'
import { fileURLToPath } from 'node:url'

export const previewDir = fileURLToPath(new URL('../dist-preview/', import.meta.url))
export const harnessDir = fileURLToPath(new URL('../dist-harness/', import.meta.url))

const mediaTypes: Readonly<Record<string, string>> = {
  '.html': 'text/html',
  '.css': 'text/css',
  '.js': 'text/javascript',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.json': 'application/json',
  '.woff2': 'font/woff2',
}

/** The policy in force, with the script hash added to script-src only. */
export function productionPolicy(scriptHash: string): string {
  return [
    "default-src 'self'",
    `script-src 'self' ${scriptHash}`,
    "style-src 'self'",
    "img-src 'self' blob: data:",
    'connect-src ipc: http://ipc.localhost',
    "object-src 'none'",
    "base-uri 'none'",
    "form-action 'none'",
  ].join('; ')
}

/** The hash source of the build's one script bundle: "'sha256-" + Base64 of its SHA-256 + "'". */
export async function bundleHash(dir: string): Promise<string> {
  const scripts = (await readdir(resolve(dir, 'assets'))).filter((name) => /^index-.*\.js$/.test(name))
  if (scripts.length !== 1) throw new Error(`${dir} must hold exactly one script bundle, found ${scripts.length}`)
  const bytes = await readFile(resolve(dir, 'assets', scripts[0]))
  return `'sha256-${createHash('sha256').update(bytes).digest('base64')}'`
}

export interface Mount {
  /** URL path prefix ending in "/", e.g. "/" or "/harness/". */
  prefix: string
  dir: string
  /** The policy of its pages from the bundle's hash; the production policy unless a test needs more. */
  policy?: (scriptHash: string) => string
}

export interface StaticServer {
  /** http://127.0.0.1:<port> */
  origin: string
  /** The policy each mount's pages are served with. */
  policies: Readonly<Record<string, string>>
  close(): Promise<void>
}

async function fileAt(dir: string, relative: string): Promise<string | undefined> {
  const root = resolve(dir)
  const target = resolve(root, `.${sep}${relative}`)
  // Nothing outside the build folder, whatever the request path says.
  if (target !== root && !target.startsWith(root + sep)) return undefined
  try {
    return (await stat(target)).isFile() ? target : undefined
  } catch {
    return undefined
  }
}

function send(response: ServerResponse, status: number, text: string): void {
  response.writeHead(status, { 'Content-Type': 'text/plain', 'Cache-Control': 'no-store' })
  response.end(text)
}

/** Serves the mounts on 127.0.0.1 at an ephemeral port. */
export async function startServer(
  mounts: readonly Mount[] = [
    { prefix: '/', dir: previewDir },
    { prefix: '/harness/', dir: harnessDir },
  ],
): Promise<StaticServer> {
  const ordered = [...mounts].sort((a, b) => b.prefix.length - a.prefix.length)
  const policies: Record<string, string> = {}
  for (const mount of ordered) policies[mount.prefix] = (mount.policy ?? productionPolicy)(await bundleHash(mount.dir))

  const handle = async (request: IncomingMessage, response: ServerResponse) => {
    if (request.method !== 'GET' && request.method !== 'HEAD') return send(response, 405, 'Method not allowed')
    let pathname: string
    try {
      pathname = decodeURIComponent(new URL(request.url ?? '/', 'http://127.0.0.1').pathname)
    } catch {
      return send(response, 400, 'Bad request')
    }
    if (pathname.includes('\0')) return send(response, 400, 'Bad request')
    const path = pathname.length > 1 ? pathname.replace(/\/$/, '') : pathname
    const mount = ordered.find((candidate) => path.startsWith(candidate.prefix))
    const relative = mount ? path.slice(mount.prefix.length) : ''
    const file = mount && relative !== '' ? await fileAt(mount.dir, relative) : undefined
    if (!mount || !file) return send(response, 404, 'Not found')
    const type = mediaTypes[extname(file)] ?? 'application/octet-stream'
    const headers: Record<string, string> = { 'Content-Type': type, 'Cache-Control': 'no-store' }
    if (type === 'text/html') headers['Content-Security-Policy'] = policies[mount.prefix]
    const body = await readFile(file)
    headers['Content-Length'] = String(body.length)
    response.writeHead(200, headers)
    response.end(request.method === 'HEAD' ? undefined : body)
  }

  const server = createServer((request, response) => {
    handle(request, response).catch(() => send(response, 500, 'Server error'))
  })
  await new Promise<void>((ready, fail) => {
    server.once('error', fail)
    server.listen(0, '127.0.0.1', () => ready())
  })
  const { port } = server.address() as AddressInfo
  return {
    origin: `http://127.0.0.1:${port}`,
    policies,
    close: () =>
      new Promise<void>((done) => {
        server.closeAllConnections()
        server.close(() => done())
      }),
  }
}
