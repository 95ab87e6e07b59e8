// The service worker (web/sw.js) from the page's side. After the first frame it is
// registered (so its copy of the first frame's files comes from the browser's cache, not the
// network again) and asked to fetch the other levels in the background. A new build that it
// has made ready waits for the next start: the page, before it loads anything, lets the new
// worker take over and starts once more, all of it from the new build.

const supported = 'serviceWorker' in navigator && window.isSecureContext;

// True when the page starts again on a new build (the caller then loads nothing).
export async function takeNewBuild() {
  if (!supported || !navigator.serviceWorker.controller) return false;
  const registration = await navigator.serviceWorker.getRegistration();
  const waiting = registration && registration.waiting;
  if (!waiting) return false;
  return new Promise((resolve) => {
    // If the worker never takes over (a browser that refuses), this build plays on.
    const giveUp = setTimeout(() => resolve(false), 3000);
    navigator.serviceWorker.addEventListener('controllerchange', () => {
      clearTimeout(giveUp);
      location.reload();
      resolve(true);
    }, { once: true });
    waiting.postMessage({ type: 'take-over' });
  });
}

// After the first frame: the worker in place, then the other levels into its cache.
export function goOffline(scoop) {
  scoop.offline = { registered: false, levelsCached: null };
  if (!supported) return;
  navigator.serviceWorker.register('sw.js').then(() => {
    scoop.offline.registered = true;
    return navigator.serviceWorker.ready;
  }).then((registration) => {
    navigator.serviceWorker.addEventListener('message', (e) => {
      if (e.data && e.data.type === 'levels-cached') scoop.offline.levelsCached = e.data.count;
    });
    registration.active.postMessage({ type: 'cache-levels' });
  }).catch((e) => console.warn('scoop: no offline play, the service worker did not register:', e));
}
