// The page inside the real web view, driven through WebDriver: what it may
// call, load and open, and how the window's events reach it.
import assert from 'node:assert/strict'
import http from 'node:http'
import { after, before, describe, test } from 'node:test'

import {
  closeRequest,
  doubleClick,
  dragWindow,
  freshHome,
  geometry,
  launchDriven,
  waitFor,
  windowsOf,
  xdotool,
  xprop,
} from './harness.mjs'

const limits = { timeout: 90000 }

// Registers a page callback that keeps what it receives in window.__heard (or
// in the window property named by the second argument).
const LISTEN = `
  const [event, keep = '__heard'] = args;
  window[keep] = window[keep] || [];
  const bridge = window.__QEL_BRIDGE__;
  const handler = bridge.callback((message) => window[keep].push(message));
  return await bridge.invoke('plugin:event|listen', { event, target: { kind: 'Window', label: 'main' }, handler });
`

describe('one running program', () => {
  let home
  let page
  before(async () => {
    home = freshHome()
    page = await launchDriven(home)
  })
  after(async () => {
    await page?.detach()
    page?.app.stop()
  })

  test('the page is served with the completed policy and its media types', limits, async () => {
    await waitFor(async () => (await page.run('return document.body.dataset.ready')) === 'true', 10000, 'the page')
    assert.deepEqual(await page.run('return window.__fixture'), {
      module: true, // a module script needs a JavaScript media type, and its hash admits it
      evalBlocked: true, // script-src without 'unsafe-eval'
      inlineRan: false, // nor 'unsafe-inline'
      imageLoaded: true,
      missingImage: 'failed', // a path that is no key gets no file
      styled: true,
    })
  })

  test('the bridge is there with the window label', limits, async () => {
    const seen = await page.run(`return [window.__QEL_SHELL__, window.__QEL_BRIDGE__.metadata.currentWindow.label,
      typeof window.__QEL_BRIDGE__.invoke, typeof window.__QEL_BRIDGE__.callback, typeof window.__QEL_BRIDGE__.dropCallback,
      location.href]`)
    assert.deepEqual(seen, [true, 'main', 'function', 'function', 'function', 'qel://localhost/index.html'])
    // Callbacks get distinct ids and a dropped one hears nothing more; the
    // page cannot swap the bridge's parts.
    const callbacks = await page.run(`
      const bridge = window.__QEL_BRIDGE__;
      const heard = [];
      const kept = bridge.callback((m) => heard.push(['kept', m]));
      const dropped = bridge.callback((m) => heard.push(['dropped', m]));
      bridge.dropCallback(dropped);
      bridge.__run(kept, 1);
      bridge.__run(dropped, 2);
      const original = bridge.invoke;
      try { bridge.invoke = () => 'swapped'; } catch {}
      try { window.__QEL_BRIDGE__ = {}; } catch {}
      try { window.__QEL_SHELL__ = false; } catch {}
      return [kept !== dropped, heard, window.__QEL_BRIDGE__ === bridge && bridge.invoke === original,
              window.__QEL_SHELL__];`)
    assert.deepEqual(callbacks, [true, [['kept', 1]], true, true])
  })

  test('a granted command works and the rest are refused', limits, async () => {
    assert.deepEqual(await page.invoke('plugin:window|is_maximized', { label: 'main' }), { value: false })
    for (const command of [
      'plugin:window|maximize',
      'plugin:window|set_title',
      'plugin:window|set_size',
      'plugin:window-state|save_window_state',
      'plugin:window-state|restore_state',
      'plugin:window-state|filename',
      'plugin:app|version',
    ]) {
      assert.deepEqual(await page.invoke(command, { label: 'main' }), { error: `${command} not allowed` }, command)
    }
    // Refused calls leave the window as it was.
    assert.deepEqual(await page.invoke('plugin:window|is_maximized', { label: 'main' }), { value: false })
    assert.equal((await geometry(page.wid)).width, 1280)
  })

  test('malformed and oversized calls get an error answer and the host goes on', limits, async () => {
    const outcome = await page.evaluate(`
      const call = async (body) => {
        const response = await fetch('ipc://localhost/' + encodeURIComponent('plugin:window|is_maximized'),
          { method: 'POST', headers: { 'Content-Type': 'application/json' }, body });
        return [response.status, await response.text()];
      };
      return [await call('{"label":'), await call('[1]'), await call('x'.repeat(2 * 1024 * 1024)),
              await call('{"label":"main"}')];`)
    assert.deepEqual(outcome.value, [
      [400, 'request body is not valid JSON'],
      [400, 'arguments must be a JSON object'],
      [413, 'request body too large'],
      [200, 'false'],
    ])
  })

  test('no http or https address can be fetched', limits, async () => {
    let hits = 0
    const server = http.createServer((request, response) => {
      hits += 1
      response.setHeader('Access-Control-Allow-Origin', '*')
      response.end('reached')
    })
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve))
    const local = `http://127.0.0.1:${server.address().port}/`
    try {
      const outcome = await page.evaluate(
        `
        const results = [];
        const violations = [];
        document.addEventListener('securitypolicyviolation', (event) => violations.push(event.blockedURI));
        for (const address of args[0]) {
          try {
            await fetch(address);
            results.push('fetched ' + address);
          } catch (error) {
            results.push('refused');
          }
        }
        // The policy reports a refusal in a task of its own, after the fetch has failed.
        if (violations.length === 0) {
          await new Promise((resolve) => document.addEventListener('securitypolicyviolation', resolve, { once: true }));
        }
        return { results, violations: violations.length };`,
        [
          [
            local,
            'http://localhost:4101/',
            'http://127.0.0.1:9100/',
            'https://zelvo.example/stories',
            'http://qel.localhost/index.html',
            'https://qel.localhost/index.html',
          ],
        ],
      )
      assert.deepEqual(outcome.value.results, Array(6).fill('refused'))
      assert.ok(outcome.value.violations >= 1, 'the policy reports the refusals')
      assert.equal(hits, 0, 'no request left the web view')
    } finally {
      server.close()
    }
  })

  test('navigating away leaves the page where it is', limits, async () => {
    const reportedBefore = page.app.stderr().length
    // After the host's answer: a navigation it let through would be under way
    // by the next call into the page, and WebDriver's address would be its.
    const stays = async (what) => {
      assert.equal(await page.run('return window.__marker'), 'still here', what)
      assert.equal(await page.url(), 'qel://localhost/index.html', what)
    }
    await page.run('window.__marker = "still here"')
    await page.run(`
      const link = document.createElement('a');
      link.id = 'away'; link.href = 'https://zelvo.example/'; link.textContent = 'away';
      const blank = document.createElement('a');
      blank.id = 'blank'; blank.href = 'qel://localhost/index.html'; blank.target = '_blank'; blank.textContent = 'blank';
      const opener = document.createElement('button');
      opener.id = 'open'; opener.textContent = 'open';
      opener.addEventListener('click', () => { window.__opened = window.open('https://zelvo.example/'); });
      document.body.append(link, blank, opener);`)
    for (const target of [
      'https://zelvo.example/',
      // The reserved http(s) host: the host serves nothing there, the loopback address would answer.
      'http://qel.localhost/',
      'https://qel.localhost/index.html',
      'http://qel.localhost:8080/',
      'http://localhost/',
      'about:blank',
      'data:text/html,<p>x</p>',
      'qel://evil/index.html',
    ]) {
      // The navigation asks the host when its task runs, before the timer's;
      // the host answers that question before it takes this script's result,
      // and so before the next call reaches the page.
      await page.evaluate('location.href = args[0]; await new Promise((resolve) => setTimeout(resolve, 0));', [target])
      await stays(target)
    }
    // A click's call returns once the page has handled it, and the page asks
    // the host about the link while it handles the click.
    for (const id of ['#away', '#blank', '#open']) {
      await page.click(await page.find(id))
      await stays(id)
    }
    assert.equal(await page.run('return window.__opened === null || window.__opened === undefined'), true)
    assert.equal((await windowsOf(page.app.child.pid)).length, 1, 'no other window opened')
    // A refusal is no failure: the host reports nothing.
    assert.equal(page.app.stderr().slice(reportedBefore), '')
    // A frame of another origin does not load either.
    // The frame's load event ends its navigation, refused or not; a frame left
    // on its first empty document is of the page's own origin.
    const framed = await page.evaluate(`
      const frame = document.createElement('iframe');
      frame.src = 'https://zelvo.example/';
      const loaded = new Promise((resolve) => frame.addEventListener('load', resolve, { once: true }));
      document.body.append(frame);
      await loaded;
      try { return frame.contentWindow.location.href; } catch (error) { return 'cross-origin'; }`)
    assert.equal(framed.value, 'about:blank')
  })

  test('the theme follows set_theme and returns to the system with null', limits, async () => {
    const dark = () => page.run(`return matchMedia('(prefers-color-scheme: dark)').matches`)
    const before = await dark()
    assert.deepEqual(await page.invoke('plugin:window|set_theme', { label: 'main', value: 'dark' }), { value: null })
    await waitFor(async () => (await dark()) === true, 3000, 'dark colour scheme')
    assert.deepEqual(await page.invoke('plugin:window|set_theme', { label: 'main', value: 'light' }), { value: null })
    await waitFor(async () => (await dark()) === false, 3000, 'light colour scheme')
    assert.deepEqual(await page.invoke('plugin:window|set_theme', { label: 'main', value: null }), { value: null })
    await waitFor(async () => (await dark()) === before, 3000, 'the system colour scheme')
    assert.match(
      (await page.invoke('plugin:window|set_theme', { label: 'main', value: 'blue' })).error,
      /value must be/,
    )
  })

  test('maximise and restore, with the resized event telling the page', limits, async () => {
    const listened = await page.evaluate(LISTEN, ['window://resized'])
    assert.equal(typeof listened.value, 'number')
    assert.deepEqual(await page.invoke('plugin:window|toggle_maximize', { label: 'main' }), { value: null })
    await waitFor(
      async () => (await page.invoke('plugin:window|is_maximized', { label: 'main' })).value === true,
      5000,
      'maximised',
    )
    await waitFor(async () => (await geometry(page.wid)).width === 1920, 5000, 'the full screen width')
    const heard = await waitFor(
      async () => {
        const all = await page.run('return window.__heard')
        return all.find((m) => m.payload && m.payload.width === 1920) && all
      },
      5000,
      'a resized event',
    )
    const message = heard.find((m) => m.payload.width === 1920)
    assert.deepEqual(message, { event: 'window://resized', id: listened.value, payload: { width: 1920, height: 1080 } })

    assert.deepEqual(await page.invoke('plugin:window|toggle_maximize', { label: 'main' }), { value: null })
    await waitFor(async () => (await geometry(page.wid)).width === 1280, 5000, 'the restored width')
    assert.deepEqual(await page.invoke('plugin:window|is_maximized', { label: 'main' }), { value: false })

    // After unlisten nothing more arrives.
    assert.deepEqual(
      await page.invoke('plugin:event|unlisten', { event: 'window://resized', eventId: listened.value }),
      { value: null },
    )
    const count = await page.run('return window.__heard.length')
    // A listener that stays: the host tells its listeners in the order they
    // came, so once this one has heard, the dropped one would have too.
    const kept = await page.evaluate(LISTEN, ['window://resized', '__keptHeard'])
    assert.equal(typeof kept.value, 'number')
    await page.invoke('plugin:window|toggle_maximize', { label: 'main' })
    await waitFor(async () => (await geometry(page.wid)).width === 1920, 5000, 'maximised again')
    await waitFor(
      async () => (await page.run('return window.__keptHeard')).some((m) => m.payload?.width === 1920),
      5000,
      'the staying listener to hear of the resize',
    )
    assert.equal(await page.run('return window.__heard.length'), count)
    await page.invoke('plugin:event|unlisten', { event: 'window://resized', eventId: kept.value })
    await page.invoke('plugin:window|toggle_maximize', { label: 'main' })
    await waitFor(async () => (await geometry(page.wid)).width === 1280, 5000, 'restored again')
  })

  test('the drag region moves the window and a double click maximises it', limits, async () => {
    await page.run(`
      const region = document.createElement('div');
      region.setAttribute('data-qel-drag-region', 'true');
      region.style.cssText = 'position:fixed;left:0;top:0;width:600px;height:60px;z-index:99999;background:#c33';
      const child = document.createElement('span');
      child.textContent = 'child';
      child.style.cssText = 'position:absolute;left:500px;top:10px;width:80px;height:40px;background:#33c';
      region.append(child);
      document.body.append(region);`)
    const start = await geometry(page.wid)
    // A press on a child of the region is the child's, not a move.
    await dragWindow(page.wid, { x: start.x + 540, y: start.y + 30 }, 120, 80, { moves: false })
    assert.deepEqual(await geometry(page.wid), start)
    // Had the first press moved the window, this drag would end elsewhere.
    await dragWindow(page.wid, { x: start.x + 200, y: start.y + 30 }, 120, 80, { moves: true })
    const moved = await geometry(page.wid)
    assert.deepEqual([moved.x, moved.y], [start.x + 120, start.y + 80])

    // Each pair of clicks lands away from the presses before it: presses in
    // quick succession at one place of the page would count together.
    await doubleClick(moved.x + 300, moved.y + 30)
    await waitFor(async () => (await geometry(page.wid)).width === 1920, 5000, 'maximised by double click')
    await doubleClick(450, 30)
    await waitFor(async () => (await geometry(page.wid)).width === 1280, 5000, 'restored by double click')
  })

  test('minimise', limits, async () => {
    assert.deepEqual(await page.invoke('plugin:window|minimize', { label: 'main' }), { value: null })
    await waitFor(async () => (await xprop(page.wid, '_NET_WM_STATE')).includes('_NET_WM_STATE_HIDDEN'), 5000, 'hidden')
    await xdotool('windowactivate', page.wid)
    await waitFor(async () => !(await xprop(page.wid, '_NET_WM_STATE')).includes('_NET_WM_STATE_HIDDEN'), 5000, 'shown')
  })
})

