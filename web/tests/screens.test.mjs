// Every phone's screen and hand, in headless Chromium: the five viewports with their notch and
// home-indicator insets set through the DevTools protocol (the HUD inside the safe area, the
// portrait frame or the "turn your phone" screen on a phone held sideways), the title screen of
// a fresh launch and the sound its tap starts, the finger's ring on the pad, and the screens for
// a browser without WebAssembly, WebGL 2 or storage. With SCOOP_SHOTS_DIR set, the pictures of
// the README's phone section go there (taken with the CPU slowed 4x and 6x, as on a slow phone).
//   node --test web/tests/screens.test.mjs
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { decodePng, distinctColours } from './png.mjs';
import { launch, serve, waitFor } from './harness.mjs';

const shots = process.env.SCOOP_SHOTS_DIR || '';
let server, browser, base;

// CSS pixels, the device pixel ratio, the insets the browser reports (env(safe-area-inset-*)).
const viewports = [
  { name: '375x667', width: 375, height: 667, ratio: 2, insets: { top: 0, right: 0, bottom: 0, left: 0 } },
  { name: '390x844', width: 390, height: 844, ratio: 3, insets: { top: 47, right: 0, bottom: 34, left: 0 } },
  { name: '412x915', width: 412, height: 915, ratio: 2.6, insets: { top: 0, right: 0, bottom: 0, left: 0 } },
  { name: '844x390', width: 844, height: 390, ratio: 3, insets: { top: 0, right: 47, bottom: 21, left: 47 } },
  { name: '820x1180', width: 820, height: 1180, ratio: 2, insets: { top: 0, right: 0, bottom: 0, left: 0 } },
];

before(async () => {
  ({ server, base } = await serve());
  browser = await launch();
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.kill();
});

// A fresh phone (its own storage) at a viewport, the insets set before the page loads.
async function phone(v, { init, throttle } = {}) {
  const context = await browser.newContext({ viewport: { width: v.width, height: v.height },
    deviceScaleFactor: v.ratio, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: v.insets });
  if (throttle) await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
  if (init) await page.addInitScript(init);
  return { context, page, cdp, errors };
}

// At one pixel a point: the README shows them at a phone's size.
async function shot(page, name) {
  if (shots) await page.screenshot({ path: path.join(shots, name), scale: 'css' });
}

// The frame's safe rectangle in page coordinates, from the insets the test set.
function safeRect(v, frame) {
  return {
    left: Math.max(frame.x, v.insets.left), top: Math.max(frame.y, v.insets.top),
    right: Math.min(frame.x + frame.width, v.width - v.insets.right),
    bottom: Math.min(frame.y + frame.height, v.height - v.insets.bottom),
  };
}

function assertInside(hud, r, what) {
  const slack = 0.5;
  assert.ok(hud, `${what}: no HUD reported`);
  assert.ok(hud.x >= r.left - slack && hud.y >= r.top - slack && hud.x + hud.width <= r.right + slack &&
    hud.y + hud.height <= r.bottom + slack, `${what}: HUD ${JSON.stringify(hud)} outside ${JSON.stringify(r)}`);
}

