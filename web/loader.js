// Loads what the first frame needs, all at once, behind the loading screen (#loading in
// index.html, in the title screen's colours): the game's script and WebAssembly (compiled
// while it downloads), the core content pack and the first level's pack. The bar counts their
// bytes, then the compile and the start. A download that fails shows the same screen with a way to try again; so does a
// level's pack that fails after the start, which may also go back to the game.
import { Content } from './content.js';

const screen = document.getElementById('loading');
const fill = screen.querySelector('.fill');
const status = screen.querySelector('.status');
const retry = screen.querySelector('.retry');
const back = screen.querySelector('.back');

let pending = null;
function show(text, fraction) {
  pending = null;
  screen.classList.remove('gone');
  status.textContent = text;
  if (fraction !== undefined) fill.style.width = `${Math.round(Math.max(0, Math.min(1, fraction)) * 1000) / 10}%`;
}

// Progress as the bytes come, drawn at most once a frame (and not over a later show()).
function showSoon(text, fraction) {
  if (!pending) {
    requestAnimationFrame(() => {
      if (pending) show(...pending);
    });
  }
  pending = [text, fraction];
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

// Tries again as long as the player asks; a module this browser cannot compile is no
// download problem, and ends the start with a message instead.
async function untilDone(what, attempt) {
  for (;;) {
    try {
      return await attempt();
    } catch (e) {
      if (e instanceof WebAssembly.CompileError || e instanceof WebAssembly.LinkError) {
        show('THIS BROWSER CANNOT RUN THE GAME');
        window.scoop.errors.push(`${what}: ${e.message}`);
        throw e;
      }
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
    if (stage === 'LOADING') showSoon(`LOADING ${Math.floor(90 * downloaded)}%`, 0.9 * downloaded);
  };
  const content = new Content(assets, { onProgress: progress, askAgain });
  const core = content.core();
  content.level(firstScene);

  const gameScript = untilDone('the game', () => script(assets.js.url)).then(() => {
    parts.js.arrived = parts.js.size;
    progress();
  });
  // A module's WebAssembly compiles while it downloads, from the start, whatever else the page
  // waits for; a copy of the stream counts its bytes.
  const compile = (url, part) => untilDone('the game', async () => {
    part.arrived = 0;
    const response = await fetch(url);
    if (!response.ok) throw new Error(`${url}: HTTP ${response.status}`);
    const counted = countBody(response.clone(), (n) => {
      part.arrived += n;
      progress();
    });
    const [module] = await Promise.all([WebAssembly.compileStreaming(response), counted]);
    return module;
  });
  // Hands a compiled module to emscripten's instantiateWasm hook.
  const instantiate = (compiled, then) => (imports, receive) => {
    compiled.then((module) => WebAssembly.instantiate(module, imports).then((instance) => {
      then();
      receive(instance, module);
    })).catch((e) => {
      show('THIS BROWSER CANNOT RUN THE GAME');
      window.scoop.errors.push(`the game could not start: ${e.message || e}`);
    });
    return {};
  };

  const instantiateWasm = instantiate(compile(assets.wasm.url, parts.wasm), () => {
    stage = 'STARTING';
    show('STARTING', 0.95);
  });

  return {
    content,
    gameScript,
    moduleOptions: {
      instantiateWasm,
      scoopContent: content,
      scoopContentHash: assets.contentHash,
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
      content.sounds();
      show('', 1);
      screen.classList.add('gone');
    },
  };
}

function countBody(response, onBytes) {
  const reader = response.body.getReader();
  return (async () => {
    for (;;) {
      const { done, value } = await reader.read();
      if (done) return;
      onBytes(value.length);
    }
  })();
}