describe('closing', () => {
  test(
    'while the page listens, a close request only tells it; after unlisten the close goes through',
    limits,
    async () => {
      const home = freshHome()
      const page = await launchDriven(home)
      try {
        const id = (await page.evaluate(LISTEN, ['window://close-requested'])).value
        await closeRequest(page.wid)
        await waitFor(async () => (await page.run('return window.__heard.length')) === 1, 5000, 'the close event')
        assert.deepEqual(await page.run('return window.__heard[0]'), {
          event: 'window://close-requested',
          id,
          payload: null,
        })
        // The page's own close command is a close request too.
        assert.deepEqual(await page.invoke('plugin:window|close', { label: 'main' }), { value: null })
        await waitFor(
          async () => (await page.run('return window.__heard.length')) === 2,
          5000,
          'the second close event',
        )
        // The host told the page instead of closing; one more call through
        // it finds the window there.
        assert.deepEqual(await page.invoke('plugin:window|is_maximized', { label: 'main' }), { value: false })
        assert.equal(page.app.child.exitCode, null, 'the window stays while the page decides')
        assert.equal((await windowsOf(page.app.child.pid)).length, 1)

        await page.invoke('plugin:event|unlisten', { event: 'window://close-requested', eventId: id })
        await closeRequest(page.wid)
        assert.deepEqual(await page.app.exitWithin(10000), { code: 0, signal: null }, page.app.stderr())
        assert.equal(home.readState()?.main?.height, 850, 'the orderly exit wrote the window state')
      } finally {
        await page.detach()
        page.app.stop()
      }
    },
  )

  test('the page destroys the window after a close request: exit 0', limits, async () => {
    const home = freshHome()
    const page = await launchDriven(home)
    try {
      const listened = await page.evaluate(`
        const bridge = window.__QEL_BRIDGE__;
        const handler = bridge.callback(() => { bridge.invoke('plugin:window|destroy', { label: 'main' }); });
        return await bridge.invoke('plugin:event|listen', { event: 'window://close-requested', target: { kind: 'Window', label: 'main' }, handler });`)
      assert.equal(typeof listened.value, 'number')
      await closeRequest(page.wid)
      assert.deepEqual(await page.app.exitWithin(10000), { code: 0, signal: null }, page.app.stderr())
    } finally {
      await page.detach()
      page.app.stop()
    }
  })

  test('a reload drops the old page listeners, so a close is not held by them', limits, async () => {
    const home = freshHome()
    const page = await launchDriven(home)
    try {
      await page.evaluate(LISTEN, ['window://close-requested'])
      await page.run('location.reload()')
      // Only the new page has no __heard.
      await waitFor(
        async () => {
          try {
            return (
              (await page.run('return document.readyState')) === 'complete' &&
              (await page.run('return window.__heard === undefined'))
            )
          } catch {
            return false
          }
        },
        10000,
        'the reloaded page',
      )
      await closeRequest(page.wid)
      assert.deepEqual(await page.app.exitWithin(10000), { code: 0, signal: null }, page.app.stderr())
    } finally {
      await page.detach()
      page.app.stop()
    }
  })

  test('local storage outlives the program', limits, async () => {
    const home = freshHome()
    let page = await launchDriven(home)
    try {
      await page.run(`localStorage.setItem('qel-console.theme', 'dark')`)
      await closeRequest(page.wid)
      assert.deepEqual(await page.app.exitWithin(10000), { code: 0, signal: null })
      // The web view's storage reaches the disk from its own processes, which
      // end after the program.
      await page.app.gone()
    } finally {
      await page.detach()
      page.app.stop()
    }
    page = await launchDriven(home)
    try {
      assert.equal(await page.run(`return localStorage.getItem('qel-console.theme')`), 'dark')
    } finally {
      await page.detach()
      page.app.stop()
    }
  })
})
