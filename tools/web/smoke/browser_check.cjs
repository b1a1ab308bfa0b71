// Serves a directory on 127.0.0.1 and opens one page of it in headless
// Chromium, waiting for a console line.
//
// Usage: node browser_check.cjs DIR PAGE EXPECTED_LINE [SCREENSHOT.png]
// Env:   PLAYWRIGHT_CORE  path of the playwright-core package
//        SMOKE_TIMEOUT_MS how long to wait for the line (default 60000)
'use strict';

const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');

const [dir, page, expected, screenshot] = process.argv.slice(2);
if (!dir || !page || !expected) {
  console.error('usage: node browser_check.cjs DIR PAGE EXPECTED_LINE [SCREENSHOT.png]');
  process.exit(2);
}
const root = path.resolve(dir);
const timeoutMs = Number(process.env.SMOKE_TIMEOUT_MS || 60000);
const { chromium } = require(process.env.PLAYWRIGHT_CORE ||
  '/var/cache/ondari-node/node_modules/playwright-core');

const MIME = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', // needed for instantiateStreaming
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.ttf': 'font/ttf',
  '.json': 'application/json',
};

function serve(req, res) {
  let rel;
  try {
    rel = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
  } catch {
    res.writeHead(400).end();
    return;
  }
  const file = path.join(root, path.normalize(rel));
  if (file !== root && !file.startsWith(root + path.sep)) {
    res.writeHead(403).end();
    return;
  }
  fs.readFile(file, (err, body) => {
    if (err) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    const type = MIME[path.extname(file).toLowerCase()] || 'application/octet-stream';
    res.writeHead(200, { 'Content-Type': type, 'Cache-Control': 'no-store' }).end(body);
  });
}

async function main() {
  const server = http.createServer(serve);
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const url = `http://127.0.0.1:${server.address().port}/${page}`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'ondari-chromium-'));
  let context;
  let ok = false;
  try {
    // A persistent context is how playwright takes a --user-data-dir.
    context = await chromium.launchPersistentContext(profile, {
      executablePath: '/usr/bin/chromium',
      headless: true,
      args: [
        '--headless', '--no-sandbox', '--disable-gpu', '--disable-background-networking',
        '--disable-component-update', '--no-first-run', '--disable-sync',
      ],
      viewport: { width: 480, height: 320 },
    });
    const tab = context.pages()[0] || (await context.newPage());
    let timer;
    const seen = new Promise((resolve, reject) => {
      tab.on('console', (msg) => {
        const text = msg.text();
        console.log(`[page ${msg.type()}] ${text}`);
        if (text.trim() === expected) resolve();
        else if (/SMOKE FAIL/.test(text)) reject(new Error(text));
      });
      tab.on('pageerror', (e) => reject(new Error(`page error: ${e.message}`)));
      tab.on('requestfailed', (r) => reject(new Error(`request failed: ${r.url()}`)));
      tab.on('response', (r) => {
        if (r.status() >= 400) reject(new Error(`HTTP ${r.status()} for ${r.url()}`));
      });
      timer = setTimeout(() => reject(new Error(`no "${expected}" within ${timeoutMs} ms`)), timeoutMs);
    });
    seen.catch(() => {}); // it may settle while goto() is still pending
    await Promise.race([tab.goto(url), seen]);
    await seen;
    clearTimeout(timer);
    ok = true;
    if (screenshot) await tab.screenshot({ path: screenshot });
  } catch (e) {
    console.error(`browser_check: ${e.message}`);
  } finally {
    if (context) await context.close().catch(() => {});
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  console.log(ok ? `browser_check: saw "${expected}"` : 'browser_check: FAILED');
  process.exit(ok ? 0 : 1);
}

main();
