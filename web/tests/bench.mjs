// The browser build's frame benchmark in headless Chromium at a phone's viewport (390 x 844,
// three pixels a point, touch), with DevTools' CPU throttling standing in for slower phones
// (4x a mid-range one, 6x a low-end one). For each level it prints:
//   - the game's frame (its whole frame callback on the main thread) while the bot plays:
//     median, p95 and the share of frames over 16.7 ms, at each throttling rate;
//   - the level's open time: from the frame in which it is chosen on the world map (from
//     level 1) to the end of its first frame, with the levels on hand (the service worker's
//     cache put into the game's files) and on a first visit while its pack is fetched;
//   - page load to the first frame;
//   - the pixels drawn: the 3D scene's and the HUD's.
// Several runs give the median of each figure.
//   node web/tests/bench.mjs [--levels 0,11,23] [--rates 1,4,6] [--seconds 10] [--runs 3]
//                            [--url http://127.0.0.1:8080] [--json FILE] [--short]
// It serves the browser tests' folder (build/web-bot), where ?bot=1 loads the test build with
// the bot; a server given with --url must serve that folder too.
// --short (scripts/test with SCOOP_WEB=1) plays levels 1 and 24 for two seconds at 1x and 6x
// (the steady frame only, one open with the levels on hand and one while the pack is fetched),
// so the script cannot break unnoticed; it checks that every figure came, not how fast.
import fs from 'node:fs';
import path from 'node:path';
import { botBuild, launch, median, phone, serve } from './harness.mjs';

const argv = process.argv.slice(2);
const flag = (name) => argv.includes(name);
const option = (name, fallback) => {
  const i = argv.indexOf(name);
  return i >= 0 && i + 1 < argv.length ? argv[i + 1] : fallback;
};
const short = flag('--short');
const levels = option('--levels', short ? '0,23' : '0,11,23').split(',').map(Number);
const rates = option('--rates', short ? '1,6' : '1,4,6').split(',').map(Number);
const seconds = Number(option('--seconds', short ? 2 : 10));
const runs = Number(option('--runs', 1));
const jsonOut = option('--json', '');
let base = option('--url', '');
const longFrameMs = 1000 / 60;

const percentile = (xs, p) => {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.max(0, Math.ceil(p * s.length) - 1)];
};

async function waitFor(page, what, predicate, timeoutMs) {
  const end = Date.now() + timeoutMs;
  let last;
  while (Date.now() < end) {
    last = await page.evaluate(() => (window.scoop ? { ...window.scoop.status(), loadMs: window.scoop.loadMs,
      errors: window.scoop.errors, offline: window.scoop.offline } : null));
    if (last && last.errors && last.errors.length) throw new Error(`the page failed: ${last.errors.join('; ')}`);
    if (last && predicate(last)) return last;
    await page.waitForTimeout(100);
  }
  throw new Error(`timed out waiting for ${what}; last status ${JSON.stringify(last)}`);
}

// One page of its own (a fresh save) with the CPU slowed `rate` times.
async function openPage(browser, rate) {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  const cdp = await context.newCDPSession(page);
  const throttle = (r) => cdp.send('Emulation.setCPUThrottlingRate', { rate: r });
  await throttle(rate);
  return { context, page, throttle, errors };
}

async function measureLevel(browser, level) {
  const out = { level: level + 1, frames: {}, framesAsTheyCome: {}, openMs: {}, openFetchingMs: {}, loadMs: null, pixels: null };

  // Page load at the slowest rate, straight into the level.
  {
    const slowest = Math.max(...rates);
    const { context, page } = await openPage(browser, slowest);
    await page.goto(`${base}/?level=${level}`);
    const s = await waitFor(page, 'the first frame', (t) => t.loadMs !== null, 120000);
    out.loadMs = { rate: slowest, ms: s.loadMs };
    await context.close();
  }

  // The level chosen on the world map of level 1, at each rate: once the levels are on hand
  // (the service worker has them and the page has put them in the game's files, as on any
  // visit after the first few seconds), and on a first visit at once, its pack still to fetch.
  // The short form (scripts/test) only checks that the figures come: one open of each kind.
  const opens = short ? [[Math.min(...rates), true], [Math.max(...rates), false]]
    : [Math.min(...rates), Math.max(...rates)].flatMap((r) => [[r, true], [r, false]]);
  for (const [rate, ahead] of opens) {
    const { context, page, throttle } = await openPage(browser, 1);
    await page.goto(`${base}/?level=0`);
    await waitFor(page, 'level 1', (t) => t.frames >= 30, 120000);
    if (ahead) {
      await waitFor(page, 'the levels on hand', (t) => t.offline && t.offline.levelsOnHand >= t.offline.levels, 120000);
    }
    await throttle(rate);
    await page.waitForTimeout(500);
    await page.evaluate((n) => window.scoop.chooseLevel(n), level);
    const s = await waitFor(page, `level ${level + 1} open`, (t) => t.lastOpenMs >= 0, 60000);
    if (s.scene !== level) throw new Error(`opened scene ${s.scene}, not ${level}`);
    out[ahead ? 'openMs' : 'openFetchingMs'][rate] = s.lastOpenMs;
    await context.close();
  }

  // Frames while the bot plays, from one page, the rates in turn: steady (every frame 1/60 s
  // of game, as on a phone that holds 60 a second) and as the frames come on this machine,
  // whose software GPU draws a phone's screen a few times a second, so each frame there
  // catches up several of the game's fixed steps.
  for (const steady of short ? [true] : [true, false]) {
    const { context, page, throttle, errors } = await openPage(browser, 1);
    await page.goto(`${base}/?level=${level}&bot=1&seed=1${steady ? '&steady=1' : ''}`);
    await waitFor(page, 'the bot playing', (t) => t.frames >= 60, 120000);
    for (const rate of rates) {
      await throttle(rate);
      await page.waitForTimeout(1000);
      await page.evaluate(() => window.scoop.takeFrameTimes());
      await page.waitForTimeout(seconds * 1000);
      const times = await page.evaluate(() => window.scoop.takeFrameTimes());
      if (times.length < 10) throw new Error(`level ${level + 1} at ${rate}x: only ${times.length} frames`);
      out[steady ? 'frames' : 'framesAsTheyCome'][rate] = {
        count: times.length,
        median: median(times),
        p95: percentile(times, 0.95),
        over16: times.filter((t) => t > longFrameMs).length / times.length,
      };
    }
    const s = await page.evaluate(() => window.scoop.status());
    const screen = s.screen || [0, 0];
    const scene = s.sceneSize || screen;
    out.pixels = { scene, ui: screen, scale: s.renderScale ?? 1 };
    out.scene = s.scene;
    if (errors.length) throw new Error(`page errors: ${errors.join('; ')}`);
    await context.close();
  }
  return out;
}

