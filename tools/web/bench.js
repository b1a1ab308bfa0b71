// Size of the browser build and the time from navigation to the first state
// payload the page receives (median of several fresh page loads, each with a
// fresh browser profile so nothing comes from a cache).
//
// Usage: node tools/web/bench.js [BUILD_DIR] [RUNS]     (default build-web/, 5 runs)
// Env:   PLAYWRIGHT_CORE, ONDARI_CHROMIUM as for the browser tests.
'use strict';

const fs = require('fs');
const path = require('path');

const ROOT = path.resolve(__dirname, '../..');
const dir = path.resolve(process.argv[2] || path.join(ROOT, 'build-web'));
const runs = Number(process.argv[3] || 5);
process.env.ONDARI_WEB_DIR = dir;
const { openGame, stopServer } = require(path.join(ROOT, 'tests/web/harness.js'));

function kib(bytes) {
  return `${(bytes / 1024).toFixed(1).padStart(9)} KiB`;
}

async function main() {
  const files = ['ondari.wasm', 'ondari.data', 'ondari.js', 'index.html', 'page.js', 'page.css'];
  let total = 0;
  console.log(`build: ${dir}`);
  for (const f of files) {
    const size = fs.statSync(path.join(dir, f)).size;
    total += size;
    console.log(`  ${f.padEnd(12)} ${kib(size)}  (${size} bytes)`);
  }
  console.log(`  ${'total'.padEnd(12)} ${kib(total)}  (${total} bytes)`);

  const times = [];
  for (let i = 0; i < runs; i += 1) {
    const open = await openGame();
    try {
      times.push(await open.page.evaluate(() => window.__ondariTest.firstPayloadMs));
    } finally {
      await open.close();
    }
  }
  await stopServer();
  const sorted = [...times].sort((a, b) => a - b);
  const median = sorted[Math.floor(sorted.length / 2)];
  console.log(`first payload after navigation: median ${median.toFixed(0)} ms over ${runs} loads `
    + `(${times.map((t) => t.toFixed(0)).join(', ')} ms)`);
}

main().catch((e) => {
  console.error(`bench: ${e.message}`);
  process.exit(1);
});
