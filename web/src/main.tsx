import { createRoot } from 'react-dom/client'
import { ConsoleRoot } from './frame/desk'

// Rendered once, without strict mode: effects run once, as they do in the shipped console.
const root = document.getElementById('root')
if (root) createRoot(root).render(<ConsoleRoot />)
