// The service worker: the game plays without network once it has been opened. Each build has
// its own cache (its version in the name) and its files under names with their content hash,
// so a page is only ever served one build's files. On install it takes the first frame's
// files; the page then asks it for the other levels, which it fetches one at a time in its
// own thread. A new build installs beside the old one and waits: the page lets it take over
// at the next start (web/offline.js), and taking over drops the old build's cache.
const build = self.SCOOP_BUILD;  // {version, precache, levels}: filled in by web/dist.mjs
const cacheName = `scoop-${build.version}`;
const known = new Set([...build.precache, ...build.levels].map((u) => new URL(u, self.registration.scope).href));

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(build.precache)));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) if (name.startsWith('scoop-') && name !== cacheName) await caches.delete(name);
    await self.clients.claim();
  })());
});

async function answer(request) {
  const cache = await caches.open(cacheName);
  // Every address of the page (?level=N, ?bot=1) is the one page.
  const hit = request.mode === 'navigate'
    ? await cache.match(new URL('./', self.registration.scope).href)
    : await cache.match(request);
  if (hit) return hit;
  const response = await fetch(request);
  if (response.ok && known.has(request.url)) await cache.put(request, response.clone());
  return response;
}

self.addEventListener('fetch', (event) => {
  const { request } = event;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(answer(request));
});

// The levels not cached yet, one after another, so a level the player chooses meanwhile
// still gets most of the bandwidth.
async function cacheLevels() {
  const cache = await caches.open(cacheName);
  let count = 0;
  for (const url of build.levels) {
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
  const type = event.data && event.data.type;
  if (type === 'take-over') {
    self.skipWaiting();
  } else if (type === 'cache-levels') {
    event.waitUntil(cacheLevels().then((count) => {
      if (event.source) event.source.postMessage({ type: 'levels-cached', count, of: build.levels.length });
    }));
  }
});
