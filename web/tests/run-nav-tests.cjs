// Runs the navigation tests built for the browser (tests_navigation_web) under node, with the
// navigation module the browser build uses: node web/tests/run-nav-tests.cjs [gtest flags]
const fs = require('fs');
const path = require('path');

const root = path.resolve(__dirname, '../..');
const out = path.join(root, 'build/web-build/out');

(async () => {
  // The package's compat build (its .wasm inlined) is the one that loads in node.
  const { default: Recast } = await import(path.join(root, 'web/node_modules/@recast-navigation/wasm/dist/recast-navigation.wasm-compat.js'));
  const recast = await Recast();
  const createNavTests = require(path.join(out, 'tests_navigation_web.cjs'));
  // emcc 3.1.6 fetches its .wasm by path on node 18 and later, which fails: hand it over.
  await createNavTests({
    wasmBinary: fs.readFileSync(path.join(out, 'tests_navigation_web.wasm')),
    scoopRecast: recast,
    arguments: process.argv.slice(2),
    quit: (status) => process.exit(status),
  });
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
