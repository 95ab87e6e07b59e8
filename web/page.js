// Starts the game: the loader (web/loader.js) fetches what the first frame needs behind the
// loading screen, the save storage (IndexedDB) is loaded into /persistent, then the game
// module starts with the query (?level=N, ?seed=N) as its arguments. ?bot=1 puts the player
// bot at the controls where the build has it: only the browser tests' folder (build/web-bot)
// holds the test build with the bot; the shipped game says that it has none. After the first
// frame the service worker (web/offline.js) keeps the game for offline play. window.scoop is
// the page's face for tests. web/screens.js lays out the game's frame and shows the screens
// for what the browser lacks.
import { startLoading } from './loader.js';
import { goOffline, hurryNewBuild } from './offline.js';
import * as screens from './screens.js';

const message = document.getElementById('message');
const canvas = document.getElementById('canvas');
canvas.addEventListener('contextmenu', (e) => e.preventDefault());

const query = new URLSearchParams(location.search);
const args = [];
for (const name of ['level', 'seed']) {
  if (query.has(name)) args.push('--' + name, query.get(name));
}
// Each frame one 60th of a second of game, however long it took: the benchmark's frame as on a
// phone that holds 60 frames a second, where a machine without a GPU draws far fewer.
if (query.get('steady') === '1') args.push('--steady');

const assets = JSON.parse(document.getElementById('scoop-assets').textContent);
const botAsked = query.get('bot') === '1';
const withBot = botAsked && !!assets.bot;
if (withBot) args.push('--bot');
// The game's script and WebAssembly: the test build's for the bot, else the shipped game's.
const game = withBot ? { ...assets, js: assets.bot.js, wasm: assets.bot.wasm } : assets;
const scoop = {
  loadMs: null,        // navigation start to the first frame drawn
  bot: withBot,        // the player bot at the controls (?bot=1 in the test build)
  build: assets.version,
  stamp: assets.stamp,
  failure: null,       // a download that waits for the player: {what, retry(), back()}
  syncs: 0,            // completed writes of /persistent to IndexedDB
  syncing: false,
  syncFailures: 0,     // writes that failed or never finished
  note: '',            // the line shown about the saved game
  errors: [],
  status: () => ({}),
};
window.scoop = scoop;

function fail(text) {
  scoop.errors.push(text);
  message.textContent = text;
  message.style.display = 'flex';
}

// A line about the saved game below the HUD's top bar, clear of the panels and the drag pad
// below, for `forMs` or until the next one; play goes on under it ('' hides it).
const noteBar = Object.assign(document.createElement('div'), { id: 'note' });
Object.assign(noteBar.style, {
  position: 'fixed',
  left: '5%',
  right: '5%',
  top: 'calc(env(safe-area-inset-top) + 20%)',
  display: 'none',
  padding: '0.6em 1em',
  borderRadius: '0.8em',
  background: 'rgba(20, 24, 36, 0.85)',
  color: '#ffd966',
  font: '600 15px sans-serif',
  textAlign: 'center',
  pointerEvents: 'none',
});
document.body.appendChild(noteBar);
let noteTimer = null;
function note(text, forMs = 0) {
  clearTimeout(noteTimer);
  scoop.note = text;
  noteBar.textContent = text;
  noteBar.style.display = text ? 'block' : 'none';
  if (text && forMs > 0) noteTimer = setTimeout(() => note(''), forMs);
}

let module = null;
let syncAgain = false;
// The stored save could not be read at start: nothing may be written over it in this visit.
let storageUnread = false;
// A write of IndexedDB that fails in the store (a full quota) never calls back; past this it
// counts as failed.
const syncTimeoutMs = 10000;
const retryMs = 3000;
let syncRound = 0;
// Writes what changed under /persistent to IndexedDB; calls while one runs coalesce. A failed
// write is said on the page and tried again at the next save, on a fresh connection (storage
// cleared while the page is open leaves the old one closed for good); the next write that works
// puts everything back.
// Once the service worker holds every level, they go into the game's file system one at a
// time while the browser is idle, so that a level chosen on the map opens at once instead of
// behind the loading overlay. They come from the worker's cache, not the network.
async function prefetchLevels(content, assets, scoop) {
  const idle = () => new Promise((resolve) => (window.requestIdleCallback
    ? window.requestIdleCallback(resolve, { timeout: 2000 }) : setTimeout(resolve, 50)));
  for (let i = 0; i < assets.levels.length; ++i) {
    await idle();
    if (await content.prefetch(i)) scoop.offline.levelsOnHand += 1;
  }
}

