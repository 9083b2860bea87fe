import { defineConfig } from 'vitest/config'
import react from '@vitejs/plugin-react'

// Pinned so that date and number formatting is the same on every machine.
process.env.TZ = 'UTC'
process.env.LC_ALL = 'en-US'
process.env.LANG = 'en-US'

export default defineConfig({
  plugins: [react()],
  test: {
    environment: 'jsdom',
    globals: true,
    setupFiles: ['./test/setup.ts'],
    include: ['src/**/*.test.{ts,tsx}', 'test/**/*.test.{ts,tsx}'],
    css: false,
    // Interaction-heavy component tests run long on a loaded machine; these bound a hang, not speed.
    testTimeout: 30_000,
    hookTimeout: 30_000,
  },
})
