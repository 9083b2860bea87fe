// Lint rules for the console, its tests and its browser tests; formatting is Prettier's.
import js from '@eslint/js'
import { defineConfig } from 'eslint/config'
import reactHooks from 'eslint-plugin-react-hooks'
import globals from 'globals'
import tseslint from 'typescript-eslint'

export default defineConfig(
  { ignores: ['dist-preview', 'dist-harness', 'node_modules', 'test-results'] },
  js.configs.recommended,
  tseslint.configs.recommended,
  {
    rules: {
      // The compiler's own rule: a parameter an interface needs but the body does not is named `_…`.
      '@typescript-eslint/no-unused-vars': ['error', { argsIgnorePattern: '^_' }],
    },
  },
  // The hook rules for the React code only: the browser tests run in node and have no hooks.
  { files: ['src/**', 'test/**'], ...reactHooks.configs.flat.recommended },
  {
    languageOptions: { globals: { ...globals.browser } },
  },
  {
    files: ['e2e/**', '*.config.ts', 'test/**/*.ts'],
    languageOptions: { globals: { ...globals.browser, ...globals.node } },
  },
)