// The median over runs of every figure.
function combine(results) {
  const first = results[0];
  const pick = (f) => median(results.map(f));
  const framesOf = (i, key) => Object.fromEntries(Object.keys(first[i][key]).map((k) => [k, {
    count: pick((r) => r[i][key][k].count),
    median: pick((r) => r[i][key][k].median),
    p95: pick((r) => r[i][key][k].p95),
    over16: pick((r) => r[i][key][k].over16),
  }]));
  return first.map((lv, i) => ({
    level: lv.level,
    loadMs: { rate: lv.loadMs.rate, ms: pick((r) => r[i].loadMs.ms) },
    openMs: Object.fromEntries(Object.keys(lv.openMs).map((k) => [k, pick((r) => r[i].openMs[k])])),
    openFetchingMs: Object.fromEntries(Object.keys(lv.openFetchingMs).map((k) => [k, pick((r) => r[i].openFetchingMs[k])])),
    frames: framesOf(i, 'frames'),
    framesAsTheyCome: framesOf(i, 'framesAsTheyCome'),
    pixels: lv.pixels,
  }));
}

function print(table) {
  const f = (x, d = 2) => (Number.isFinite(x) ? x.toFixed(d) : '-');
  for (const lv of table) {
    const [sw, sh] = lv.pixels.scene;
    const [uw, uh] = lv.pixels.ui;
    console.log(`level ${lv.level}: scene ${sw}x${sh} (${f(sw * sh / 1e6)} Mpx, scale ${f(lv.pixels.scale)}), ` +
      `HUD ${uw}x${uh} (${f(uw * uh / 1e6)} Mpx)`);
    console.log(`  page load to first frame at ${lv.loadMs.rate}x: ${f(lv.loadMs.ms, 0)} ms`);
    console.log(`  open from the map: ${Object.entries(lv.openMs).map(([r, ms]) => `${f(ms, 0)} ms at ${r}x`).join(', ')}`);
    console.log(`  open from the map on a first visit, its pack fetched: ${Object.entries(lv.openFetchingMs).map(([r, ms]) => `${f(ms, 0)} ms at ${r}x`).join(', ')}`);
    for (const [key, what] of [['frames', 'frame'], ['framesAsTheyCome', 'frame as they come here']]) {
      for (const [rate, fr] of Object.entries(lv[key])) {
        console.log(`  ${what} at ${rate}x: median ${f(fr.median)} ms, p95 ${f(fr.p95)} ms, ` +
          `over 16.7 ms ${f(fr.over16 * 100, 1)} % (${fr.count} frames)`);
      }
    }
  }
}

let server = null;
if (!base) {
  // The browser tests' folder: its pages without ?bot=1 load the shipped game's files, the
  // bot's the test build.
  if (!fs.existsSync(path.join(botBuild, 'index.html'))) {
    console.error('bench: no build/web-bot; run scripts/build-web first');
    process.exit(1);
  }
  server = await serve(botBuild);
  base = server.base;
}
const browser = await launch();
let code = 0;
try {
  const results = [];
  for (let run = 0; run < runs; ++run) {
    const levelResults = [];
    for (const level of levels) levelResults.push(await measureLevel(browser, level));
    results.push(levelResults);
    if (runs > 1) console.error(`bench: run ${run + 1} of ${runs} done`);
  }
  const table = combine(results);
  print(table);
  if (jsonOut) fs.writeFileSync(jsonOut, JSON.stringify({ runs: results, median: table }, null, 1));
} catch (e) {
  console.error(`bench: ${e.message}`);
  code = 1;
} finally {
  await browser.close();
  if (server) server.stop();
}
process.exit(code);
