// The browser build as a phone meets it on the web: what a first visit downloads before the
// first frame (from the network events), the compressed files and their headers, the web app
// manifest and its icons, the service worker that keeps the game for offline play, a level
// whose download fails and is tried again, a new build taking over from an old one, and no
// player bot in any of it.
//   node --test web/tests/
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { botBuild, launch, phone, recordNetwork, root, serve } from './harness.mjs';

const web = path.join(root, 'build/web');
const kFirstFrameBytes = 1.2e6;

const assetsOf = (dir) => JSON.parse(/<script type="application\/json" id="scoop-assets">(.*?)<\/script>/s
  .exec(fs.readFileSync(path.join(dir, 'index.html'), 'utf8'))[1]);
const assets = assetsOf(web);

let browser, server;
const pageErrors = [];
before(async () => {
  browser = await launch();
  server = await serve(web);
});
after(async () => {
  if (browser) await browser.close();
  if (server) server.stop();
});

async function newPage(options = {}) {
  const context = await browser.newContext({ ...phone, ...options });
  const page = await context.newPage();
  page.on('pageerror', (e) => pageErrors.push(e.message));
  if (process.env.SCOOP_TEST_CONSOLE) page.on('console', (m) => console.log('page:', m.text()));
  return { context, page };
}

// Waits for a condition in the page, across the page's own reloads (a new build taking over).
async function until(page, what, condition, arg, timeoutMs = 60000) {
  const end = Date.now() + timeoutMs;
  while (Date.now() < end) {
    try {
      if (await page.evaluate(condition, arg)) return;
    } catch (e) {
      if (!/context was destroyed|navigat/i.test(e.message)) throw e;
    }
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`timed out waiting for ${what}`);
}
const firstFrame = (page) => until(page, 'the first frame', () => window.scoop && window.scoop.loadMs !== null);
// A start again as the player makes one (the page's own reload): a reload through the
// automation protocol can wedge the service worker's fetches in flight.
async function restart(page, url) {
  await page.evaluate((to) => {
    window.scoopBefore = true;
    if (to) location.href = to;
    else location.reload();
  }, url).catch(() => {});
  await until(page, 'the page again', () => !window.scoopBefore && document.readyState !== 'loading');
}
const inScene = (page, scene) => until(page, `scene ${scene}`, (s) => window.scoop.status().scene === s, scene);

// The first visit's page, kept for the tests after it: its profile is the phone's browser.
let visit;

test('a first visit downloads at most 1.2 MB before the first frame, compressed, only level 1 of the levels', async () => {
  const { context, page } = await newPage();
  const net = await recordNetwork(await context.newCDPSession(page));
  await page.goto(`${server.base}/`, { waitUntil: 'commit' });
  await firstFrame(page);
  const { loadMs, timeOrigin } = await page.evaluate(() => ({ loadMs: window.scoop.loadMs, timeOrigin: performance.timeOrigin }));
  const at = net.toEventClock(timeOrigin, loadMs);
  const wire = net.wireUntil(at);
  assert.ok(wire <= kFirstFrameBytes, `${wire} bytes on the wire before the first frame`);
  const before = [...net.requests.values()].filter((r) => r.start <= at);
  const levelPacks = before.map((r) => r.url).filter((u) => /\/level_\d+\.[0-9a-f]{10}\.pack$/.test(u));
  assert.deepEqual(levelPacks, [`${server.base}/${assets.levels[0].url}`]);
  // The sounds come once the game is drawn: nothing is heard before the first touch.
  assert.ok(!before.some((r) => r.url.endsWith(assets.sounds.url)), 'the sounds came before the first frame');
  for (const r of before.filter((r) => /\.(wasm|js|pack)$/.test(r.url))) assert.equal(r.encoding, 'br', r.url);
  assert.equal((await page.evaluate(() => window.scoop.status())).scene, 0);
  visit = { context, page };
});

