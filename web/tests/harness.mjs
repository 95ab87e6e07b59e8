// What the browser tests share: the page served on a free port and headless Chromium.
import { spawn } from 'node:child_process';
import { createRequire } from 'node:module';
import net from 'node:net';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const require = createRequire(path.join(root, 'web/package.json'));
const { chromium } = require('playwright-core');

function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.once('error', reject);
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

// scripts/serve-web on a free port, once it answers: { server, base }.
export async function serve() {
  const port = await freePort();
  const server = spawn(path.join(root, 'scripts/serve-web'), [String(port), '127.0.0.1'], { stdio: 'ignore' });
  for (let i = 0; i < 100; ++i) {
    const up = await new Promise((resolve) => {
      const c = net.connect(port, '127.0.0.1', () => { c.destroy(); resolve(true); });
      c.on('error', () => resolve(false));
    });
    if (up) break;
    await new Promise((r) => setTimeout(r, 100));
  }
  return { server, base: `http://127.0.0.1:${port}` };
}

export function launch(args = []) {
  return chromium.launch({ executablePath: process.env.SCOOP_CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', ...args] });
}

// Polls window.scoop.status() (with the page's own counters) until `predicate` holds.
export async function waitFor(page, what, predicate, timeoutMs, errors = []) {
  const end = Date.now() + timeoutMs;
  let last;
  while (Date.now() < end) {
    last = await page.evaluate(() => (window.scoop ? { ...window.scoop.status(), syncs: window.scoop.syncs,
      syncing: window.scoop.syncing, syncFailures: window.scoop.syncFailures, note: window.scoop.note,
      errors: window.scoop.errors } : null));
    if (last && predicate(last)) return last;
    await page.waitForTimeout(250);
  }
  throw new Error(`timed out waiting for ${what}; last status ${JSON.stringify(last)}; page errors ${errors}`);
}
