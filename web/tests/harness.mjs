// What the browser tests and the measurements share: the build served by scripts/serve-web on
// a free loopback port, headless Chromium at a phone's viewport, the phone profiles (network
// and CPU throttling through the DevTools protocol), a recorder of the network events, and a
// wait on the game's status.
import { spawn } from 'node:child_process';
import { createRequire } from 'node:module';
import net from 'node:net';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const require = createRequire(path.join(root, 'web/package.json'));
export const { chromium } = require('playwright-core');

export const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

// Throughputs in bytes a second, latency in ms; cpu is DevTools' slow-down factor.
export const profiles = {
  loopback: { name: 'loopback', cpu: 1 },
  'loopback-6x': { name: 'loopback, CPU 6x', cpu: 6 },
  '4g': { name: '4G (9 Mbit/s, 60 ms)', cpu: 1, latency: 60, down: 9e6 / 8, up: 3e6 / 8 },
  'slow-4g': { name: 'slow 4G (1.6 Mbit/s, 150 ms, CPU 4x)', cpu: 4, latency: 150, down: 1.6e6 / 8, up: 0.75e6 / 8 },
};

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

// The browser tests' folder (scripts/build-web): the deployable folder's files with the test
// build of the game, the player bot linked in, beside them for ?bot=1.
export const botBuild = path.join(root, 'build/web-bot');

// scripts/serve-web over `dir` (build/web, the deployable folder, unless given): { server, base, port, stop() }.
export async function serve(dir = path.join(root, 'build/web')) {
  const port = await freePort();
  const log = !!process.env.SCOOP_SERVE_LOG;
  const server = spawn(path.join(root, 'scripts/serve-web'), [String(port), '--dir', dir, ...(log ? ['--log'] : [])],
    { stdio: ['ignore', log ? 'inherit' : 'ignore', 'ignore'] });
  for (let i = 0; i < 100 && !(await listening(port)); ++i) await new Promise((r) => setTimeout(r, 100));
  return { server, base: `http://127.0.0.1:${port}`, port, stop: () => server.kill() };
}

export function launch(args = []) {
  return chromium.launch({ executablePath: process.env.SCOOP_CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', ...args] });
}

// Applies a profile to a page through its DevTools session.
export async function throttle(cdp, profile) {
  await cdp.send('Network.enable');
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: profile.cpu || 1 });
  await cdp.send('Network.emulateNetworkConditions', {
    offline: false,
    latency: profile.latency || 0,
    downloadThroughput: profile.down || -1,
    uploadThroughput: profile.up || -1,
  });
}

// Every request of a page as the network events tell it: its URL, bytes on the wire
// (headers included) and decoded, when it ended, whether a service worker or a cache answered.
export async function recordNetwork(cdp) {
  await cdp.send('Network.enable');
  const requests = new Map();
  let document = null;
  cdp.on('Network.requestWillBeSent', (e) => {
    if (!requests.has(e.requestId)) {
      requests.set(e.requestId, { url: e.request.url, start: e.timestamp, wire: 0, decoded: 0, end: null, parts: [] });
    }
    if (e.type === 'Document' && !document) document = { timestamp: e.timestamp, wallTime: e.wallTime };
  });
  cdp.on('Network.responseReceived', (e) => {
    const r = requests.get(e.requestId);
    if (!r) return;
    r.status = e.response.status;
    r.encoding = (e.response.headers['content-encoding'] || e.response.headers['Content-Encoding'] || '');
    r.fromServiceWorker = !!e.response.fromServiceWorker;
    r.fromCache = !!(e.response.fromDiskCache || e.response.fromPrefetchCache);
  });
  cdp.on('Network.dataReceived', (e) => {
    const r = requests.get(e.requestId);
    if (!r) return;
    r.decoded += e.dataLength;
    r.parts.push({ at: e.timestamp, wire: e.encodedDataLength });
  });
  cdp.on('Network.loadingFinished', (e) => {
    const r = requests.get(e.requestId);
    if (!r) return;
    r.wire = e.encodedDataLength;
    r.end = e.timestamp;
  });
  cdp.on('Network.loadingFailed', (e) => {
    const r = requests.get(e.requestId);
    if (r) r.failed = e.errorText;
  });
  return {
    requests,
    // The page's performance.now() (ms since its time origin) on the events' clock.
    toEventClock(timeOrigin, ms) {
      return document ? document.timestamp + ((timeOrigin + ms) / 1000 - document.wallTime) : Infinity;
    },
    // Bytes on the wire up to an instant of the events' clock, parts of unfinished requests included.
    wireUntil(t) {
      let sum = 0;
      for (const r of requests.values()) {
        if (r.end !== null && r.end <= t) sum += r.wire;
        else for (const p of r.parts) if (p.at <= t) sum += p.wire;
      }
      return sum;
    },
  };
}

export const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length ? (s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2) : NaN;
};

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
