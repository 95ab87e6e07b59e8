// The service worker (web/sw.js) from the page's side. After the first frame it is
// registered (so its copy of the first frame's files comes from the browser's cache, not the
// network again), checked for a new build and asked to fetch the other levels in the
// background. A new build it finds is the next start's.

const supported = 'serviceWorker' in navigator && window.isSecureContext;

// A new build that the worker in charge made ready (it serves that build's page from now on)
// is asked to take charge; the start does not wait for it.
export async function hurryNewBuild() {
  if (!supported || !navigator.serviceWorker.controller) return;
  const registration = await navigator.serviceWorker.getRegistration();
  if (registration && registration.waiting) registration.waiting.postMessage({ type: 'take-over' });
}

// After the first frame: the worker in place (or checked for a new build), then the build's
// other levels into its cache; onCached() once they all are.
export function goOffline(scoop, assets, onCached = () => {}) {
  scoop.offline = { registered: false, levelsCached: null, levelsOnHand: 0, levels: assets.levels.length };
  if (!supported) return;
  const controlled = !!navigator.serviceWorker.controller;
  navigator.serviceWorker.register('sw.js').then((registration) => {
    scoop.offline.registered = true;
    // Looks for a new build at every start: Chromium does not always look on its own.
    if (controlled) registration.update().catch(() => {});
    return navigator.serviceWorker.ready;
  }).then((registration) => {
    navigator.serviceWorker.addEventListener('message', (e) => {
      if (e.data && e.data.type === 'levels-cached') {
        scoop.offline.levelsCached = e.data.count;
        if (e.data.count === e.data.of) onCached();
      }
    });
    registration.active.postMessage({ type: 'cache-levels', version: assets.version,
      urls: assets.levels.slice(1).map((l) => l.url) });
  }).catch((e) => console.warn('scoop: no offline play, the service worker did not register:', e));
}