// The bot is the tests' and the developer's: the deployable folder has none of it, and its page
// given ?bot=1 plays the game as it is and says so. The tests' folder is the same files with
// the test build beside them.
test('the shipped game has no player bot: ?bot=1 plays on without it and says so', async () => {
  assert.equal(assets.bot, undefined);
  assert.deepEqual(fs.readdirSync(web).filter((f) => /bot/.test(f)), []);
  const tests = assetsOf(botBuild);
  assert.deepEqual({ ...tests, bot: undefined }, { ...assets, bot: undefined });
  assert.match(tests.bot.wasm.url, /^scoop-bot\.[0-9a-f]{10}\.wasm$/);
  for (const f of fs.readdirSync(web).filter((f) => !f.startsWith('index.html') && !fs.statSync(path.join(web, f)).isDirectory())) {
    assert.equal(fs.statSync(path.join(botBuild, f)).size, fs.statSync(path.join(web, f)).size, f);
  }

  const { context, page } = await newPage();
  const asked = [];
  page.on('request', (r) => asked.push(new URL(r.url()).pathname));
  await page.goto(`${server.base}/?level=0&bot=1&seed=3`);
  await firstFrame(page);
  // Said with the first frame, for a few seconds.
  assert.match(await page.evaluate(() => window.scoop.note), /no player bot/);
  await until(page, 'the game going on', () => window.scoop.status().frames >= 30);
  const s = await page.evaluate(() => ({ ...window.scoop.status(), bot: window.scoop.bot, errors: window.scoop.errors }));
  assert.equal(s.bot, false);
  assert.equal(s.piecesCollected, undefined, 'the bot\'s figures');
  assert.deepEqual(s.errors, []);
  assert.ok(asked.includes(`/${assets.wasm.url}`), asked.join(' '));
  await context.close();
});

test('serve-web sends each file in an encoding the browser takes, with its type and caching', async () => {
  // The path goes as it is (a URL would lose its dot segments).
  const get = (file, encoding) => new Promise((resolve, reject) => {
    http.get({ host: '127.0.0.1', port: server.port, path: `/${file}`,
      headers: encoding ? { 'Accept-Encoding': encoding } : {} }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    }).on('error', reject);
  });
  const plain = fs.readFileSync(path.join(web, assets.wasm.url));
  const cases = [
    { encoding: 'gzip, deflate, br', sent: 'br', file: `${assets.wasm.url}.br` },
    { encoding: 'gzip', sent: 'gzip', file: `${assets.wasm.url}.gz` },
    { encoding: 'br;q=0, gzip', sent: 'gzip', file: `${assets.wasm.url}.gz` },
    { encoding: '', sent: undefined, file: assets.wasm.url },
  ];
  for (const c of cases) {
    const r = await get(assets.wasm.url, c.encoding);
    assert.equal(r.status, 200, c.encoding);
    assert.equal(r.headers['content-encoding'], c.sent, c.encoding);
    assert.equal(r.headers['content-type'], 'application/wasm');
    assert.match(r.headers['cache-control'], /immutable/);
    assert.ok(r.body.equals(fs.readFileSync(path.join(web, c.file))), c.encoding);
  }
  assert.ok(plain.length > (await get(assets.wasm.url, 'br')).body.length * 3, 'brotli makes the game far smaller');
  const page = await get('', 'br');
  assert.equal(page.headers['content-type'], 'text/html; charset=utf-8');
  assert.equal(page.headers['cache-control'], 'no-cache', 'the page is checked at every start');
  assert.equal((await get('sw.js', 'br')).headers['cache-control'], 'no-cache');
  assert.equal((await get('manifest.webmanifest')).headers['content-type'], 'application/manifest+json');
  for (const bad of ['../index.html', '%2e%2e/%2e%2e/etc/passwd', `${assets.wasm.url}.br`, 'no-such-file']) {
    assert.equal((await get(bad)).status, 404, bad);
  }
});

