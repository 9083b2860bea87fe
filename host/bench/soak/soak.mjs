// `make soak`: memory over a long working day. Starts the soak build (the
// program whose page walks the console's cycle by itself) in a fresh home and
// prints the resident memory of the host and of the web process every 25
// cycles, the growth per 100 cycles after the first 50, and the level after
// a quiet minute. A benchmark: it prints figures and judges nothing.
//
// node soak.mjs <qel-console-soak>; SOAK_CYCLES (default 300), SOAK_IDLE
// seconds (default 60) and SOAK_SKIP (steps the walk leaves out) change it.
import { spawn } from 'node:child_process'
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs'
import os from 'node:os'
import path from 'node:path'
import readline from 'node:readline'

const binary = process.argv[2]
if (!binary) throw new Error('usage: soak.mjs <qel-console-soak>')
const cycles = Number(process.env.SOAK_CYCLES) > 0 ? Number(process.env.SOAK_CYCLES) : 300
const idleSeconds = process.env.SOAK_IDLE === undefined ? 60 : Number(process.env.SOAK_IDLE)
const every = 25
const settled = Math.min(50, cycles)

const home = mkdtempSync(path.join(os.tmpdir(), 'qel-soak-'))
const child = spawn(binary, [], {
  env: {
    ...process.env,
    SOAK_CYCLES: String(cycles),
    HOME: home,
    XDG_CONFIG_HOME: path.join(home, 'config'),
    XDG_DATA_HOME: path.join(home, 'data'),
    XDG_CACHE_HOME: path.join(home, 'cache'),
  },
  stdio: ['ignore', 'pipe', 'inherit'],
})

const read = (file) => {
  try {
    return readFileSync(file, 'utf8')
  } catch {
    return ''
  }
}
// Fields of /proc/<pid>/smaps_rollup in MiB: Rss, and what it is made of.
function memory(pid) {
  const text = read(`/proc/${pid}/smaps_rollup`)
  const field = (name) => Number(new RegExp(`^${name}:\\s+(\\d+) kB`, 'm').exec(text)?.[1] ?? 0) / 1024
  return {
    rss: field('Rss'),
    anon: field('Anonymous'),
    file: field('Rss') - field('Anonymous') - field('Shmem'),
    shmem: field('Shmem'),
  }
}
function webProcess() {
  const parents = new Map()
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue
    const stat = read(`/proc/${name}/stat`)
    const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1])
    parents.set(Number(name), ppid)
  }
  const descends = (pid) => {
    for (let at = parents.get(pid); at; at = parents.get(at)) if (at === child.pid) return true
    return false
  }
  return [...parents.keys()].find((pid) => descends(pid) && read(`/proc/${pid}/comm`).startsWith('WebKitWebProces'))
}

const mib = (value) => value.toFixed(1).padStart(7)
const samples = []
const started = Date.now()
function sample(label, cycle) {
  const web = webProcess()
  const host = memory(child.pid)
  const page = web ? memory(web) : { rss: 0, anon: 0, file: 0, shmem: 0 }
  samples.push({ cycle, host: host.rss, web: page.rss })
  const seconds = ((Date.now() - started) / 1000).toFixed(0).padStart(6)
  console.log(
    `${label.padEnd(12)} ${seconds} s   host ${mib(host.rss)} MiB   web ${mib(page.rss)} MiB` +
      `  (anonymous ${mib(page.anon)}, files ${mib(page.file)}, shared ${mib(page.shmem)})`,
  )
  return page.rss
}

// Least-squares growth per 100 cycles over the samples from `from` on.
function slope(key, from) {
  const points = samples.filter((s) => s.cycle !== null && s.cycle >= from)
  if (points.length < 2) return null
  const mean = (f) => points.reduce((sum, s) => sum + f(s), 0) / points.length
  const mx = mean((s) => s.cycle)
  const my = mean((s) => s[key])
  const num = points.reduce((sum, s) => sum + (s.cycle - mx) * (s[key] - my), 0)
  const den = points.reduce((sum, s) => sum + (s.cycle - mx) ** 2, 0)
  return (num / den) * 100
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms))
const exited = new Promise((resolve) => child.on('exit', (code, signal) => resolve({ code, signal })))

let failure = null
let walking = true
const done = new Promise((resolve) => {
  const lines = readline.createInterface({ input: child.stdout })
  lines.on('line', (line) => {
    const cycle = /^cycle (\d+)$/.exec(line)
    if (!cycle) {
      failure = line
      resolve()
      return
    }
    const n = Number(cycle[1])
    if (n === 1 || n % every === 0 || n === settled || n === cycles) sample(`cycle ${n}`, n)
    if (n === cycles) resolve()
  })
  exited.then(() => {
    if (walking) failure ??= 'the program ended during the walk'
    resolve()
  })
}).then(() => {
  walking = false
})

console.log(`soak: ${cycles} cycles${process.env.SOAK_SKIP ? `, without ${process.env.SOAK_SKIP}` : ''}`)
await done
if (!failure) {
  const level = samples.find((s) => s.cycle === settled)
  await sleep(idleSeconds * 1000)
  const idle = sample(`idle ${idleSeconds} s`, null)
  const web = slope('web', settled)
  const host = slope('host', settled)
  console.log('')
  if (web !== null) {
    console.log(
      `growth after cycle ${settled}: web ${web.toFixed(1)} MiB per 100 cycles, host ${host.toFixed(1)} MiB per 100 cycles`,
    )
  }
  console.log(
    `after ${idleSeconds} s idle: web ${idle.toFixed(1)} MiB, ${((idle / level.web - 1) * 100).toFixed(1)} % from its level at cycle ${settled} (${level.web.toFixed(1)} MiB)`,
  )
}
child.kill('SIGTERM')
await exited
rmSync(home, { recursive: true, force: true })
if (failure) {
  console.error(`soak: ${failure}`)
  process.exitCode = 1
}
