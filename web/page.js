// Starts the game: the loader (web/loader.js) fetches what the first frame needs behind the
// loading screen, the save storage (IndexedDB) is loaded into /persistent, then the game
// module starts with the query (?level=N, ?bot=1, ?seed=N) as its arguments. After the first
// frame the service worker (web/offline.js) keeps the game for offline play. window.scoop is
// the page's face for tests.
import { startLoading } from './loader.js';
import { goOffline, hurryNewBuild } from './offline.js';

const message = document.getElementById('message');
const canvas = document.getElementById('canvas');
canvas.addEventListener('contextmenu', (e) => e.preventDefault());

const query = new URLSearchParams(location.search);
const args = [];
for (const name of ['level', 'seed']) {
  if (query.has(name)) args.push('--' + name, query.get(name));
}
if (query.get('bot') === '1') args.push('--bot');

const assets = JSON.parse(document.getElementById('scoop-assets').textContent);
const scoop = {
  loadMs: null,        // navigation start to the first frame drawn
  navReadyMs: null,
  syncs: 0,            // completed writes of /persistent to IndexedDB
  syncing: false,
  errors: [],
  build: assets.version,
  stamp: assets.stamp,
  failure: null,       // a download that waits for the player: {what, retry(), back()}
  status: () => ({}),
};
window.scoop = scoop;

function fail(text) {
  scoop.errors.push(text);
  message.textContent = text;
  message.style.display = 'flex';
}

let module = null;
let syncAgain = false;
// Writes what changed under /persistent to IndexedDB; calls while one runs coalesce.
function sync() {
  if (!module) return;
  if (scoop.syncing) {
    syncAgain = true;
    return;
  }
  scoop.syncing = true;
  module.FS.syncfs(false, (err) => {
    scoop.syncing = false;
    if (err) console.error('scoop: saving to the browser storage failed', err);
    else scoop.syncs += 1;
    if (syncAgain) {
      syncAgain = false;
      sync();
    }
  });
}

// A new build found at an earlier start plays from this one on; its worker may take charge.
hurryNewBuild();
try {
  // The game opens the level the query names, or the saved one (level 1 on a first visit).
  const level = Number.parseInt(query.get('level'), 10);
  const loading = startLoading(assets, Number.isInteger(level) && level >= 0 ? level : 0);
  await loading.gameScript;
  const recast = await loading.navigation;
  scoop.navReadyMs = performance.now();
  module = await createScoop({
    canvas,
    arguments: args,
    scoopRecast: recast,
    scoopSync: sync,
    ...loading.moduleOptions,
    print: (t) => console.log(t),
    printErr: (t) => console.warn(t),
    preRun: [(m) => {
      m.FS.mkdir('/persistent');
      m.FS.mount(m.IDBFS, {}, '/persistent');
      m.addRunDependency('scoop-storage');
      m.FS.syncfs(true, (err) => {
        if (err) console.error('scoop: reading the browser storage failed; starting without it', err);
        m.removeRunDependency('scoop-storage');
      });
    }, loading.preRun],
    onFirstFrame: () => {
      scoop.loadMs = performance.now();
      loading.firstFrame();
      goOffline(scoop, assets);
    },
    onAbort: (what) => fail('The game stopped: ' + what),
  });
  scoop.status = () => JSON.parse(module.UTF8ToString(module._scoop_status_json()));
  scoop.sync = sync;
  scoop.background = () => module._scoop_background();
  scoop.chooseLevel = (index) => module._scoop_choose_level(index);
  scoop.fs = module.FS;
  // A closed tab or a page sent away still writes the last save.
  addEventListener('pagehide', sync);
} catch (e) {
  fail('The game could not start: ' + e);
}