test('the manifest makes the game installable, and its icons and the touch icon load', async () => {
  const { page } = visit;
  const found = await page.evaluate(async () => {
    const href = document.querySelector('link[rel=manifest]').href;
    const manifest = await (await fetch(href)).json();
    const size = (src) => new Promise((resolve) => {
      const img = new Image();
      img.onload = () => resolve(`${img.naturalWidth}x${img.naturalHeight}`);
      img.onerror = () => resolve('failed');
      img.src = new URL(src, href).href;
    });
    const icons = [];
    for (const icon of manifest.icons) icons.push({ ...icon, loaded: await size(icon.src) });
    const meta = (name) => document.querySelector(`meta[name="${name}"]`)?.content;
    const touch = document.querySelector('link[rel=apple-touch-icon]');
    return { manifest, icons, touch: await size(touch.href), ios: meta('apple-mobile-web-app-capable'),
      iosTitle: meta('apple-mobile-web-app-title'), theme: meta('theme-color') };
  });
  const m = found.manifest;
  assert.equal(m.name, 'Scoop');
  assert.equal(m.short_name, 'Scoop');
  assert.equal(m.start_url, './');
  assert.equal(m.orientation, 'portrait');
  assert.ok(['standalone', 'fullscreen'].includes(m.display), m.display);
  assert.match(m.theme_color, /^#[0-9a-f]{6}$/);
  assert.match(m.background_color, /^#[0-9a-f]{6}$/);
  for (const purpose of ['any', 'maskable']) {
    for (const size of ['192x192', '512x512']) {
      const icon = found.icons.find((i) => i.purpose === purpose && i.sizes === size);
      assert.ok(icon, `a ${purpose} icon of ${size}`);
      assert.equal(icon.loaded, size, icon.src);
    }
  }
  assert.equal(found.touch, '180x180');
  assert.equal(found.ios, 'yes');
  assert.equal(found.iosTitle, 'Scoop');
  assert.equal(found.theme, m.theme_color);
});

test('the service worker controls the page after the first visit and fetches every level', async () => {
  const { page } = visit;
  await until(page, 'the service worker', () => navigator.serviceWorker.controller !== null);
  await until(page, 'every level cached', (n) => window.scoop.offline && window.scoop.offline.levelsCached === n,
    assets.levels.length - 1);
  await restart(page);
  await firstFrame(page);
  assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null));
});

test('without network a reload starts the game and opens a level never opened before', async () => {
  const { context, page } = visit;
  server.stop();
  await context.setOffline(true);
  try {
    await restart(page);
    await firstFrame(page);
    await page.evaluate(() => window.scoop.chooseLevel(9));
    await inScene(page, 9);
    await restart(page, page.url().replace(/\/[^/]*$/, '/?level=17'));
    await firstFrame(page);
    await inScene(page, 17);
    const frames = (await page.evaluate(() => window.scoop.status())).frames;
    await until(page, 'the level playing', (f) => window.scoop.status().frames > f + 5, frames);
  } finally {
    await context.setOffline(false);
    server = await serve(web);
    await context.close();
  }
  assert.deepEqual(pageErrors, []);
});

test('a level whose download fails asks to try again or go back, and trying again opens it', async () => {
  const { context, page } = await newPage({ serviceWorkers: 'block' });
  try {
    await page.goto(`${server.base}/?level=0`);
    await firstFrame(page);
    const fail = (route) => route.abort('internetdisconnected');
    const cases = [{ level: 3, choice: 'back', scene: 0 }, { level: 4, choice: 'retry', scene: 4 }];
    for (const c of cases) {
      const pack = `**/${path.basename(assets.levels[c.level].url)}`;
      await page.route(pack, fail);
      await page.evaluate((l) => window.scoop.chooseLevel(l), c.level);
      await until(page, 'the failure screen', () => window.scoop.failure !== null);
      assert.equal(await page.evaluate(() => window.scoop.failure.what), `level ${c.level + 1}`);
      assert.ok(await page.isVisible('#loading .retry'));
      assert.ok(await page.isVisible('#loading .back'));
      await page.unroute(pack, fail);
      await page.click(`#loading .${c.choice}`);
      await inScene(page, c.scene);
      await until(page, 'the screen gone', () => document.getElementById('loading').classList.contains('gone'));
    }
  } finally {
    await context.close();
  }
});