function sync() {
  if (!module || storageUnread) return;
  if (scoop.syncing) {
    syncAgain = true;
    return;
  }
  scoop.syncing = true;
  const round = ++syncRound;
  let timer = null;
  let timedOut = false;
  const done = (err) => {
    if (round !== syncRound || !scoop.syncing) return;
    clearTimeout(timer);
    scoop.syncing = false;
    if (!err && !timedOut) {
      scoop.syncs += 1;
      if (scoop.note.startsWith('Your progress could not')) note('Your progress is saved again.', 6000);
    } else {
      scoop.syncFailures += 1;
      delete module.IDBFS.dbs['/persistent'];
      console.error('scoop: saving to the browser storage failed', err);
      note(timedOut || (err && err.name === 'QuotaExceededError')
        ? 'Your progress could not be saved: the browser\'s storage is full. The game keeps trying.'
        : 'Your progress could not be saved to the browser\'s storage. The game keeps trying.');
      // Also when no save comes to ask again.
      setTimeout(sync, retryMs);
    }
    if (syncAgain) {
      syncAgain = false;
      sync();
    }
  };
  timer = setTimeout(() => {
    timedOut = true;
    done(new Error('no answer from IndexedDB'));
  }, syncTimeoutMs);
  try {
    module.FS.syncfs(false, done);
  } catch (e) {
    done(e);
  }
}

// A new build found at an earlier start plays from this one on; its worker may take charge.
hurryNewBuild();
const missing = screens.missingFeature();
if (missing) {
  scoop.errors.push('missing ' + missing);
  message.style.display = 'none';
  screens.showFailure(missing);
} else try {
  // The game opens the level the query names, or the saved one (level 1 on a first visit).
  const level = Number.parseInt(query.get('level'), 10);
  const loading = startLoading(game, Number.isInteger(level) && level >= 0 ? level : 0);
  await loading.gameScript;
  module = await createScoop({
    canvas,
    arguments: args,
    scoopSync: sync,
    ...loading.moduleOptions,
    scoopLayout: screens.startLayout(canvas),
    scoopNote: note,
    print: (t) => console.log(t),
    printErr: (t) => console.warn(t),
    preRun: [(m) => {
      m.FS.mkdir('/persistent');
      m.FS.mount(m.IDBFS, {}, '/persistent');
      m.addRunDependency('scoop-storage');
      m.FS.syncfs(true, (err) => {
        if (err) {
          console.error('scoop: reading the browser storage failed; starting without it', err);
          // Nothing may be written over a stored save that could not be read.
          storageUnread = true;
          scoop.note = 'Your saved game could not be read from the browser\'s storage (private browsing?). ' +
            'You can play, but this game will not be saved; reload the page to try again.';
          screens.showNoStorage(scoop.note);
        }
        m.removeRunDependency('scoop-storage');
      });
    }, loading.preRun],
    // The last replay file handed out, for the tests.
    onReplaySaved: (bytes, name) => { scoop.lastReplay = { name, size: bytes.length }; },
    onFirstFrame: () => {
      scoop.loadMs = performance.now();
      message.style.display = 'none';
      loading.firstFrame();
      if (botAsked && !withBot) {
        console.warn('scoop: ?bot=1: this game has no player bot; it plays in the browser tests\' build only');
        if (!scoop.note) note('This game has no player bot: ?bot=1 plays only in the test build.', 8000);
      }
      goOffline(scoop, assets, () => prefetchLevels(loading.content, assets, scoop));
    },
    onAbort: (what) => fail('The game stopped: ' + what),
  });
  scoop.status = () => screens.status(JSON.parse(module.UTF8ToString(module._scoop_status_json())), module);
  scoop.sync = sync;
  scoop.background = () => module._scoop_background();
  scoop.takeFrameTimes = () => JSON.parse(module.UTF8ToString(module._scoop_take_frame_times()));
  scoop.saveReplay = () => module._scoop_save_replay();
  scoop.chooseLevel = (index) => module._scoop_choose_level(index);
  scoop.fs = module.FS;
  // A closed tab or a page sent away still writes the last save.
  addEventListener('pagehide', sync);
} catch (e) {
  fail('The game could not start: ' + e);
}
