// A small WebDriver client for WebKitWebDriver: enough to start the program
// under automation, run scripts in its page and end the session.
import { spawn } from 'node:child_process';
import net from 'node:net';

export async function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.unref();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

async function request(base, method, path, body) {
  const response = await fetch(base + path, {
    method,
    headers: body === undefined ? {} : { 'Content-Type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const data = await response.json();
  if (!response.ok || (data.value && data.value.error)) {
    const error = data.value || {};
    throw new Error(`WebDriver ${method} ${path}: ${error.error || response.status} ${error.message || ''}`);
  }
  return data.value;
}

export async function startDriver() {
  const port = await freePort();
  const child = spawn('WebKitWebDriver', [`--port=${port}`], { stdio: ['ignore', 'ignore', 'pipe'] });
  let log = '';
  child.stderr.on('data', (chunk) => { log += chunk; });
  const base = `http://127.0.0.1:${port}`;
  for (let i = 0; i < 100; i++) {
    try {
      await request(base, 'GET', '/status');
      return { base, child, log: () => log };
    } catch {
      await new Promise((r) => setTimeout(r, 50));
    }
  }
  child.kill();
  throw new Error('WebKitWebDriver did not start');
}

export async function newSession(driver, binary, env) {
  const value = await request(driver.base, 'POST', '/session', {
    capabilities: {
      alwaysMatch: {
        'webkitgtk:browserOptions': { binary, args: [] },
        ...(env ? {} : {}),
      },
    },
  });
  const id = value.sessionId;
  const path = `/session/${id}`;
  return {
    id,
    run: (script, args = []) => request(driver.base, 'POST', `${path}/execute/sync`, { script, args }),
    runAsync: (script, args = []) => request(driver.base, 'POST', `${path}/execute/async`, { script, args }),
    url: () => request(driver.base, 'GET', `${path}/url`),
    go: (url) => request(driver.base, 'POST', `${path}/url`, { url }),
    rect: () => request(driver.base, 'GET', `${path}/window/rect`),
    screenshot: () => request(driver.base, 'GET', `${path}/screenshot`),
    end: () => request(driver.base, 'DELETE', path),
  };
}
