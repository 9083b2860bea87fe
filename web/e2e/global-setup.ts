// The e2e tests run against the built front ends; `make test-e2e` builds both first.
import { existsSync } from 'node:fs'
import { harnessDir, previewDir } from './serve'

const builds = [
  { page: `${previewDir}index.html`, command: 'npm run build' },
  { page: `${harnessDir}harness.html`, command: 'npx vite build --config vite.harness.config.ts' },
]

export default function checkBuilds(): void {
  const missing = builds.filter((build) => !existsSync(build.page))
  if (missing.length > 0) {
    throw new Error(
      `Build the front ends first (make test-e2e does): ${missing.map((build) => `"${build.command}" makes ${build.page}`).join('; ')}`,
    )
  }
}
