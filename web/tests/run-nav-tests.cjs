// Runs the navigation tests built for WebAssembly (tests_navigation_web) under node:
// node web/tests/run-nav-tests.cjs [gtest flags]
const fs = require('fs');
const path = require('path');

const root = path.resolve(__dirname, '../..');
const out = path.join(root, 'build/web-build/out');

(async () => {
  const createNavTests = require(path.join(out, 'tests_navigation_web.cjs'));
  // emcc 3.1.6 fetches its .wasm by path on node 18 and later, which fails: hand it over.
  await createNavTests({
    wasmBinary: fs.readFileSync(path.join(out, 'tests_navigation_web.wasm')),
    arguments: process.argv.slice(2),
    quit: (status) => process.exit(status),
  });
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
