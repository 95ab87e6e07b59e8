// The game's content in the browser, in the packs web/dist.mjs writes: the core pack (what
// every scene shares) before the game starts, the sounds after its first frame, a level's pack
// when the game first asks for its scene (web/platform.js's scoop_web_scene_request). Each
// pack's files go into the game's file system as they arrive; a pack that fails to arrive
// waits for the player to try again (the sounds try again by themselves).

// Reads a pack: "SCPK", the header's length, the header ({files: [[path, size], ...]}), the files.
export function unpack(buffer, url) {
  const bytes = new Uint8Array(buffer);
  const view = new DataView(buffer);
  const damaged = (why) => new Error(`${url} is damaged (${why})`);
  if (bytes.length < 8 || String.fromCharCode(...bytes.subarray(0, 4)) !== 'SCPK') throw damaged('not a pack');
  const headerLength = view.getUint32(4, true);
  if (8 + headerLength > bytes.length) throw damaged('short header');
  let header;
  try {
    header = JSON.parse(new TextDecoder().decode(bytes.subarray(8, 8 + headerLength)));
  } catch (e) {
    throw damaged('unreadable header');
  }
  const files = [];
  let at = 8 + headerLength;
  for (const [path, size] of header.files || []) {
    if (typeof path !== 'string' || !path.startsWith('/') || path.includes('..') || !(size >= 0) || at + size > bytes.length) {
      throw damaged(`bad entry ${path}`);
    }
    files.push({ path, bytes: bytes.subarray(at, at + size) });
    at += size;
  }
  if (at !== bytes.length) throw damaged('trailing bytes');
  return files;
}

// Fetches a URL's body, counting the bytes as they come (decoded, as the sizes are counted).
export async function fetchCounted(url, onBytes) {
  const response = await fetch(url);
  if (!response.ok) throw new Error(`${url}: HTTP ${response.status}`);
  const reader = response.body.getReader();
  const chunks = [];
  let length = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    chunks.push(value);
    length += value.length;
    onBytes(value.length);
  }
  const out = new Uint8Array(length);
  let at = 0;
  for (const c of chunks) {
    out.set(c, at);
    at += c.length;
  }
  return out.buffer;
}

export class Content {
  // assets: the build's list (dist.mjs); onProgress(): bytes arrived; askAgain(what, error, canGoBack):
  // a promise that resolves to true to try again, false to give up.
  constructor(assets, { onProgress = () => {}, askAgain }) {
    this.assets = assets;
    this.onProgress = onProgress;
    this.askAgain = askAgain;
    this.fs = null;
    this.packs = new Map();  // url -> {arrived, size, files, failed, error, promise}
    this.started = false;    // the first frame is drawn: a failed level may go back to the game
  }

  // The pack's state, its fetch started once (and again after it failed and the failure was told).
  pack(url, size, what, askAgain = this.askAgain) {
    let p = this.packs.get(url);
    if (p) return p;
    p = { arrived: 0, size, files: null, onHand: false, failed: false, error: '' };
    this.packs.set(url, p);
    p.promise = (async () => {
      for (;;) {
        try {
          p.arrived = 0;
          const buffer = await fetchCounted(url, (n) => {
            p.arrived += n;
            this.onProgress();
          });
          p.files = unpack(buffer, url);
          this.write(p);
          return;
        } catch (e) {
          if (!(await askAgain(what, e, this.started))) {
            p.failed = true;
            p.error = String(e.message || e);
            return;
          }
        }
      }
    })();
    return p;
  }

  core() {
    return this.pack(this.assets.core.url, this.assets.core.size, 'the game').promise;
  }

  // Quietly, again and again until they come: the game plays on without them meanwhile.
  sounds() {
    const later = () => new Promise((resolve) => setTimeout(() => resolve(true), 5000));
    return this.pack(this.assets.sounds.url, this.assets.sounds.size, 'the sounds', later);
  }

  soundsOnHand() {
    const p = this.packs.get(this.assets.sounds.url);
    return !!p && p.onHand;
  }

  level(index) {
    const l = this.assets.levels[index];
    return l ? this.pack(l.url, l.size, `level ${index + 1}`) : null;
  }

  // Level `index` into the file system ahead of the game's asking, quietly: a pack that does
  // not come is left for the game's own request to fetch again.
  async prefetch(index) {
    const l = this.assets.levels[index];
    if (!l) return false;
    const p = this.pack(l.url, l.size, `level ${index + 1}`, () => Promise.resolve(false));
    await p.promise;
    if (p.failed && this.packs.get(l.url) === p) this.packs.delete(l.url);
    return p.onHand;
  }

  // The game's file system is ready: what has arrived goes in, and the rest as it comes.
  attach(fs) {
    this.fs = fs;
    for (const p of this.packs.values()) this.write(p);
  }

  write(p) {
    if (!this.fs || !p.files || p.onHand) return;
    for (const f of p.files) {
      this.fs.mkdirTree(f.path.slice(0, f.path.lastIndexOf('/')) || '/');
      this.fs.writeFile(f.path, f.bytes);
    }
    p.files = null;
    p.onHand = true;
  }

  // The game's question for scene `index`: on hand, arriving (with the share so far) or failed.
  request(index) {
    const p = this.level(index);
    if (!p) return { onHand: false, failed: true, share: 0, error: `no scene ${index}` };
    // Told once: the game gives that load up, and its next request starts over.
    if (p.failed) this.packs.delete(this.assets.levels[index].url);
    return { onHand: p.onHand, failed: p.failed, share: p.size > 0 ? Math.min(1, p.arrived / p.size) : 0, error: p.error };
  }
}
