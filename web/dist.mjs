// Writes the browser build's deployable folder from the compiled game (scoop.js, scoop.wasm),
// the content and the page:
// - the content in packs: core (what the first level needs besides its own scene and sounds:
//   templates, animators, materials, the scene list, the font cut down to the game's
//   characters), the sounds, and one pack per level with its scene, its navigation mesh and
//   whatever else only it uses; only files a scene reaches are packed (no level descriptions,
//   no READMEs);
// - every file under a name with its content hash, except index.html, sw.js and the web app
//   manifest, which name the others; index.html asks for the first level's files up front;
// - sw.js, the service worker, with this build's version and file lists;
// - a .br and a .gz beside every file that they make smaller.
//   node web/dist.mjs --game DIR --content DIR --font TTF --out DIR [--stamp TEXT] [--quick]
// --quick compresses quickly rather than well (tests that build twice).
// The browser tests' folder, the deployable folder FROM with the test build of the game (the
// player bot linked in, scoop-bot.js and scoop-bot.wasm in DIR) beside the shipped one:
//   node web/dist.mjs --bot-from FROM --game DIR --out DIR
import { execFileSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

const here = path.dirname(fileURLToPath(import.meta.url));

function options(argv) {
  const o = { stamp: '', quick: false, page: here };
  for (let i = 0; i < argv.length; ++i) {
    const name = argv[i].replace(/^--/, '');
    if (name === 'quick') o.quick = true;
    else if (['game', 'content', 'font', 'out', 'stamp', 'page', 'bot-from'].includes(name) && i + 1 < argv.length) o[name] = argv[++i];
    else throw new Error(`unknown or incomplete option ${argv[i]}`);
  }
  const needs = o['bot-from'] ? ['game', 'out'] : ['game', 'content', 'font', 'out'];
  for (const need of needs) if (!o[need]) throw new Error(`--${need} is needed`);
  return o;
}

const hashOf = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex').slice(0, 10);
const hashedName = (name, bytes) => {
  const ext = path.extname(name);
  return `${name.slice(0, name.length - ext.length)}.${hashOf(bytes)}${ext}`;
};

// The content files a JSON file reaches by name: templates (instances and template fields),
// animator controllers, animation clips and sound clips; followed through the files it reaches.
export function reachedFiles(content, start) {
  const seen = new Set();
  const exists = (rel) => fs.existsSync(path.join(content, rel));
  const visit = (rel) => {
    if (seen.has(rel)) return;
    seen.add(rel);
    if (!rel.endsWith('.json')) return;
    const walk = (v, key) => {
      if (Array.isArray(v)) return v.forEach((x) => walk(x, key));
      if (v && typeof v === 'object') return Object.entries(v).forEach(([k, x]) => walk(x, k));
      if (typeof v !== 'string' || !/^[\w .-]+$/.test(v)) return;
      const candidates = { template: [`templates/${v}.json`], controller: [`animators/${v}.json`],
        clips: [`animations/${v}.json`], clip: [`sounds/${v}.wav`, `animations/${v}.json`] }[key] || [];
      for (const c of candidates) if (exists(c)) visit(c);
    };
    walk(JSON.parse(fs.readFileSync(path.join(content, rel), 'utf8')), null);
  };
  visit(start);
  return seen;
}

// The content folder's hash as the native game takes it (replay/ContentHash.cpp: 64-bit FNV-1a
// over each file's path, a zero byte, its bytes and its size in eight little-endian bytes, in
// path order): a replay saved in the browser, whose content folder holds only the packs that
// have arrived, names the content the native game plays it back with.
export function contentHash(content) {
  const files = [];
  const walk = (rel) => {
    for (const e of fs.readdirSync(path.join(content, rel), { withFileTypes: true })) {
      const name = rel ? `${rel}/${e.name}` : e.name;
      if (e.isDirectory()) walk(name);
      else if (e.isFile()) files.push(name);
    }
  };
  walk('');
  files.sort((a, b) => Buffer.compare(Buffer.from(a), Buffer.from(b)));
  const prime = 0x100000001b3n, mask = (1n << 64n) - 1n;
  let h = 0xcbf29ce484222325n;
  const add = (bytes) => {
    for (const b of bytes) h = ((h ^ BigInt(b)) * prime) & mask;
  };
  for (const name of files) {
    add(Buffer.from(name + '\0'));
    const bytes = fs.readFileSync(path.join(content, name));
    add(bytes);
    const size = Buffer.alloc(8);
    size.writeBigUInt64LE(BigInt(bytes.length));
    add(size);
  }
  return h.toString(16).padStart(16, '0');
}

// The characters the game's texts use: printable ASCII (numbers and names are made at run time)
// and anything else a content file's text holds.
function textCharacters(content) {
  const chars = new Set();
  for (let c = 0x20; c < 0x7f; ++c) chars.add(c);
  const walk = (v) => {
    if (Array.isArray(v)) v.forEach(walk);
    else if (v && typeof v === 'object') Object.values(v).forEach(walk);
    else if (typeof v === 'string') for (const ch of v) chars.add(ch.codePointAt(0));
  };
  for (const folder of ['scenes', 'templates']) {
    for (const f of fs.readdirSync(path.join(content, folder))) {
      if (f.endsWith('.json')) walk(JSON.parse(fs.readFileSync(path.join(content, folder, f), 'utf8')));
    }
  }
  return [...chars].sort((a, b) => a - b);
}

// The font with only those characters' glyphs (and its kerning), by Debian's fontTools.
function subsetFont(font, chars) {
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'scoop-font-'));
  try {
    const out = path.join(tmp, 'font.ttf');
    execFileSync('/usr/bin/python3', ['-m', 'fontTools.subset', font,
      `--unicodes=${chars.map((c) => 'U+' + c.toString(16).padStart(4, '0')).join(',')}`,
      '--layout-features=kern', '--drop-tables+=FFTM', '--no-hinting', '--desubroutinize', `--output-file=${out}`], { stdio: ['ignore', 'ignore', 'inherit'] });
    return fs.readFileSync(out);
  } finally {
    fs.rmSync(tmp, { recursive: true, force: true });
  }
}