test('a new build takes over at the next start, and no start mixes the two builds', async () => {
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'scoop-builds-'));
  const args = JSON.parse(fs.readFileSync(path.join(root, 'build/web-build/web-dist-args.json'), 'utf8'));
  const dist = (name, content) => {
    const a = [...args];
    a[a.indexOf('--out') + 1] = path.join(tmp, name);
    if (content) a[a.indexOf('--content') + 1] = content;
    execFileSync('node', [path.join(root, 'web/dist.mjs'), ...a, '--stamp', name, '--quick'], { stdio: 'ignore' });
    return assetsOf(path.join(tmp, name));
  };
  // The new build changes content the first frame needs: its core pack differs.
  const content = path.join(tmp, 'content');
  fs.cpSync(a(args, '--content'), content, { recursive: true });
  fs.appendFileSync(path.join(content, 'materials.json'), '\n');
  const old = dist('old');
  const next = dist('new', content);
  assert.notEqual(old.core.url, next.core.url);
  const site = path.join(tmp, 'site');
  const deploy = (name) => {
    fs.symlinkSync(name, `${site}.next`);
    fs.renameSync(`${site}.next`, site);
  };
  deploy('old');
  const host = await serve(site);
  const { context, page } = await newPage();
  try {
    // The page's requests from Playwright's events: a DevTools session of our own with its
    // network events on holds a waiting service worker back.
    // Each start counts from its page's own navigation (the old page that hands over to the
    // new build asks for its preloads before it knows).
    const requested = [];
    page.on('request', (r) => requested.push(r.url()));
    page.on('framenavigated', (f) => {
      if (f === page.mainFrame()) requested.length = 0;
    });
    const filesOf = (dir, at = '') => fs.readdirSync(path.join(dir, at), { withFileTypes: true })
      .flatMap((e) => (e.isDirectory() ? filesOf(dir, `${at}/${e.name}`) : [`${at}/${e.name}`]));
    const served = { old: new Set(filesOf(path.join(tmp, 'old'))), new: new Set(filesOf(path.join(tmp, 'new'))) };
    // A start (what `go` does) of the build named: all it fetches is that build's.
    const startOf = async (build, go) => {
      requested.length = 0;
      await go();
      await firstFrame(page);
      assert.equal(await page.evaluate(() => window.scoop.stamp), build);
      for (const url of requested) {
        const file = new URL(url).pathname;
        if (file !== '/' && file !== '/sw.js') assert.ok(served[build].has(file), `${file} is not of the ${build} build`);
      }
    };
    await startOf('old', () => page.goto(`${host.base}/`));
    await until(page, 'the service worker', () => navigator.serviceWorker.controller !== null);
    deploy('new');
    // The start after the deploy is still the old build; the new one gets ready meanwhile
    // (Chromium takes its time when the machine is busy).
    await startOf('old', () => restart(page));
    await until(page, 'the new build ready', async () => {
      const r = await navigator.serviceWorker.getRegistration();
      return !!r.waiting || (r.active && !r.installing && (await caches.keys()).length > 1);
    }, undefined, 120000);
    await startOf('new', () => restart(page));
    await page.evaluate(() => window.scoop.chooseLevel(2));
    await inScene(page, 2);
    // And so on at every start after it.
    await startOf('new', () => restart(page));
  } finally {
    await context.close();
    host.stop();
    fs.rmSync(tmp, { recursive: true, force: true });
  }
});

function a(args, name) {
  return args[args.indexOf(name) + 1];
}
