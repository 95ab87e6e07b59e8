// Figures of the browser build in headless Chromium at a phone viewport, fresh visits (a new
// browser profile each run) under the phone profiles of harness.mjs, medians of several runs:
// time to the first frame, bytes on the wire before it (from the network events), each file's
// decoded and transferred size, and the frame times of a level while the bot plays (in the
// browser tests' folder, --bot-dir, which has the test build with the bot).
//   node web/tests/measure.mjs [--dir build/web] [--runs 5] [--profiles loopback,loopback-6x,4g,slow-4g]
//                              [--level 23 --seconds 20 [--bot-dir build/web-bot]] [--screenshot FILE] [--json FILE]
import fs from 'node:fs';
import path from 'node:path';
import { botBuild, launch, median, phone, profiles, recordNetwork, root, serve, throttle } from './harness.mjs';

const arg = (name, fallback) => {
  const i = process.argv.indexOf(name);
  return i > 0 ? process.argv[i + 1] : fallback;
};
const dir = path.resolve(arg('--dir', path.join(root, 'build/web')));
const botDir = path.resolve(arg('--bot-dir', botBuild));
const runs = Number(arg('--runs', 5));
const chosen = arg('--profiles', 'loopback,loopback-6x,4g,slow-4g').split(',').filter(Boolean);
const level = Number(arg('--level', 23));
const seconds = Number(arg('--seconds', 0));
const screenshot = arg('--screenshot', '');
const jsonOut = arg('--json', '');

const server = await serve(dir);
let botServer = null;
const browser = await launch();

// One fresh visit: the first frame's time and what the network carried until then.
async function visit(profile) {
  const context = await browser.newContext(phone);
  try {
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    const net = await recordNetwork(cdp);
    await throttle(cdp, profile);
    await page.goto(`${server.base}/`, { waitUntil: 'commit' });
    await page.waitForFunction(() => window.scoop && window.scoop.loadMs !== null, null, { timeout: 120000, polling: 50 });
    const { loadMs, timeOrigin } = await page.evaluate(() => ({ loadMs: window.scoop.loadMs, timeOrigin: performance.timeOrigin }));
    const firstFrame = net.toEventClock(timeOrigin, loadMs);
    const files = {};
    for (const r of net.requests.values()) {
      if (r.end === null || r.end > firstFrame || r.url.startsWith('data:')) continue;
      const name = new URL(r.url).pathname.slice(1) || 'index.html';
      files[name] = { decoded: r.decoded, wire: r.wire, encoding: r.encoding };
    }
    return { loadMs, wire: net.wireUntil(firstFrame), files };
  } finally {
    await context.close();
  }
}

const result = { dir: path.relative(root, dir) || dir, runs, profiles: {} };
try {
  for (const key of chosen) {
    const profile = profiles[key];
    if (!profile) throw new Error(`no profile ${key}; there are ${Object.keys(profiles)}`);
    const visits = [];
    for (let i = 0; i < runs; ++i) visits.push(await visit(profile));
    result.profiles[key] = {
      name: profile.name,
      firstFrameMs: Math.round(median(visits.map((v) => v.loadMs))),
      runsMs: visits.map((v) => Math.round(v.loadMs)),
      wireBeforeFirstFrame: Math.round(median(visits.map((v) => v.wire))),
    };
    if (!result.files) result.files = visits[0].files;
    console.error(`${profile.name}: first frame ${result.profiles[key].firstFrameMs} ms (${result.profiles[key].runsMs}), ` +
      `${result.profiles[key].wireBeforeFirstFrame} bytes before it`);
  }

  if (screenshot || seconds > 0) {
    const context = await browser.newContext(phone);
    const page = await context.newPage();
    if (screenshot) {
      await page.goto(`${server.base}/?level=0`);
      await page.waitForFunction(() => window.scoop && window.scoop.status().frames > 30, null, { timeout: 120000 });
      await page.screenshot({ path: screenshot });
    }
    if (seconds > 0) {
      const status = () => page.evaluate(() => window.scoop.status());
      botServer = await serve(botDir);
      await page.goto(`${botServer.base}/?level=${level}&bot=1`);
      await page.waitForFunction(() => window.scoop && window.scoop.status().frames > 30, null, { timeout: 120000 });
      const a = await status();
      const t0 = Date.now();
      await page.waitForTimeout(seconds * 1000);
      const b = await status();
      const wall = Date.now() - t0;
      const frames = b.frames - a.frames;
      result.level = { scene: b.scene, frames, wallMs: wall, fps: +(frames * 1000 / wall).toFixed(1),
        cpuMsPerFrameInGame: +b.meanFrameMs.toFixed(2) };
    }
    await context.close();
  }
} finally {
  await browser.close();
  server.stop();
  if (botServer) botServer.stop();
}
const text = JSON.stringify(result, null, 1);
if (jsonOut) fs.writeFileSync(jsonOut, text + '\n');
console.log(text);