// A pack: "SCPK", the header's length (uint32, little-endian), the header (JSON: each file's
// path in the game's file system and its size), then the files one after another.
function pack(entries) {
  const header = Buffer.from(JSON.stringify({ files: entries.map((e) => [e.path, e.bytes.length]) }));
  const head = Buffer.alloc(8);
  head.write('SCPK', 0, 'latin1');
  head.writeUInt32LE(header.length, 4);
  return Buffer.concat([head, header, ...entries.map((e) => e.bytes)]);
}

// The page's modules from page.js on, each under its hashed name with its imports renamed.
function pageModules(pageDir, emit) {
  const names = new Map();
  const visit = (file) => {
    if (names.has(file)) return names.get(file);
    names.set(file, null);
    let text = fs.readFileSync(path.join(pageDir, file), 'utf8');
    text = text.replace(/(from\s+|import\s*\(\s*)(['"])\.\/([\w-]+\.js)\2/g, (all, lead, quote, dep) => {
      const renamed = visit(dep);
      if (!renamed) throw new Error(`${file}: the import of ${dep} goes round in a circle`);
      return `${lead}${quote}./${renamed}${quote}`;
    });
    const name = emit(file, Buffer.from(text));
    names.set(file, name);
    return name;
  };
  visit('page.js');
  return [...names.values()];
}

function compress(file, quick) {
  const bytes = fs.readFileSync(file);
  const br = zlib.brotliCompressSync(bytes, { params: {
    [zlib.constants.BROTLI_PARAM_QUALITY]: quick ? 4 : zlib.constants.BROTLI_MAX_QUALITY,
    [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
    [zlib.constants.BROTLI_PARAM_LGWIN]: 24 } });
  const gz = zlib.gzipSync(bytes, { level: quick ? 4 : 9 });
  const sizes = { raw: bytes.length, br: bytes.length, gz: bytes.length };
  // Only where it helps: an image gains nothing and goes out as it is.
  if (br.length < bytes.length) {
    fs.writeFileSync(file + '.br', br);
    sizes.br = br.length;
  }
  if (gz.length < bytes.length) {
    fs.writeFileSync(file + '.gz', gz);
    sizes.gz = gz.length;
  }
  return sizes;
}

export function build(o) {
  const content = path.resolve(o.content);
  const out = path.resolve(o.out);
  fs.rmSync(out, { recursive: true, force: true });
  fs.mkdirSync(out, { recursive: true });
  const written = [];
  const emit = (name, bytes, { hashed = true } = {}) => {
    const finalName = hashed ? hashedName(name, bytes) : name;
    fs.mkdirSync(path.dirname(path.join(out, finalName)), { recursive: true });
    fs.writeFileSync(path.join(out, finalName), bytes);
    written.push(finalName);
    return finalName;
  };
  const read = (rel) => fs.readFileSync(path.join(content, rel));

  // Content: the core pack and one pack per scene of the list.
  const scenes = JSON.parse(read('scenes.json')).scenes;
  const sceneFiles = scenes.map((scene) => {
    const own = new Set([scene]);
    const mesh = scene.replace(/\.json$/, '.navmesh');
    if (fs.existsSync(path.join(content, mesh))) own.add(mesh);
    return { own, reached: reachedFiles(content, scene) };
  });
  // The sounds of every level go in a pack of their own, fetched just after the first frame:
  // nothing is heard before the player first touches the page, and they are most of the bytes.
  const isSound = (f) => f.startsWith('sounds/');
  const sounds = new Set(sceneFiles.flatMap(({ reached }) => [...reached].filter(isSound)));
  const core = new Set(['scenes.json', 'materials.json']);
  for (const f of sceneFiles[0].reached) if (!sceneFiles[0].own.has(f) && !isSound(f)) core.add(f);
  const font = subsetFont(o.font, textCharacters(content));
  const entry = (rel) => ({ path: `/content/${rel}`, bytes: read(rel) });
  const corePack = pack([...[...core].sort().map(entry), { path: '/fonts/DejaVuSans-Bold.ttf', bytes: font }]);
  const coreName = emit('core.pack', corePack);
  const soundsPack = pack([...sounds].sort().map(entry));
  const soundsName = emit('sounds.pack', soundsPack);
  const levels = sceneFiles.map(({ own, reached }, i) => {
    const files = [...own, ...[...reached].filter((f) => !core.has(f) && !own.has(f) && !sounds.has(f))];
    const bytes = pack(files.map(entry));
    return { url: emit(`${path.basename(scenes[i], '.json')}.pack`, bytes), size: bytes.length };
  });

  // The game, the page's modules, icons.
  const js = fs.readFileSync(path.join(o.game, 'scoop.js'));
  const gameJs = emit('scoop.js', js);
  const wasm = fs.readFileSync(path.join(o.game, 'scoop.wasm'));
  const gameWasm = emit('scoop.wasm', wasm);
  const modules = pageModules(o.page, emit);
  const icons = {};
  for (const f of fs.readdirSync(path.join(o.page, 'icons')).filter((f) => f.endsWith('.png')).sort()) {
    icons[f] = emit(`icons/${f}`, fs.readFileSync(path.join(o.page, 'icons', f)));
  }
  const manifestText = fs.readFileSync(path.join(o.page, 'manifest.webmanifest'), 'utf8')
    .replace(/"icons\/([\w.-]+\.png)"/g, (all, f) => {
      if (!icons[f]) throw new Error(`manifest.webmanifest: no icon ${f} in web/icons`);
      return `"${icons[f]}"`;
    });
  JSON.parse(manifestText);
  emit('manifest.webmanifest', Buffer.from(manifestText), { hashed: false });

  // What the page loads before the first frame, with the sizes its progress counts.
  const firstLevel = levels[0];
  const assets = {
    version: '',
    stamp: o.stamp,
    js: { url: gameJs, size: js.length },
    wasm: { url: gameWasm, size: wasm.length },
    core: { url: coreName, size: corePack.length },
    sounds: { url: soundsName, size: soundsPack.length },
    levels,
    contentHash: contentHash(content),
  };
  const page = fs.readFileSync(path.join(o.page, 'index.html'), 'utf8');
  const workerSource = fs.readFileSync(path.join(o.page, 'sw.js'), 'utf8');
  assets.version = hashOf(Buffer.from(JSON.stringify({ ...assets, modules, icons, page, workerSource })));

  const preload = [
    `<link rel="modulepreload" href="${modules[0]}">`,
    ...modules.slice(1).map((m) => `<link rel="modulepreload" href="${m}">`),
    `<link rel="preload" href="${gameJs}" as="script">`,
    `<link rel="preload" href="${gameWasm}" as="fetch" crossorigin>`,
    `<link rel="preload" href="${coreName}" as="fetch" crossorigin>`,
    `<link rel="preload" href="${firstLevel.url}" as="fetch" crossorigin>`,
  ];
  const html = page
    .replace('<!-- scoop:preload -->', preload.join('\n'))
    .replace('<!-- scoop:assets -->', `<script type="application/json" id="scoop-assets">${JSON.stringify(assets)}</script>`)
    .replace(/"icons\/([\w.-]+\.png)"/g, (all, f) => `"${icons[f]}"`)
    .replace('src="page.js"', `src="${modules[0]}"`);
  if (html.includes('scoop:') || !html.includes(modules[0])) throw new Error('index.html: a placeholder was not filled');
  emit('index.html', Buffer.from(html), { hashed: false });

  // The service worker: this build's cache, what it takes before the first start, the levels
  // it fetches in the background afterwards.
  const precache = ['./', 'manifest.webmanifest', gameJs, gameWasm, coreName, soundsName, firstLevel.url, ...modules,
    ...Object.values(icons)];
  const worker = workerSource.replace('self.SCOOP_BUILD', JSON.stringify({ version: assets.version, precache, levels: levels.slice(1).map((l) => l.url) }));
  emit('sw.js', Buffer.from(worker), { hashed: false });

  const sizes = {};
  for (const name of written) sizes[name] = compress(path.join(out, name), o.quick);
  return { version: assets.version, sizes };
}

const assetsTag = /(<script type="application\/json" id="scoop-assets">)(.*?)(<\/script>)/;

// The browser tests' folder: every file of the deployable folder `from` (hard links where the
// file system allows), the test build's script and WebAssembly under hashed names, and a page
// whose assets name them as `bot`, which the page loads for ?bot=1. Without ?bot=1 the page plays
// the shipped game, from the same files as the deployable folder. Compressed quickly: it is
// served on this machine only.
export function addBot(o) {
  const from = path.resolve(o['bot-from']);
  const out = path.resolve(o.out);
  const page = fs.readFileSync(path.join(from, 'index.html'), 'utf8');
  const tag = page.match(assetsTag);
  if (!tag) throw new Error(`${from}/index.html: no scoop-assets`);
  fs.rmSync(out, { recursive: true, force: true });
  const share = (rel) => {
    const src = path.join(from, rel), dst = path.join(out, rel);
    if (fs.statSync(src).isDirectory()) {
      fs.mkdirSync(dst, { recursive: true });
      for (const f of fs.readdirSync(src)) share(path.join(rel, f));
    } else if (!/^index\.html/.test(rel)) {
      try {
        fs.linkSync(src, dst);
      } catch {
        fs.copyFileSync(src, dst);
      }
    }
  };
  share('');
  const assets = JSON.parse(tag[2]);
  assets.bot = {};
  const written = [];
  for (const ext of ['js', 'wasm']) {
    const bytes = fs.readFileSync(path.join(o.game, `scoop-bot.${ext}`));
    const name = hashedName(`scoop-bot.${ext}`, bytes);
    fs.writeFileSync(path.join(out, name), bytes);
    assets.bot[ext] = { url: name, size: bytes.length };
    written.push(name);
  }
  fs.writeFileSync(path.join(out, 'index.html'),
    page.replace(assetsTag, (all, open, json, close) => `${open}${JSON.stringify(assets)}${close}`));
  written.push('index.html');
  for (const name of written) compress(path.join(out, name), true);
  return { version: assets.version };
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  try {
    const o = options(process.argv.slice(2));
    if (o['bot-from']) {
      const { version } = addBot(o);
      console.log(`dist: build ${version} with the test build beside it in ${o.out}`);
      process.exit(0);
    }
    const { version, sizes } = build(o);
    const total = Object.values(sizes).reduce((a, s) => ({ raw: a.raw + s.raw, br: a.br + s.br }), { raw: 0, br: 0 });
    console.log(`dist: build ${version}, ${Object.keys(sizes).length} files, ${(total.raw / 1e6).toFixed(2)} MB, ` +
      `${(total.br / 1e6).toFixed(2)} MB with brotli`);
  } catch (e) {
    console.error(`dist: ${e.message}`);
    process.exit(1);
  }
}
