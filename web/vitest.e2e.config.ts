import { defineConfig } from 'vitest/config'

// Browser tests against the built front ends, one file at a time: each file starts its own
// server and Chromium, and the machine is shared.
export default defineConfig({
  test: {
    environment: 'node',
    include: ['e2e/**/*.e2e.ts'],
    globalSetup: ['./e2e/global-setup.ts'],
    fileParallelism: false,
    testTimeout: 30_000,
    hookTimeout: 60_000,
  },
})
