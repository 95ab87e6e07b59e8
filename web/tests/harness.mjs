// What the browser tests and the benchmark share: the build served by scripts/serve-web on a
// free loopback port, headless Chromium, a phone's viewport, and the median.
import { spawn } from 'node:child_process';
import { createRequire } from 'node:module';
import net from 'node:net';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const require = createRequire(path.join(root, 'web/package.json'));
export const { chromium } = require('playwright-core');

export const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

export function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.once('error', reject);
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

function listening(port) {
  return new Promise((resolve) => {
    const c = net.connect(port, '127.0.0.1', () => {
      c.destroy();
      resolve(true);
    });
    c.on('error', () => resolve(false));
  });
}

// scripts/serve-web over build/web on loopback; stop() ends it.
export async function serve() {
  const port = await freePort();
  const server = spawn(path.join(root, 'scripts/serve-web'), [String(port), '127.0.0.1'], { stdio: 'ignore' });
  for (let i = 0; i < 100 && !(await listening(port)); ++i) await new Promise((r) => setTimeout(r, 100));
  return { base: `http://127.0.0.1:${port}`, port, stop: () => server.kill() };
}

export function launch() {
  return chromium.launch({
    executablePath: process.env.SCOOP_CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required'],
  });
}

export const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length ? (s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2) : NaN;
};
