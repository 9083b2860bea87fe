// The page side of the shell: injected by the host at document start into the
// top frame, so the page's content security policy does not apply to it. The
// host injects this function called with the window's label, as
// "(<this file>)(<the label as a JSON string>)", so no name of it is left in the
// page.
function installBridge(label) {
  'use strict'
  if (Object.prototype.hasOwnProperty.call(window, '__QEL_BRIDGE__')) return

  // Taken now, so that a page replacing fetch cannot intercept the calls.
  const send = window.fetch.bind(window)
  const endpoint = 'ipc://localhost/'
  const callbacks = new Map()
  let nextCallback = 1

  async function invoke(command, args) {
    if (typeof command !== 'string') throw new TypeError('command must be a string')
    const response = await send(endpoint + encodeURIComponent(command), {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify(args === undefined ? {} : args),
    })
    const text = await response.text()
    if (!response.ok) throw new Error(text)
    return text === '' ? null : JSON.parse(text)
  }

  function callback(fn) {
    if (typeof fn !== 'function') throw new TypeError('callback must be a function')
    const id = nextCallback++
    callbacks.set(id, fn)
    return id
  }

  function dropCallback(id) {
    callbacks.delete(id)
  }

  // The host hands events to the page through this.
  function run(id, message) {
    const fn = callbacks.get(id)
    if (fn) fn(message)
  }

  const bridge = {
    invoke,
    callback,
    dropCallback,
    metadata: Object.freeze({ currentWindow: Object.freeze({ label }) }),
  }
  Object.defineProperty(bridge, '__run', { value: run })
  Object.freeze(bridge)
  Object.defineProperty(window, '__QEL_BRIDGE__', { value: bridge })
  Object.defineProperty(window, '__QEL_SHELL__', { value: true })

  // The drag region: only a press on the marked element itself counts, not on
  // its children.
  const isDragRegion = (target) => target instanceof Element && target.getAttribute('data-qel-drag-region') === 'true'
  const ignore = () => {}

  document.addEventListener('mousedown', (event) => {
    // The second press of a double click is left to the dblclick below.
    if (event.button !== 0 || event.detail > 1 || !isDragRegion(event.target)) return
    invoke('plugin:window|start_dragging').catch(ignore)
  })
  document.addEventListener('dblclick', (event) => {
    if (event.button !== 0 || !isDragRegion(event.target)) return
    invoke('plugin:window|internal_toggle_maximize').catch(ignore)
  })
}
