// Times one face drawn by the WebAssembly build of the drawer in headless
// Chromium, without throttling: the browser's side of the target of at most
// 16 ms for a 512-px face.
//
// Usage: node tools/web/face_bench.js BUILD_WEB_DIR   (after: cmake --build BUILD_WEB_DIR --target face_time)
// Needs PLAYWRIGHT_CORE as the browser tests do.
'use strict';

const path = require('node:path');

process.env.ONDARI_WEB_DIR = path.resolve(process.argv[2] || 'build-web');
const { gameUrl, launchBrowser, stopServer } = require('../../tests/web/harness.js');

const PAGE = `<!doctype html><html><head><meta charset="utf-8"><title>face time</title></head><body>
<script>window.Module = { print: function (line) { console.log(line); } };</script>
<script src="face_time.js"></script></body></html>`;

(async () => {
  const url = `${await gameUrl()}face_time.html`;
  const browser = await launchBrowser();
  try {
    const { page } = browser;
    const lines = [];
    const finished = new Promise((resolve) => {
      page.on('console', (m) => {
        lines.push(m.text());
        if (m.text() === 'done') resolve();
      });
    });
    await page.route(url, (route) => route.fulfill({ contentType: 'text/html; charset=utf-8', body: PAGE }));
    await page.goto(url);
    await finished;
    for (const line of lines) if (line !== 'done') console.log(line);
  } finally {
    await browser.close();
    await stopServer();
  }
})();
