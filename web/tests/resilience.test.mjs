// The browser build when the browser takes things away: the WebGL context (lost and restored,
// play goes on and the canvas is drawn again) and the page itself (killed at random moments
// while the bot plays: at most the last two seconds of collected money may be lost, never a
// purchase, a star or an unlock). Also the scene's pixel budget. Run by scripts/test with the
// other browser tests:  node --test web/tests/
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { decodePng, distinctColours } from './png.mjs';
import { botBuild, launch, phone, serve } from './harness.mjs';

let server, browser, base;

const status = (page) => page.evaluate(() => (window.scoop ? { ...window.scoop.status(), syncs: window.scoop.syncs,
  errors: window.scoop.errors } : null));

async function waitFor(page, what, predicate, timeoutMs) {
  const end = Date.now() + timeoutMs;
  let last;
  while (Date.now() < end) {
    last = await status(page);
    if (last && predicate(last)) return last;
    await page.waitForTimeout(100);
  }
  throw new Error(`timed out waiting for ${what}; last status ${JSON.stringify(last)}`);
}

before(async () => {
  // The browser tests' folder: the bot plays in the test build.
  server = await serve(botBuild);
  base = server.base;
  browser = await launch();
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.stop();
});

test('the scene is drawn within its pixel budget and the HUD at the screen\'s resolution', async () => {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await page.goto(`${base}/?level=0`);
  const s = await waitFor(page, 'the first frames', (t) => t.frames >= 5, 60000);
  assert.deepEqual(s.screen, [1170, 2532]);
  // Two pixels a point at most, less while frames run long.
  assert.ok(s.renderScale > 0.3 && s.renderScale <= 2 / 3 + 1e-6, `scale ${s.renderScale}`);
  assert.ok(s.sceneSize[0] * s.sceneSize[1] <= 2e6, `scene ${s.sceneSize}`);
  assert.equal(Math.round(1170 * s.renderScale), s.sceneSize[0]);
  await context.close();
});

test('a lost WebGL context is made again: play goes on meanwhile and the canvas is drawn again', async () => {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(`${base}/?level=0&bot=1&seed=3`);
  const before = await waitFor(page, 'the bot under way', (t) => t.frames >= 30, 60000);
  await page.evaluate(() => {
    window.loseContext = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
    window.loseContext.loseContext();
  });
  const lost = await waitFor(page, 'the loss noticed', (t) => t.glContextLost, 10000);
  // The game does not stop: frames go on and the bot plays on.
  const moved = (t) => Math.hypot(t.truck[0] - lost.truck[0], t.truck[2] - lost.truck[2]) > 0.5 ||
    t.piecesCollected > lost.piecesCollected || t.notesCredited > lost.notesCredited;
  const during = await waitFor(page, 'play without a context', (t) => t.frames >= lost.frames + 60 && moved(t), 30000);
  assert.ok(during.glContextLost);
  await page.evaluate(() => window.loseContext.restoreContext());
  const back = await waitFor(page, 'the context back', (t) => !t.glContextLost && t.frames >= during.frames + 10, 20000);
  // The game's state is what it was: same scene, nothing lost.
  assert.equal(back.scene, before.scene);
  assert.ok(back.money >= before.money && back.stars >= before.stars && back.progress >= before.progress);
  const png = decodePng(await page.screenshot());
  assert.ok(distinctColours(png, 0, 0, png.width, png.height) > 40, 'the canvas is drawn again');
  assert.ok(distinctColours(png, 40, 40, 500, 190) > 8, 'the HUD is drawn again');
  assert.deepEqual(errors, []);
  await context.close();
});

// What the live record holds that must survive a killed page once it has been synced, as a key.
const kept = (record) => JSON.stringify([record.upgrades, record.levelsStars, record.maxReachedLvl, record.isClawBuyed,
  record.remainingMoney, record.isTutorialPasses]);
