// The browser build in headless Chromium at a phone's viewport (390 x 844 points, three pixels a
// point, touch): it draws, a finger drives, the bot plays level 1, the save survives a reload
// and a damaged stored save starts a fresh record. Run by scripts/test when build/web exists:
//   node --test web/tests/
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { decodePng, distinctColours } from './png.mjs';
import { launch, phone, serve } from './harness.mjs';

let server, browser, context, page, base;
const pageErrors = [];
const consoleLines = [];

async function waitFor(what, predicate, timeoutMs) {
  const end = Date.now() + timeoutMs;
  let last;
  while (Date.now() < end) {
    last = await page.evaluate(() => (window.scoop ? { ...window.scoop.status(), syncs: window.scoop.syncs,
      syncing: window.scoop.syncing, errors: window.scoop.errors } : null));
    if (last && predicate(last)) return last;
    await page.waitForTimeout(250);
  }
  throw new Error(`timed out waiting for ${what}; last status ${JSON.stringify(last)}; page errors ${pageErrors}`);
}

async function open(query) {
  await page.goto(`${base}/${query}`);
  return waitFor('the first frames', (s) => s.frames >= 5, 60000);
}

before(async () => {
  server = await serve();
  base = server.base;
  browser = await launch();
  // One context for every test: its IndexedDB is the phone's storage across reloads.
  context = await browser.newContext(phone);
  page = await context.newPage();
  page.on('pageerror', (e) => pageErrors.push(e.message));
  page.on('console', (m) => consoleLines.push(m.text()));
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.stop();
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
  const files = await page.evaluate(() => window.scoop.fs.readdir('/persistent'));
  assert.ok(files.includes('data.qnd.damaged-1'), `kept aside: ${files}`);
  assert.deepEqual(pageErrors, []);
});
