// Figures of the browser build in headless Chromium (software rendering) at a phone viewport:
// load to first frame, download sizes, frame times of a level while the bot plays, and the
// README's phone screenshot.  node web/tests/measure.mjs [--level N] [--seconds S] [--screenshot FILE]
import { spawn } from 'node:child_process';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const require = createRequire(path.join(root, 'web/package.json'));
const { chromium } = require('playwright-core');

const arg = (name, fallback) => {
  const i = process.argv.indexOf(name);
  return i > 0 ? process.argv[i + 1] : fallback;
};
const level = Number(arg('--level', 23));
const seconds = Number(arg('--seconds', 20));
const screenshot = arg('--screenshot', '');
const port = Number(arg('--port', 8791));
const dpr = Number(arg('--dpr', 3));

const sizes = {};
for (const f of ['scoop.js', 'scoop.wasm', 'scoop.data']) {
  sizes[f] = fs.statSync(path.join(root, 'build/web', f)).size;
}

const server = spawn(path.join(root, 'scripts/serve-web'), [String(port), '127.0.0.1'], { stdio: 'ignore' });
await new Promise((r) => setTimeout(r, 800));
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
try {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: dpr, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  const status = () => page.evaluate(() => ({ ...window.scoop.status(), loadMs: window.scoop.loadMs }));

  if (screenshot) {
    await page.goto(`http://127.0.0.1:${port}/?level=0`);
    await page.waitForFunction(() => window.scoop && window.scoop.status().frames > 30, null, { timeout: 60000 });
    await page.screenshot({ path: screenshot });
  }

  const loads = [];
  for (let i = 0; i < 3; ++i) {
    await page.goto(`http://127.0.0.1:${port}/?level=0`);
    await page.waitForFunction(() => window.scoop && window.scoop.loadMs !== null, null, { timeout: 60000 });
    loads.push(await status());
  }

  await page.goto(`http://127.0.0.1:${port}/?level=${level}&bot=1`);
  await page.waitForFunction(() => window.scoop && window.scoop.status().frames > 30, null, { timeout: 60000 });
  const a = await status();
  const t0 = Date.now();
  await page.waitForTimeout(seconds * 1000);
  const b = await status();
  const wall = Date.now() - t0;
  const frames = b.frames - a.frames;
  console.log(JSON.stringify({
    sizes,
    loadToFirstFrameMs: loads.map((l) => Math.round(l.loadMs)),
    level: { scene: b.scene, frames, wallMs: wall, msPerFrame: +(wall / frames).toFixed(1), fps: +(frames * 1000 / wall).toFixed(1),
      cpuMsPerFrameInGame: +b.meanFrameMs.toFixed(2), stars: b.stars, money: b.money },
  }, null, 1));
} finally {
  await browser.close();
  server.kill();
}
