// The page as modules: what it leaves on window is only what the game reads
// there, and every module it imports is fetched at once and kept offline.
'use strict';

const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const { after, test } = require('node:test');
const { gameUrl, launchBrowser, stopServer, ROOT, WEB_DIR } = require('./harness.js');
const { readOfflineFiles } = require('../../tools/web/offline_files.js');

after(() => stopServer());

// The bridge, the canvas metrics, the stores, the voice and the game's
// module, which the game's code reads from window, and the tests' probe.
const PAGE_GLOBALS = ['Module', '__ondariLogStore', '__ondariResidentStore', '__ondariSpeech', '__ondariTest',
  '__veltCanvasMetrics', '__veltGameUi'];

// The modules that the page's entry reaches through its imports, by file name.
function importedModules(entry) {
  const found = new Set();
  const visit = (name) => {
    if (found.has(name)) return;
    found.add(name);
    const source = fs.readFileSync(path.join(WEB_DIR, name), 'utf8');
    for (const m of source.matchAll(/^import\s+(?:[^'";]*\s+from\s+)?'\.\/([^']+)';/gm)) visit(m[1]);
  };
  visit(entry);
  return found;
}

test('every module of the page is imported, preloaded and kept for playing offline', () => {
  const html = fs.readFileSync(path.join(WEB_DIR, 'index.html'), 'utf8');
  const entries = [...html.matchAll(/<script type="module" src="([^"]+)"><\/script>/g)].map((m) => m[1]);
  assert.deepEqual(entries, ['page.js']);
  const modules = importedModules('page.js');
  const preloaded = [...html.matchAll(/<link rel="modulepreload" href="([^"]+)">/g)].map((m) => m[1]);
  assert.deepEqual([...preloaded].sort(), [...modules].filter((m) => m !== 'page.js').sort());

  // No script of the page's sources is left out (the worker is the browser's own).
  const sources = fs.readdirSync(path.join(ROOT, 'web')).filter((f) => f.endsWith('.js') && f !== 'service_worker.js');
  assert.deepEqual(sources.sort(), [...modules].sort());
  const kept = readOfflineFiles(WEB_DIR).files.map((f) => f.name);
  for (const name of modules) assert.ok(kept.includes(name), `${name} is kept offline`);
});

test('the page leaves on window only what the game and the tests read there', async () => {
  const url = await gameUrl();
  const browser = await launchBrowser();
  try {
    const { page } = browser;
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    // The page's own modules alone: the game's script does nothing.
    await page.route('**/ondari.js', (route) => route.fulfill({ contentType: 'text/javascript', body: '' }));
    await page.goto(url);
    await page.waitForFunction(() => typeof window.__ondariSpeech === 'object');
    const added = await page.evaluate(() => {
      const frame = document.createElement('iframe');
      document.body.appendChild(frame);
      const own = new Set(Object.getOwnPropertyNames(frame.contentWindow));
      frame.remove();
      return Object.getOwnPropertyNames(window).filter((name) => !own.has(name)).sort();
    });
    assert.deepEqual(added, PAGE_GLOBALS);
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
  }
});

test('the page reads CSV as the game writes it', async () => {
  const url = await gameUrl();
  const browser = await launchBrowser();
  try {
    const { page } = browser;
    await page.route('**/ondari.js', (route) => route.fulfill({ contentType: 'text/javascript', body: '' }));
    await page.goto(url);
    const read = await page.evaluate(async () => {
      const csv = await import('./csv.js');
      const values = ['plain', 'a,b', 'say "hi"', '=1+1', '-2', "'@x", 'two\r\nlines', ''];
      const line = values.map(csv.csvField).join(',');
      return {
        rows: csv.csvRows('h1,h2\r\na,b\r\n\r\n"two\r\nlines",x\r\nlast'),
        fields: ['a,"b,c","say ""hi""",', '"\'=SUM(A1)",\'x', '"\'-2"', '"open', '"a"b', ''].map(csv.csvFields),
        roundTrip: { rows: csv.csvRows(`${line}\r\n`), fields: csv.csvFields(line), values },
      };
    });
    assert.deepEqual(read.rows, ['h1,h2', 'a,b', '"two\r\nlines",x', 'last']);
    assert.deepEqual(read.fields, [
      ['a', 'b,c', 'say "hi"', ''],
      ['=SUM(A1)', "'x"],      // the guarding quote goes, only inside quotes
      ["'-2"],                 // a plain negative number is never guarded
      null,                    // quotes that do not close
      null,
      [''],
    ]);
    assert.equal(read.roundTrip.rows.length, 1);
    assert.deepEqual(read.roundTrip.fields, read.roundTrip.values);
  } finally {
    await browser.close();
  }
});
