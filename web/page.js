// Starts the game: the save storage (IndexedDB) loaded into /persistent, then the game module
// with the query (?level=N, ?bot=1, ?seed=N) as its arguments. window.scoop is the page's face
// for tests. web/screens.js lays out the game's frame and shows the screens for what the
// browser lacks.
import * as screens from './screens.js';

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
    if (err) {
      console.error('scoop: saving to the browser storage failed', err);
      screens.showNoStorage();
    } else {
      scoop.syncs += 1;
    }
    if (syncAgain) {
      syncAgain = false;
      sync();
    }
  });
}

const missing = screens.missingFeature();
if (missing) {
  scoop.errors.push('missing ' + missing);
  message.style.display = 'none';
  screens.showFailure(missing);
} else try {
  module = await createScoop({
    canvas,
    arguments: args,
    scoopSync: sync,
    scoopLayout: screens.startLayout(canvas),
    print: (t) => console.log(t),
    printErr: (t) => console.warn(t),
    preRun: [(m) => {
      m.FS.mkdir('/persistent');
      m.FS.mount(m.IDBFS, {}, '/persistent');
      m.addRunDependency('scoop-storage');
      m.FS.syncfs(true, (err) => {
        if (err) {
          console.error('scoop: reading the browser storage failed; starting without it', err);
          screens.showNoStorage();
        }
        m.removeRunDependency('scoop-storage');
      });
    }],
    // The last replay file handed out, for the tests.
    onReplaySaved: (bytes, name) => { scoop.lastReplay = { name, size: bytes.length }; },
    onFirstFrame: () => {
      scoop.loadMs = performance.now();
      message.style.display = 'none';
    },
    onAbort: (what) => fail('The game stopped: ' + what),
  });
  scoop.status = () => screens.status(JSON.parse(module.UTF8ToString(module._scoop_status_json())), module);
  scoop.sync = sync;
  scoop.background = () => module._scoop_background();
  scoop.saveReplay = () => module._scoop_save_replay();
  scoop.fs = module.FS;
  // A closed tab or a page sent away still writes the last save.
  addEventListener('pagehide', sync);
} catch (e) {
  fail('The game could not start: ' + e);
}
