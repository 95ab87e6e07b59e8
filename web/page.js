// Starts the game: the navigation module first (the game's navigation calls go to it), the
// save storage (IndexedDB) loaded into /persistent, then the game module with the query
// (?level=N, ?bot=1, ?seed=N) as its arguments. window.scoop is the page's face for tests.
import Recast from './recast/recast-navigation.wasm.js';

const message = document.getElementById('message');
const canvas = document.getElementById('canvas');
canvas.addEventListener('contextmenu', (e) => e.preventDefault());

const query = new URLSearchParams(location.search);
const args = [];
for (const name of ['level', 'seed']) {
  if (query.has(name)) args.push('--' + name, query.get(name));
}
if (query.get('bot') === '1') args.push('--bot');

const scoop = {
  loadMs: null,        // navigation start to the first frame drawn
  navReadyMs: null,
  syncs: 0,            // completed writes of /persistent to IndexedDB
  syncing: false,
  errors: [],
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

try {
  const recast = await Recast();
  scoop.navReadyMs = performance.now();
  module = await createScoop({
    canvas,
    arguments: args,
    scoopRecast: recast,
    scoopSync: sync,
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
    }],
    onFirstFrame: () => {
      scoop.loadMs = performance.now();
      message.style.display = 'none';
    },
    onAbort: (what) => fail('The game stopped: ' + what),
  });
  scoop.status = () => JSON.parse(module.UTF8ToString(module._scoop_status_json()));
  scoop.sync = sync;
  scoop.background = () => module._scoop_background();
  scoop.takeFrameTimes = () => JSON.parse(module.UTF8ToString(module._scoop_take_frame_times()));
  scoop.chooseLevel = (index) => module._scoop_choose_level(index);
  scoop.fs = module.FS;
  // A closed tab or a page sent away still writes the last save.
  addEventListener('pagehide', sync);
} catch (e) {
  fail('The game could not start: ' + e);
}
