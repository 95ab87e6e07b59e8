// The service worker: the game plays without network once it has been opened. Each build has
// its own cache (its version in the name), filled completely on install or not at all, and all
// its files but the page under names with their content hash. A start is served the page of
// the newest complete build and, through the hashed names, only that build's files: a new
// build installs beside the old one while the old one plays, and the next start is the new
// one's, whichever worker is in charge by then. The worker that takes charge drops the
// caches of older builds.
const build = self.SCOOP_BUILD;  // {version, precache, levels}: filled in by web/dist.mjs
const prefix = 'scoop-';
const cacheName = prefix + build.version;
const pageUrl = new URL('./', self.registration.scope).href;
const known = new Set([...build.precache, ...build.levels].map((u) => new URL(u, self.registration.scope).href));

// Names without a content hash (the page, the manifest) come from the network itself: the
// browser's cache may still hold an older build's.
const hashed = (url) => /\.[0-9a-f]{10}\.[a-z0-9]+$/.test(url);
self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) =>
    cache.addAll(build.precache.map((url) => (hashed(url) ? url : new Request(url, { cache: 'reload' }))))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) if (name.startsWith(prefix) && name !== cacheName) await caches.delete(name);
    await self.clients.claim();
  })());
});

// The newest build whose cache holds its page (an install puts all of its files at once).
async function newestPage() {
  const names = (await caches.keys()).filter((n) => n.startsWith(prefix));
  for (let i = names.length - 1; i >= 0; --i) {
    const hit = await (await caches.open(names[i])).match(pageUrl);
    if (hit) return hit;
  }
  return null;
}

// The page for every address of it (?level=N, ?bot=1), without the hints that make the
// browser fetch the first frame's files before the page asks for them: from the cache they
// come at once anyway.
async function page() {
  const hit = await newestPage();
  if (!hit) return null;
  const text = (await hit.text()).replace(/<link rel="preload"[^>]*>\n?/g, '');
  return new Response(text, { headers: { 'Content-Type': 'text/html; charset=utf-8' } });
}

async function answer(request) {
  const hit = request.mode === 'navigate' ? await page() : await caches.match(request);
  if (hit) return hit;
  const response = await fetch(request);
  // What a page of this build asks for later (a level) is kept with the build's other files.
  if (response.ok && known.has(request.url)) await (await caches.open(cacheName)).put(request, response.clone());
  return response;
}

self.addEventListener('fetch', (event) => {
  const { request } = event;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(answer(request));
});

// A page's levels that its build's cache lacks, one after another, so a level the player
// chooses meanwhile still gets most of the bandwidth.
async function cacheLevels(version, urls) {
  if (!(await caches.has(prefix + version))) return 0;  // a build already dropped
  const cache = await caches.open(prefix + version);
  let count = 0;
  for (const url of urls) {
    if (!(await cache.match(url))) {
      try {
        const response = await fetch(url);
        if (!response.ok) continue;
        await cache.put(url, response);
      } catch (e) {
        continue;  // offline now: the next start tries again
      }
    }
    ++count;
  }
  return count;
}

self.addEventListener('message', (event) => {
  const data = event.data || {};
  if (data.type === 'take-over') {
    event.waitUntil(self.skipWaiting());
  } else if (data.type === 'cache-levels' && /^[0-9a-f]{10}$/.test(data.version) && Array.isArray(data.urls)) {
    const urls = data.urls.filter((u) => typeof u === 'string' && hashed(u));
    event.waitUntil(cacheLevels(data.version, urls).then((count) => {
      if (event.source) event.source.postMessage({ type: 'levels-cached', count, of: urls.length });
    }));
  }
});
