// Loads what the first frame needs, all at once, behind the loading screen (#loading in
// index.html, in the title screen's colours): the game's script and WebAssembly (compiled
// while it downloads), the core content pack, the first level's pack and, while the game
// has one apart, the navigation module. The bar counts their bytes, then the compile and the
// start. A download that fails shows the same screen with a way to try again; so does a
// level's pack that fails after the start, which may also go back to the game.
import { Content } from './content.js';

const screen = document.getElementById('loading');
const fill = screen.querySelector('.fill');
const status = screen.querySelector('.status');
const retry = screen.querySelector('.retry');
const back = screen.querySelector('.back');

function show(text, fraction) {
  screen.classList.remove('gone');
  status.textContent = text;
  if (fraction !== undefined) fill.style.width = `${Math.round(Math.max(0, Math.min(1, fraction)) * 1000) / 10}%`;
}

// Asks the player whether to try again (true) or, when that is offered, go back (false).
function askAgain(what, error, canGoBack) {
  console.warn(`scoop: downloading ${what} failed: ${error && error.message ? error.message : error}`);
  const wasHidden = screen.classList.contains('gone');
  show(navigator.onLine === false ? `NO CONNECTION: ${what.toUpperCase()} COULD NOT BE DOWNLOADED`
    : `${what.toUpperCase()} COULD NOT BE DOWNLOADED`);
  retry.hidden = false;
  back.hidden = !canGoBack;
  return new Promise((resolve) => {
    const choose = (again) => {
      retry.hidden = back.hidden = true;
      retry.onclick = back.onclick = null;
      if (wasHidden) screen.classList.add('gone');
      else status.textContent = 'LOADING';
      resolve(again);
    };
    retry.onclick = () => choose(true);
    back.onclick = () => choose(false);
    window.scoop.failure = { what, retry: () => choose(true), back: () => choose(false) };
  }).finally(() => {
    window.scoop.failure = null;
  });
}

async function untilDone(what, attempt) {
  for (;;) {
    try {
      return await attempt();
    } catch (e) {
      await askAgain(what, e, false);
    }
  }
}

function script(url) {
  return new Promise((resolve, reject) => {
    const s = document.createElement('script');
    s.src = url;
    s.onload = resolve;
    s.onerror = () => {
      s.remove();
      reject(new Error(`${url} did not load`));
    };
    document.head.appendChild(s);
  });
}

// Starts every download of the first frame. firstScene: the scene the page expects the game to
// open (its level's pack comes at once; the game asks for another one if the save says so).
export function startLoading(assets, firstScene) {
  const parts = { js: { arrived: 0, size: assets.js.size }, wasm: { arrived: 0, size: assets.wasm.size } };
  if (assets.nav) parts.nav = { arrived: 0, size: assets.nav.size };
  let stage = 'LOADING';
  let downloaded = 0;
  const progress = () => {
    let arrived = 0, total = 0;
    const count = (p) => {
      arrived += Math.min(p.arrived, p.size);
      total += p.size;
    };
    Object.values(parts).forEach(count);
    for (const p of [content.packs.get(assets.core.url), content.level(firstScene)]) if (p) count(p);
    downloaded = total > 0 ? arrived / total : 0;
    if (stage === 'LOADING') show(`LOADING ${Math.floor(downloaded * 100)}%`, 0.9 * downloaded);
  };
  const content = new Content(assets, { onProgress: progress, askAgain });
  const core = content.core();
  content.level(firstScene);

  const gameScript = untilDone('the game', () => script(assets.js.url)).then(() => {
    parts.js.arrived = parts.js.size;
    progress();
  });
  // The navigation module's own WebAssembly, found where the build put it.
  const navigation = assets.nav
    ? untilDone('the game', async () => {
      const { default: Recast } = await import(new URL(assets.nav.js, location.href).href);
      return Recast({ locateFile: () => new URL(assets.nav.wasm, location.href).href });
    }).then((recast) => {
      parts.nav.arrived = parts.nav.size;
      progress();
      return recast;
    })
    : Promise.resolve(null);

  // The game's WebAssembly compiles while it downloads; a copy of the stream counts its bytes.
  const instantiateWasm = (imports, receive) => {
    untilDone('the game', async () => {
      parts.wasm.arrived = 0;
      const response = await fetch(assets.wasm.url);
      if (!response.ok) throw new Error(`${assets.wasm.url}: HTTP ${response.status}`);
      const counted = fetchCountedBody(response.clone(), (n) => {
        parts.wasm.arrived += n;
        progress();
      });
      const [{ instance, module }] = await Promise.all([WebAssembly.instantiateStreaming(response, imports), counted]);
      return { instance, module };
    }).then(({ instance, module }) => {
      stage = 'STARTING';
      show('STARTING', 0.95);
      receive(instance, module);
    });
    return {};
  };

  return {
    content,
    gameScript,
    navigation,
    moduleOptions: {
      instantiateWasm,
      scoopContent: content,
    },
    // preRun: the core pack in the file system before main.
    preRun(m) {
      content.attach(m.FS);
      m.addRunDependency('scoop-content');
      core.then(() => {
        content.attach(m.FS);
        m.removeRunDependency('scoop-content');
      });
    },
    firstFrame() {
      stage = 'PLAYING';
      content.started = true;
      show('', 1);
      screen.classList.add('gone');
    },
  };
}

function fetchCountedBody(response, onBytes) {
  const reader = response.body.getReader();
  return (async () => {
    for (;;) {
      const { done, value } = await reader.read();
      if (done) return;
      onBytes(value.length);
    }
  })();
}
