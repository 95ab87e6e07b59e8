// The navigation's cost in headless Chromium: runs the browser build's navigation benchmark
// (bench/web/nav_web_bench.cpp, built by scripts/build-web) in a fresh page several times and
// prints each run's figures and their medians, in microseconds: a path query, a crowd update
// of the largest level's people, a Move of the truck's agent.
//   node web/tests/measure-nav.mjs [--runs 5] [--cpu 1]   (--cpu N slows the CPU N times)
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
const runs = Number(arg('--runs', 5));
const cpu = Number(arg('--cpu', 1));
const out = path.join(root, 'build/web-build/out');
const origin = 'http://nav-bench.invalid';
const types = { '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
const page0 = '<!doctype html><script>var Module = { print: (t) => console.log(t) };</script><script src="nav_web_bench.js"></script>';

if (!fs.existsSync(path.join(out, 'nav_web_bench.js'))) {
  console.error(`measure-nav: no ${path.join(out, 'nav_web_bench.js')}; run scripts/build-web`);
  process.exit(1);
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
try {
  const results = [];
  for (let r = 0; r < runs; ++r) {
    const page = await browser.newPage();
    // The files come straight from the build folder: no server needed.
    await page.route(`${origin}/**`, (route) => {
      const name = new URL(route.request().url()).pathname.slice(1) || 'index.html';
      if (name === 'index.html') return route.fulfill({ body: page0, contentType: 'text/html' });
      const file = path.join(out, path.basename(name));
      if (!fs.existsSync(file)) return route.fulfill({ status: 404 });
      return route.fulfill({ body: fs.readFileSync(file), contentType: types[path.extname(file)] });
    });
    if (cpu > 1) {
      const cdp = await page.context().newCDPSession(page);
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: cpu });
    }
    let timer;
    const line = new Promise((resolve, reject) => {
      timer = setTimeout(() => reject(new Error('measure-nav: no figures after 120 s')), 120000 * cpu);
      page.on('console', (m) => {
        const t = m.text();
        if (t.startsWith('{')) resolve(JSON.parse(t));
        else if (t.startsWith('nav_web_bench:')) reject(new Error(t));
      });
      page.on('pageerror', reject);
    });
    await page.goto(`${origin}/index.html`);
    results.push(await line);
    clearTimeout(timer);
    await page.close();
  }
  const keys = ['pathQueryUs', 'crowdUpdateUs', 'moveUs'];
  const medians = Object.fromEntries(keys.map((k) => [k, median(results.map((x) => x[k]))]));
  console.log(JSON.stringify({ cpuSlowdown: cpu, runs: results, medians }, null, 1));
} finally {
  await browser.close();
}