for (const [k, v] of viewports.entries()) {
  test(`at ${v.name} the HUD stays inside the safe area and the view fills the frame`, { timeout: 180000 }, async () => {
    const { context, page, errors } = await phone(v, { throttle: shots ? 4 + 2 * (k % 2) : 0 });
    try {
      await page.goto(`${base}/?level=0`);
      const s = await waitFor(page, 'the level', (t) => t.frames >= 10 && t.hud, 120000, errors);
      const landscape = v.width > v.height;
      // A phone held upright is all frame; a sideways one gets a frame of 3:4 at full height.
      assert.equal(s.frame.height, v.height);
      assert.equal(s.frame.width, landscape ? Math.floor(v.height * 0.75) : v.width);
      // Drawn at the device's pixels.
      assert.ok(Math.abs(s.screen[0] - s.frame.width * v.ratio) <= 1 && Math.abs(s.screen[1] - v.height * v.ratio) <= 1,
        `drawn at ${s.screen}`);
      const r = safeRect(v, s.frame);
      assert.deepEqual(s.safeArea, { top: r.top - s.frame.y, right: s.frame.x + s.frame.width - r.right,
        bottom: s.frame.y + s.frame.height - r.bottom, left: r.left - s.frame.x });
      assertInside(s.hud, r, v.name);
      assert.equal(s.turn, landscape, 'the turn screen shows exactly on the sideways phone');
      const turnShown = await page.evaluate(() => getComputedStyle(document.getElementById('scoop-turn')).display !== 'none');
      assert.equal(turnShown, landscape);
      const png = decodePng(await page.screenshot());
      if (landscape) {
        // The game waits behind the turn screen.
        assert.equal(s.paused, true);
        await shot(page, `web-${v.name}-turn.png`);
      } else {
        assert.equal(s.paused, false);
        // The 3D view reaches into the notch and the home indicator's strip (or the top 24 points
        // where there is no notch: the town's edge, its wall and the grass beyond, lies there).
        const top = Math.max(Math.round(24 * v.ratio), Math.round(v.insets.top * v.ratio));
        assert.ok(distinctColours(png, 0, 0, png.width, top + 1) > 3, 'the view fills the notch strip');
        await shot(page, `web-${v.name}.png`);
      }
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
}

test('a sideways phone shown the portrait frame instead keeps the HUD inside it', { timeout: 120000 }, async () => {
  const v = viewports[3];
  const { context, page, errors } = await phone(v, { init: () => { window.scoopLayoutOptions = { minFrameHeight: 0 }; },
    throttle: shots ? 4 : 0 });
  try {
    await page.goto(`${base}/?level=0`);
    const s = await waitFor(page, 'the level in the frame', (t) => t.frames >= 10 && t.hud, 120000, errors);
    assert.equal(s.turn, false);
    assert.equal(s.paused, false);
    assert.equal(s.frame.x, Math.floor((v.width - s.frame.width) / 2));
    assertInside(s.hud, safeRect(v, s.frame), 'frame');
    // The sides are the page's own green, the frame the game.
    const png = decodePng(await page.screenshot());
    assert.ok(distinctColours(png, 0, 0, Math.round(s.frame.x * v.ratio) - 2, png.height) < 40, 'plain sides');
    assert.ok(distinctColours(png, Math.round(s.frame.x * v.ratio), 0, Math.round((s.frame.x + s.frame.width) * v.ratio),
      png.height) > 40, 'the game in the frame');
    await shot(page, `web-${v.name}-frame.png`);
  } finally {
    await context.close();
  }
});

test('a fresh launch shows the title screen and its tap starts the game and the sound', { timeout: 120000 }, async () => {
  const v = viewports[1];
  // As on a phone, where sound waits for the player's first touch (headless Chromium lets it
  // start at once): every audio context starts suspended.
  const { context, page, cdp, errors } = await phone(v, { init: () => {
    const Real = window.AudioContext;
    window.AudioContext = class extends Real {
      constructor(...args) {
        super(...args);
        this.suspend();
      }
    };
  } });
  try {
    await page.goto(`${base}/`);
    const s = await waitFor(page, 'the title screen', (t) => t.frames >= 10 && t.audio === 'suspended', 120000, errors);
    assert.equal(s.title, true);
    await shot(page, 'web-title.png');
    const tap = (type) => cdp.send('Input.dispatchTouchEvent',
      { type, touchPoints: type === 'touchEnd' ? [] : [{ x: v.width / 2, y: v.height * 0.7, id: 1 }] });
    await tap('touchStart');
    await tap('touchEnd');
    const played = await waitFor(page, 'the level after the tap', (t) => !t.title && t.audio === 'running', 10000, errors);
    assert.equal(played.scene, 0);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('the finger gets a ring and a knob on the pad, gone after the release', { timeout: 120000 }, async () => {
  const v = viewports[1];
  const { context, page, cdp, errors } = await phone(v);
  try {
    await page.goto(`${base}/?level=0`);
    await waitFor(page, 'the level', (t) => t.frames >= 10, 120000, errors);
    const at = { x: 120, y: 760 };
    const touch = (type, x, y) => cdp.send('Input.dispatchTouchEvent',
      { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
    // Where the ring's edge will be: left of the press point by its radius (130 of 1080 units).
    const edge = async () => {
      const png = decodePng(await page.screenshot());
      const s = await page.evaluate(() => window.scoop.status());
      const perPoint = s.screen[0] / v.width;
      const scale = Math.sqrt((s.screen[0] / 1080) * (s.screen[1] / 1920));
      const x = Math.round(at.x * perPoint - 0.9 * 130 * scale), y = Math.round(at.y * perPoint);
      const i = (y * png.width + x) * png.channels;
      return { png, light: png.pixels[i] + png.pixels[i + 1] + png.pixels[i + 2] };
    };
    const before = await edge();
    await touch('touchStart', at.x, at.y);
    for (let i = 1; i <= 6; ++i) await touch('touchMove', at.x + 10 * i, at.y - 4 * i);
    await page.waitForTimeout(300);
    const held = await edge();
    await shot(page, 'web-pad-ring.png');
    assert.ok(held.light > before.light + 60, `the ring is drawn where the finger pressed (${before.light} -> ${held.light})`);
    await touch('touchEnd', 0, 0);
    await page.waitForTimeout(800);
    const gone = await edge();
    assert.ok(gone.light < held.light - 60, `the ring fades after the release (${held.light} -> ${gone.light})`);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

// What each missing piece of the browser looks like, set up before the page's scripts run.
const missing = [
  { kind: 'webassembly', init: () => { delete window.WebAssembly; }, text: 'WebAssembly' },
  { kind: 'webgl2', text: 'WebGL 2', init: () => {
    const real = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
      return type === 'webgl2' ? null : real.call(this, type, ...rest);
    };
  } },
];
for (const m of missing) {
  test(`without ${m.kind} the page says why in the game's look`, { timeout: 60000 }, async () => {
    const { context, page, errors } = await phone(viewports[1], { init: m.init });
    try {
      await page.goto(`${base}/`);
      const screen = page.locator('#scoop-failure');
      await screen.waitFor({ state: 'visible', timeout: 20000 });
      assert.equal(await screen.getAttribute('data-kind'), m.kind);
      assert.match(await screen.innerText(), new RegExp(m.text));
      assert.equal(await page.locator('#message').isVisible(), false, 'no "Loading…" left behind');
      await shot(page, `web-no-${m.kind}.png`);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
}

test('without storage the game plays on and says that progress will not be kept', { timeout: 120000 }, async () => {
  // As in a private window that refuses IndexedDB.
  const { context, page, errors } = await phone(viewports[1], { init: () => {
    IDBFactory.prototype.open = function () { throw new DOMException('storage is off', 'InvalidStateError'); };
  } });
  try {
    await page.goto(`${base}/?level=0`);
    const first = await waitFor(page, 'the level', (t) => t.frames >= 10, 120000, errors);
    assert.equal(first.storageNotice, true);
    assert.match(await page.locator('#scoop-notice').innerText(), /PROGRESS WILL NOT BE KEPT/);
    const later = await waitFor(page, 'more frames', (t) => t.frames > first.frames + 20, 20000, errors);
    assert.equal(later.paused, false);
    await shot(page, 'web-no-storage.png');
    // A tap on the notice puts it away; the game is still there.
    await page.locator('#scoop-notice').tap();
    await waitFor(page, 'the notice gone', (t) => !t.storageNotice, 5000, errors);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
