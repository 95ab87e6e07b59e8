// The browser build in headless Chromium at a phone's viewport (390 x 844 points, three pixels a
// point, touch): it draws, a finger drives, the bot plays level 1, the save survives a reload,
// a damaged stored save starts a fresh record, and the game's recording is saved as a file and
// played back by the native build. Served from the browser tests' folder (build/web-bot): its
// pages without ?bot=1 run the shipped game, the others the test build with the bot. Run by
// scripts/test when build/web exists:
//   node --test web/tests/browser.test.mjs
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { decodePng, distinctColours } from './png.mjs';
import { botBuild, launch, root, serve, waitFor as waitForStatus } from './harness.mjs';

const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
  acceptDownloads: true };
let server, browser, context, page, base;
const pageErrors = [];
const consoleLines = [];

const waitFor = (what, predicate, timeoutMs) => waitForStatus(page, what, predicate, timeoutMs, pageErrors);

async function open(query) {
  await page.goto(`${base}/${query}`);
  return waitFor('the first frames', (s) => s.frames >= 5, 60000);
}

before(async () => {
  ({ server, base } = await serve(botBuild));
  browser = await launch(['--autoplay-policy=no-user-gesture-required']);
  // One context for every test: its IndexedDB is the phone's storage across reloads.
  context = await browser.newContext(phone);
  page = await context.newPage();
  page.on('pageerror', (e) => pageErrors.push(e.message));
  await page.addInitScript(() => {
    // ?unreadable=1: the browser's storage refuses to open, as it may for a moment on a phone.
    if (new URLSearchParams(location.search).has('unreadable')) {
      IDBFactory.prototype.open = () => { throw new DOMException('The storage is not available', 'UnknownError'); };
    }
    // scoopTestStorageFull: every write is refused when it commits, as a full quota refuses it
    // (headless Chromium does not hold IndexedDB to an overridden quota).
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function (...args) {
      const request = put.apply(this, args);
      if (window.scoopTestStorageFull) this.transaction.abort();
      return request;
    };
  });
  page.on('console', (m) => consoleLines.push(m.text()));
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.kill();
});

test('level 1 draws at the phone viewport with the HUD money', async () => {
  const s = await open('?level=0');
  assert.equal(s.scene, 0);
  assert.equal(typeof s.money, 'number');
  assert.deepEqual(s.errors, []);
  const png = decodePng(await page.screenshot());
  // The canvas fills the viewport at three pixels a point.
  assert.equal(png.width, 1170);
  assert.equal(png.height, 2532);
  assert.ok(distinctColours(png, 0, 0, png.width, png.height) > 40, 'the canvas is not blank');
  // The HUD's money box sits top left: drawn, with its text, not just the scene behind it.
  assert.ok(distinctColours(png, 40, 40, 500, 190) > 8, 'the money box is drawn');
  // The game found its audio device (OpenAL on Web Audio) and its navigation mesh.
  assert.ok(!consoleLines.some((l) => l.includes('No audio device')), consoleLines.join('\n'));
  assert.ok(!consoleLines.some((l) => /navigation: .*(could not|rejected|cannot move)/.test(l)), consoleLines.join('\n'));
});

test('the canvas follows the viewport at the device pixel ratio', async () => {
  const s = await open('?level=0');
  assert.deepEqual(s.screen, [1170, 2532]);
  await page.setViewportSize({ width: 360, height: 740 });
  await waitFor('the smaller screen', (t) => t.screen[0] === 1080 && t.screen[1] === 2220, 10000);
  await page.setViewportSize(phone.viewport);
  await waitFor('the phone screen again', (t) => t.screen[0] === 1170 && t.screen[1] === 2532, 10000);
});

