import { defineConfig } from 'vitest/config'

// make bench-web: the browser benchmark against the built front ends. It prints figures and
// fails on no time; its limits only bound a hang.
export default defineConfig({
  test: {
    environment: 'node',
    include: ['bench/**/*.bench.ts'],
    globalSetup: ['./e2e/global-setup.ts'],
    fileParallelism: false,
    disableConsoleIntercept: true,
    testTimeout: 600_000,
    hookTimeout: 60_000,
  },
})
