// The browser build's content packs: each level opens and plays from the core pack, the sounds
// and its own pack alone (the native game run headless on a content folder made of nothing
// else), and the packs hold nothing the game does not read.
//   node --test web/tests/
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { unpack } from '../content.js';
import { root } from './harness.mjs';

const web = path.join(root, 'build/web');
const scoop = path.join(root, 'build/release/scoop');
const assets = JSON.parse(/<script type="application\/json" id="scoop-assets">(.*?)<\/script>/s
  .exec(fs.readFileSync(path.join(web, 'index.html'), 'utf8'))[1]);
const read = (url) => {
  const bytes = fs.readFileSync(path.join(web, url));
  return unpack(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length), url);
};

test('every level plays from the core pack, the sounds and its own pack alone', { skip: !fs.existsSync(scoop) && 'no build/release/scoop' }, () => {
  const core = [...read(assets.core.url), ...read(assets.sounds.url)];
  assets.levels.forEach((level, index) => {
    const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'scoop-pack-'));
    try {
      for (const f of [...core, ...read(level.url)]) {
        const file = path.join(tmp, f.path);
        fs.mkdirSync(path.dirname(file), { recursive: true });
        fs.writeFileSync(file, f.bytes);
      }
      const run = spawnSync(scoop, ['--headless', '--bot', '--level', String(index), '--frames', '300',
        '--data-dir', path.join(tmp, 'data')], { env: { ...process.env, SCOOP_CONTENT_DIR: path.join(tmp, 'content') },
        encoding: 'utf8' });
      assert.equal(run.status, 0, `level ${index + 1}: ${run.stderr}`);
      const summary = JSON.parse(run.stdout.trim().split('\n').pop());
      assert.equal(summary.scene, index, `level ${index + 1}`);
      // A navigation mesh missing from the pack would be built again at load, with a log line.
      assert.doesNotMatch(run.stdout + run.stderr, /building it instead|Scene load failed|unknown template|cannot be read|Audio clip/,
        `level ${index + 1}`);
    } finally {
      fs.rmSync(tmp, { recursive: true, force: true });
    }
  });
});

test('the packs hold only what the game reads, and a level\'s pack nothing core or the sounds have', () => {
  const sounds = read(assets.sounds.url).map((f) => f.path);
  assert.ok(sounds.length > 0 && sounds.every((f) => f.startsWith('/content/sounds/')), `${sounds}`);
  const core = [...read(assets.core.url).map((f) => f.path), ...sounds];
  assert.ok(core.includes('/fonts/DejaVuSans-Bold.ttf'));
  assert.ok(core.includes('/content/scenes.json'));
  assets.levels.forEach((level, index) => {
    const own = read(level.url).map((f) => f.path);
    const scene = `/content/scenes/level_${String(index + 1).padStart(2, '0')}.json`;
    assert.ok(own.includes(scene), `${level.url} holds ${scene}`);
    for (const f of own) assert.ok(!core.includes(f), `${f} is in the core pack and in ${level.url}`);
  });
  // A template that some levels share but level 1 does not comes with each of them.
  const all = [core, ...assets.levels.map((l) => read(l.url).map((f) => f.path))].flat();
  for (const f of all) assert.doesNotMatch(f, /README|\/levels\/|demo\.json|\.md$/, f);
  // The font holds the game's characters only: a small part of the full one.
  const font = read(assets.core.url).find((f) => f.path.endsWith('.ttf'));
  assert.ok(font.bytes.length < 40000, `the font is ${font.bytes.length} bytes`);
});
