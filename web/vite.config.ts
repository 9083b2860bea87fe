import { defineConfig } from 'vite'
import react from '@vitejs/plugin-react'
import tailwindcss from '@tailwindcss/vite'

// The host embeds exactly four files: index.html, one script, one style sheet and the icon.
export default defineConfig({
  base: './',
  plugins: [react(), tailwindcss()],
  server: { port: 5176, strictPort: true },
  build: {
    outDir: 'dist-preview',
    emptyOutDir: true,
    assetsInlineLimit: 0,
    cssCodeSplit: false,
    modulePreload: { polyfill: false },
    rollupOptions: {
      output: {
        inlineDynamicImports: true,
        entryFileNames: 'assets/index-[hash].js',
        assetFileNames: (info) =>
          info.names?.some((n) => n.endsWith('.css')) ? 'assets/style-[hash][extname]' : 'assets/icon-[hash][extname]',
      },
    },
  },
})