// `later` is at least as far on as `earlier` in everything that only goes one way in play.
function atLeast(later, earlier) {
  return later.upgrades.every((u, i) => u >= earlier.upgrades[i]) &&
    later.levelsStars.every((s, i) => s >= earlier.levelsStars[i]) && later.maxReachedLvl >= earlier.maxReachedLvl &&
    (later.isClawBuyed || !earlier.isClawBuyed) && later.remainingMoney <= earlier.remainingMoney &&
    (later.isTutorialPasses || !earlier.isTutorialPasses);
}

// Kills land where losses could happen: while money comes in (notes being collected), just
// after a purchase, and anywhere. Each round reopens the saved game, whose level starts afresh.
const rounds = [
  { kind: 'money', when: (prev, cur) => cur.money > prev.money && kept(cur) === kept(prev), delayMs: [2500, 4000] },
  { kind: 'purchase', when: (prev, cur) => cur.upgrades.some((u, i) => u > prev.upgrades[i]), delayMs: [1200, 1800] },
  { kind: 'money', when: (prev, cur) => cur.money > prev.money && kept(cur) === kept(prev), delayMs: [2500, 4000] },
  { kind: 'anywhere', when: () => true, delayMs: [2000, 8000] },
];

test('a page killed at random moments loses at most two seconds of money and nothing else', { timeout: 400000 }, async () => {
  const context = await browser.newContext(phone);
  // A sync takes a moment to reach the storage on a loaded machine: what was written this long
  // before a kill must be there.
  const syncMs = 1000;
  let seed = 29;
  const random = () => ((seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648);
  let query = '?level=1&bot=1&seed=7';
  const report = [];
  for (const [round, r] of rounds.entries()) {
    const page = await context.newPage();
    await page.goto(`${base}/${query}`);
    query = `?bot=1&seed=${round + 8}`;  // the saved level from now on
    await waitFor(page, 'the bot playing', (t) => t.frames >= 5 && t.record, 60000);
    const samples = [];
    const sample = async () => {
      const s = await status(page);
      samples.push({ t: Date.now(), record: s.record });
      return s.record;
    };
    let prev = await sample();
    let killAt = null;
    const giveUp = Date.now() + 120000;
    while (killAt === null || Date.now() < killAt) {
      await page.waitForTimeout(50);
      const cur = await sample();
      if (killAt === null && r.when(prev, cur)) killAt = Date.now() + r.delayMs[0] + random() * (r.delayMs[1] - r.delayMs[0]);
      assert.ok(killAt !== null || Date.now() < giveUp, `round ${round}: no moment for a ${r.kind} kill came`);
      prev = cur;
    }
    // The renderer dies at once, with no pagehide: whatever the storage has not got is lost.
    const killedAt = Date.now();
    const cdp = await context.newCDPSession(page);
    const crashed = new Promise((resolve) => page.once('crash', resolve));
    cdp.send('Page.crash').catch(() => {});
    await Promise.race([crashed, new Promise((resolve) => setTimeout(resolve, 10000))]);

    const reopened = await context.newPage();
    await reopened.goto(`${base}/`);
    const stored = (await waitFor(reopened, 'the stored game', (t) => t.frames >= 3 && t.record, 60000)).record;
    await reopened.close();

    const live = samples[samples.length - 1].record;
    const settled = samples.filter((s) => s.t <= killedAt - syncMs).pop();
    assert.ok(!settled || atLeast(stored, settled.record),
      `round ${round} (${r.kind}): lost a purchase, star or unlock: stored ${kept(stored)}, ` +
      `${syncMs} ms before the kill ${settled && kept(settled.record)}`);
    // Money: what came in over the last two seconds (and the sync's moment) may be missing,
    // unless something was bought meanwhile, which takes money and syncs at once.
    const recent = samples.filter((s) => s.t >= killedAt - 2000 - syncMs);
    const bought = recent.some((s) => kept(s.record) !== kept(live));
    if (!bought && recent.length) {
      assert.ok(stored.money >= recent[0].record.money,
        `round ${round} (${r.kind}): stored ${stored.money}, but ${recent[0].record.money} already ${2000 + syncMs} ms before the kill`);
    }
    report.push(`${r.kind}: ${Math.max(0, live.money - stored.money)} of ${live.money} lost`);
  }
  console.log(`# kills: ${report.join('; ')}`);
  await context.close();
});