// The same drive with a finger (touch events) and with the mouse, which acts as one finger.
const pointers = {
  async finger(run) {
    const cdp = await context.newCDPSession(page);
    await run((type, x, y) => cdp.send('Input.dispatchTouchEvent',
      { type: { down: 'touchStart', move: 'touchMove', up: 'touchEnd' }[type], touchPoints: type === 'up' ? [] : [{ x, y, id: 1 }] }));
    await cdp.detach();
  },
  async mouse(run) {
    await run((type, x, y) => (type === 'down' ? page.mouse.move(x, y).then(() => page.mouse.down())
      : type === 'move' ? page.mouse.move(x, y) : page.mouse.up()));
  },
};
for (const [name, drive] of Object.entries(pointers)) {
  test(`a ${name} dragged on the pad drives the truck`, async () => {
    const s = await open('?level=0');
    const from = s.truck;
    let moved;
    await drive(async (send) => {
      await send('down', 195, 700);
      for (let i = 1; i <= 10; ++i) {
        await send('move', 195, 700 - 8 * i);
        await page.waitForTimeout(30);
      }
      // Held still, the truck keeps driving.
      for (let i = 0; i < 20; ++i) {
        await send('move', 195 + (i % 2), 620);
        await page.waitForTimeout(60);
      }
      moved = await waitFor('the truck to drive', (t) => Math.hypot(t.truck[0] - from[0], t.truck[2] - from[2]) > 2, 10000);
      await send('up', 195, 620);
    });
    assert.ok(moved.frames > s.frames);
  });
}

test('the bot plays level 1 to two stars and a reload keeps the money', { timeout: 300000 }, async () => {
  await open('?level=0&bot=1&seed=3');
  const played = await waitFor('two stars', (t) => t.stars >= 2, 240000);
  assert.equal(played.scene, 0);
  assert.ok(played.piecesCollected > 0);
  // The page goes to the background (another app, the screen off): the game pauses and writes
  // the save to storage.
  const syncsBefore = played.syncs;
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  const stored = await waitFor('the save in storage', (t) => t.paused && !t.syncing && t.syncs > syncsBefore, 10000);
  assert.equal(stored.muted, true);
  const again = await open('?level=0');
  assert.equal(again.money, stored.money);
  assert.equal(again.stars, stored.stars);
});

// The saved game as the last test left it, read back by a plain load.
async function stored() {
  const s = await open('?level=0');
  return { money: s.money, stars: s.stars };
}

test('a stored save that cannot be read at start is never replaced by a fresh record', { timeout: 180000 },
  async () => {
    const before = await stored();
    assert.ok(before.money !== 50 || before.stars > 0, `a save of some progress: ${JSON.stringify(before)}`);
    await page.goto(`${base}/?level=0&bot=1&seed=4&unreadable=1`);
    const played = await waitFor('play on a fresh record', (t) => t.frames >= 60 && t.savesWritten > 0, 120000);
    assert.match(played.note, /could not be read from the browser's storage/);
    assert.equal(played.syncs, 0, 'nothing written to the storage');
    await page.evaluate(() => window.scoop.background());
    await page.waitForTimeout(500);
    assert.deepEqual(await stored(), before, 'the stored save is as it was');
  });

test('a full storage: play goes on with a note, and the save is written once there is room', { timeout: 240000 },
  async () => {
    const start = await open('?level=0&bot=1&seed=6');
    await page.evaluate(() => { window.scoopTestStorageFull = true; });
    const full = await waitFor('the note', (t) => t.syncFailures > 0, 120000);
    assert.match(full.note, /Your progress could not be saved.* The game keeps trying/);
    const later = await waitFor('play going on', (t) => t.frames > full.frames + 30 && t.savesWritten > full.savesWritten,
      60000);
    assert.ok(later.frames > start.frames);
    await page.evaluate(() => { window.scoopTestStorageFull = false; });
    const again = await waitFor('the save written again', (t) => t.syncs > full.syncs && !t.syncing, 60000);
    assert.match(again.note, /saved again|^$/);
    await page.evaluate(() => window.scoop.background());
    const last = await waitFor('the last save stored', (t) => !t.syncing && t.paused && t.syncs > again.syncs, 30000);
    const back = await stored();
    assert.equal(back.money, last.money);
    assert.equal(back.stars, last.stars);
  });

test('storage cleared during play: the game writes its save again', { timeout: 240000 }, async () => {
  const first = await open('?level=0&bot=1&seed=7');
  await waitFor('a save stored', (t) => t.syncs > first.syncs, 120000);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Storage.clearDataForOrigin', { origin: base, storageTypes: 'indexeddb' });
  await cdp.detach();
  const cleared = await page.evaluate(() => window.scoop.syncs);
  const again = await waitFor('a save stored after the clearing', (t) => t.syncs > cleared && !t.syncing, 120000);
  // Chromium closes the page's connection to the cleared store: one write fails, the next one, on
  // a fresh connection, puts the save back.
  assert.ok(again.syncFailures === 0 || /saved again/.test(again.note), JSON.stringify(again));
  assert.ok(again.frames > first.frames);
  await page.evaluate(() => window.scoop.background());
  const last = await waitFor('the last save stored', (t) => !t.syncing && t.paused && t.syncs > again.syncs, 30000);
  const back = await stored();
  assert.equal(back.money, last.money);
  assert.equal(back.stars, last.stars);
});

test('the game sounds through Web Audio: a touch unlocks it, the music and the engine loop, a scoop is heard', async () => {
  await open('?level=1&bot=1&seed=3');
  // As on a phone, Web Audio waits for the first touch.
  const cdp = await context.newCDPSession(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: 195, y: 330, id: 7 }] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
  const running = await waitFor('Web Audio running with both loops',
    (t) => t.audioContext === 'running' && t.loops.includes('Music') && t.loops.includes('EngineHum'), 30000);
  assert.equal(running.muted, false);
  // Sounds overlap: the pool has its sources (a single one cut every sound off the one before).
  assert.equal(running.voices, 16);
  await waitFor('a scoop heard', (t) => t.sounds.includes('GetTrash'), 90000);
  assert.ok(!consoleLines.some((l) => l.startsWith('OpenAL:')), consoleLines.join('\n'));
});

test('a damaged stored save is kept aside and a fresh record starts', async () => {
  await open('?level=0');
  const syncs = await page.evaluate(() => window.scoop.syncs);
  await page.evaluate(() => {
    window.scoop.background();
    window.scoop.fs.writeFile('/persistent/data.qnd', 'not a save file');
    window.scoop.sync();
  });
  await waitFor('the damaged file in storage', (t) => !t.syncing && t.syncs > syncs, 10000);
  const fresh = await open('?level=0');
  assert.equal(fresh.stars, 0);
  assert.match(fresh.note, /was damaged\. It has been kept aside/);
  const files = await page.evaluate(() => window.scoop.fs.readdir('/persistent'));
  assert.ok(files.includes('data.qnd.damaged-1'), `kept aside: ${files}`);
  assert.deepEqual(pageErrors, []);
});

// The settings' "SAVE REPLAY" hands the player a file; the native build plays it back. Whether it
// ends the same there is measured and reported (build/web-replay-check.json), not required:
// WebAssembly and the desktop may round floats apart (see the README's "Replays").
test('the game saved as a replay file plays back in the native build', { timeout: 300000 }, async (t) => {
  await open('?level=0&bot=1&seed=5');
  await waitFor('some of the bot\'s play', (s) => s.frames >= 300, 120000);
  const [download] = await Promise.all([page.waitForEvent('download'), page.evaluate(() => window.scoop.saveReplay())]);
  assert.match(download.suggestedFilename(), /^scoop-\d{8}-\d{6}\.scooprec$/);
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'scoop-web-replay-')), download.suggestedFilename());
  await download.saveAs(file);
  const bytes = fs.readFileSync(file);
  assert.equal(bytes.subarray(0, 8).toString('latin1'), 'SCOOPREC');
  const native = path.join(root, 'build/release/scoop');
  if (!fs.existsSync(native)) {
    t.diagnostic('no native build in build/release: the replay was not played back');
    return;
  }
  const run = spawnSync(native, ['--headless', '--replay', file], { encoding: 'utf8', env: { ...process.env, ALSOFT_DRIVERS: 'null' } });
  const verdict = run.stderr.trim().split('\n').filter((l) => l.startsWith('scoop: replay:')).join(' ');
  // Refused would mean the file or its content is not the native build's: never right.
  assert.notEqual(run.status, 2, run.stderr);
  const report = { bytes: bytes.length, exit: run.status, verdict, summary: run.stdout.trim() };
  fs.writeFileSync(path.join(root, 'build/web-replay-check.json'), JSON.stringify(report, null, 2) + '\n');
  t.diagnostic(`native replay of the browser's recording: ${verdict}`);
});
