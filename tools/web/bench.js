// Figures of the browser build, all from one run, each against its target:
//   - the size of the files that the game needs (the offline copy's list);
//   - start-up: navigation to the first state payload and to the first paint
//     of the page's menu, median of fresh page loads (a fresh profile each,
//     so nothing comes from a cache; timed once the browser has finished
//     starting itself), unthrottled and with Chromium's CPU
//     throttled 4x as on a low-end tablet, with where the time goes, and
//     beside it the first paint of a page holding only the title (the floor
//     that this machine and its load set for any page) and of the game's
//     page without its scripts (what the menu's markup and stylesheet cost);
//     and a second visit from the offline copy with the server stopped, to
//     the first payload and to a playable game (the game marked ready);
//   - CPU of all the browser's processes over 10 s at rest: a blank page of
//     the same size, the game's menu and an unanswered question;
//   - the answer message's length with the display refreshing at 60 and at
//     144 Hz (requestAnimationFrame driven by this script);
//   - on request only (part "compare", ONDARI_BENCH_OTHER=<another build
//     directory>): the first payload and the menu's first paint at 4x of
//     this build and the other, fresh loads in turn, so that the machine's
//     drift from minute to minute falls on both alike.
//
// Usage: node tools/web/bench.js [BUILD_DIR] [RUNS] [PART...]
//        (default build-web/, 5 runs, the parts startup, rest and message)
// Env:   PLAYWRIGHT_CORE, ONDARI_CHROMIUM as for the browser tests;
//        ONDARI_BENCH_LAUNCHING=1 times each load at once, while the browser
//        is still starting itself (the figures of earlier runs).
'use strict';

const fs = require('fs');
const path = require('path');

const ROOT = path.resolve(__dirname, '../..');
const dir = path.resolve(process.argv[2] || path.join(ROOT, 'build-web'));
const runs = Number(process.argv[3] || 5);
const PARTS = ['startup', 'rest', 'message'];
const ALL_PARTS = [...PARTS, 'compare'];
const parts = process.argv.length > 4 ? process.argv.slice(4) : PARTS;
for (const part of parts) {
  if (!ALL_PARTS.includes(part)) throw new Error(`unknown part "${part}" (parts: ${ALL_PARTS.join(', ')})`);
}
process.env.ONDARI_WEB_DIR = dir;
const { openGame, launchBrowser, gameUrl, stopServer } = require(path.join(ROOT, 'tests/web/harness.js'));
const { startServer } = require(path.join(ROOT, 'tools/web/static_server.js'));
const { readOfflineFiles } = require(path.join(ROOT, 'tools/web/offline_files.js'));

const TARGETS = {
  moduleBytes: 1.5e6, // ondari.wasm
  startupMs: 1200,    // navigation to the first payload, CPU throttled 4x
  menuPaintMs: 200,   // the menu's first paint after that of the title alone, CPU throttled 4x
  restPoints: 2,      // percentage points of one core above the blank page
  messageMs: [900, 1100],
};
const REST_SECONDS = 10;
const results = [];

function verdict(name, ok, figure) {
  results.push({ name, ok });
  console.log(`  ${ok ? 'met    ' : 'MISSED '} ${name}: ${figure}`);
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const ms = (x) => (x === null || x === undefined ? '-' : `${Math.round(x)} ms`);

// ---- sizes -----------------------------------------------------------------

// Every file the game needs, largest first; returns the module's size.
function sizes() {
  const { version, files } = readOfflineFiles(dir);
  console.log(`## Build ${dir}: the files the game needs (version ${version})`);
  const listed = files.map((f) => ({ name: f.name, size: fs.statSync(path.join(dir, f.name)).size }));
  listed.sort((a, b) => b.size - a.size);
  const width = Math.max(...listed.map((f) => f.name.length));
  const kib = (bytes) => `${(bytes / 1024).toFixed(1).padStart(8)} KiB`;
  for (const f of listed) console.log(`  ${f.name.padEnd(width)} ${kib(f.size)}  (${f.size} bytes)`);
  console.log(`  ${'total'.padEnd(width)} ${kib(listed.reduce((sum, f) => sum + f.size, 0))}`);
  return listed.find((f) => f.name === 'ondari.wasm').size;
}

// ---- start-up --------------------------------------------------------------

// Runs in the page before its scripts: notes when the menu is first painted
// and when the runtime and the program start, without touching the page.
function startupProbe() {
  const marks = { menuPaint: null, runtimeReady: null, mainStarted: null, gameReady: null };
  window.__startupMarks = marks;
  window.addEventListener('ondari-ready', () => { marks.gameReady = performance.now(); });
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) {
      if (entry.identifier === 'menu' && marks.menuPaint === null) marks.menuPaint = entry.renderTime || entry.loadTime;
    }
  }).observe({ type: 'element', buffered: true });
  window.Module = window.Module || {};
  window.Module.onRuntimeInitialized = () => { marks.runtimeReady = performance.now(); };
  const log = console.log.bind(console);
  console.log = (...args) => {
    if (marks.mainStarted === null) marks.mainStarted = performance.now(); // the program's banner
    log(...args);
  };
}

// Yardsticks for the menu's first paint, served the same way: a page holding
// nothing but the menu's title (no page paints sooner on this machine), and
// the game's own page without its scripts (what the menu's markup and
// stylesheet cost before any script or the game runs).
const TITLE_ONLY_PAGE = '<!doctype html><html lang="ko"><head><meta charset="utf-8"><title>Ondari</title></head>'
  + '<body><h1 elementtiming="menu">Ondari</h1></body></html>\n';

function pageWithoutScripts() {
  const page = fs.readFileSync(path.join(dir, 'index.html'), 'utf8')
    .replace(/<script\b[^>]*>[\s\S]*?<\/script>\s*/g, '').replace(/<link rel="modulepreload"[^>]*>\s*/g, '');
  const files = { 'index.html': page };
  const manifest = JSON.parse(fs.readFileSync(path.join(dir, 'manifest.webmanifest'), 'utf8'));
  for (const name of ['page.css', 'ondari_32.png', 'manifest.webmanifest', ...manifest.icons.map((i) => i.src)]) {
    files[name] = fs.readFileSync(path.join(dir, name));
  }
  return files;
}

async function yardstickUrl(files) {
  const folder = fs.mkdtempSync(path.join(require('os').tmpdir(), 'ondari-bench-'));
  for (const [name, content] of Object.entries(files)) fs.writeFileSync(path.join(folder, name), content);
  const { server, url } = await startServer(folder, 0);
  return { url, close: () => { server.close(); fs.rmSync(folder, { recursive: true, force: true }); } };
}

// A browser just launched goes on starting itself for a few seconds (its
// hidden address-bar popup alone is a page of its own, some 2 s of CPU on
// this machine). Loads are timed once that is over, as on a tablet whose
// browser is already open; the profile is still fresh, nothing is cached.
async function untilBrowserSettles() {
  if (process.env.ONDARI_BENCH_LAUNCHING === '1') return;
  const QUIET_TICKS = 2; // 20 ms of CPU in a quarter of a second
  const deadline = Date.now() + 15000;
  let before = totalTicks(browserTicks());
  while (Date.now() < deadline) {
    await new Promise((resolve) => { setTimeout(resolve, 250); });
    const now = totalTicks(browserTicks());
    if (now - before <= QUIET_TICKS) return;
    before = now;
  }
}

// One timed load in a fresh profile. It waits through the DevTools protocol
// alone: Playwright's own page scripts would run on the page's main thread
// during the start-up.
//   url             a yardstick page, or null for the game;
//   waitForPayload  wait for the game's first payload, not the paint alone
//                   (the game, or another build of it);
//   offline         visit the game once until its offline copy is made, stop
//                   the server, then time the second visit up to a playable
//                   game: the first payload and the ready mark both in.
async function oneLoad(rate, { url = null, waitForPayload = url === null, offline = false } = {}) {
  const browser = await launchBrowser();
  let own = null;
  try {
    const { page } = browser;
    if (offline) {
      own = await startServer(dir, 0);
      url = own.url;
      await page.goto(url);
      await page.waitForFunction(() => window.Module && window.Module.ondariReady === true, null,
        { timeout: 60000 });
      await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
      own.server.closeAllConnections();
      own.server.close();
    }
    await untilBrowserSettles();
    await page.addInitScript(startupProbe);
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate });
    await page.goto(url || (await gameUrl()), { waitUntil: 'commit' });
    const { result, exceptionDetails } = await cdp.send('Runtime.evaluate', {
      awaitPromise: true,
      returnByValue: true,
      expression: `new Promise((resolve) => {
        const end = (name) => {
          const e = performance.getEntriesByType('resource').find((r) => r.name.endsWith('/' + name));
          return e ? e.responseEnd : null;
        };
        const check = () => {
          const probe = window.__ondariTest;
          const marks = window.__startupMarks;
          if (!marks || marks.menuPaint === null || (${waitForPayload} && (!probe || !probe.payloads))
              || (${offline} && marks.gameReady === null)) {
            setTimeout(check, 100);
            return;
          }
          resolve({
            firstPayload: probe ? probe.firstPayloadMs : null,
            menuPaint: marks.menuPaint,
            script: end('ondari.js'),
            wasm: end('ondari.wasm'),
            runtimeReady: marks.runtimeReady,
            mainStarted: marks.mainStarted,
            playable: ${offline} ? Math.max(probe.firstPayloadMs, marks.gameReady) : null,
          });
        };
        check();
      })`,
    });
    if (exceptionDetails) throw new Error(exceptionDetails.text);
    return result.value;
  } finally {
    await browser.close();
    if (own) own.server.close();
  }
}

function medianOf(loads) {
  const m = {};
  for (const key of Object.keys(loads[0])) {
    const values = loads.map((l) => l[key]).filter((v) => v !== null && v !== undefined);
    m[key] = values.length ? median(values) : null;
  }
  return m;
}

async function startup() {
  const when = process.env.ONDARI_BENCH_LAUNCHING === '1' ? 'while the browser starts' : 'the browser started';
  console.log(`\n## Start-up on localhost, median of ${runs} fresh loads, ${when} (ms after navigation)`);
  console.log('  CPU   first payload  menu painted | ondari.js  .wasm  runtime  main()');
  const medians = {};
  for (const rate of [1, 4]) {
    const loads = [];
    for (let i = 0; i < runs; i += 1) loads.push(await oneLoad(rate));
    const m = medianOf(loads);
    medians[rate] = m;
    console.log(`  ${`${rate}x`.padEnd(5)} ${ms(m.firstPayload).padStart(13)}  ${ms(m.menuPaint).padStart(12)} | `
      + `${ms(m.script).padStart(9)} ${ms(m.wasm).padStart(7)} `
      + `${ms(m.runtimeReady).padStart(8)} ${ms(m.mainStarted).padStart(7)}`);
    console.log(`        first payloads: ${loads.map((l) => Math.round(l.firstPayload)).join(', ')} ms`);
  }
  const yardsticks = [['titleOnlyPaint', { 'index.html': TITLE_ONLY_PAGE }], ['noScriptsPaint', pageWithoutScripts()]];
  for (const [key, files] of yardsticks) {
    const page = await yardstickUrl(files);
    try {
      for (const rate of [1, 4]) {
        const paints = [];
        for (let i = 0; i < runs; i += 1) paints.push((await oneLoad(rate, { url: page.url })).menuPaint);
        medians[rate][key] = median(paints);
      }
    } finally {
      page.close();
    }
  }
  console.log(`  a page of the title alone is painted at ${ms(medians[1].titleOnlyPaint)} (1x), `
    + `${ms(medians[4].titleOnlyPaint)} (4x);`);
  console.log(`  the menu of the game's page without its scripts at ${ms(medians[1].noScriptsPaint)} (1x), `
    + `${ms(medians[4].noScriptsPaint)} (4x)`);

  console.log(`\n## A second visit from the offline copy, the server stopped, median of ${runs} (ms after navigation)`);
  console.log('  CPU   first payload  menu painted  playable (ready)');
  for (const rate of [1, 4]) {
    const loads = [];
    for (let i = 0; i < runs; i += 1) loads.push(await oneLoad(rate, { offline: true }));
    const m = medianOf(loads);
    medians[rate].offline = m;
    console.log(`  ${`${rate}x`.padEnd(5)} ${ms(m.firstPayload).padStart(13)}  ${ms(m.menuPaint).padStart(12)}  `
      + `${ms(m.playable).padStart(19)}`);
    console.log(`        playable: ${loads.map((l) => Math.round(l.playable)).join(', ')} ms`);
  }
  return medians;
}

// ---- two builds compared --------------------------------------------------

async function compare() {
  const otherDir = process.env.ONDARI_BENCH_OTHER;
  if (!otherDir) throw new Error('the compare part needs ONDARI_BENCH_OTHER=<another build directory>');
  console.log(`\n## First payload and menu paint at 4x, ${runs} pairs of fresh loads in turn`);
  const other = await startServer(path.resolve(otherDir), 0);
  try {
    const ours = [];
    const theirs = [];
    for (let i = 0; i < runs; i += 1) {
      ours.push(await oneLoad(4));
      theirs.push(await oneLoad(4, { url: other.url, waitForPayload: true }));
    }
    const list = (xs) => xs.map((x) => Math.round(x)).join(', ');
    for (const [name, key] of [['first payload', 'firstPayload'], ['menu painted', 'menuPaint']]) {
      const a = ours.map((l) => l[key]);
      const b = theirs.map((l) => l[key]);
      console.log(`  ${name}`);
      console.log(`    this build  ${ms(median(a)).padStart(8)}  (${list(a)})`);
      console.log(`    the other   ${ms(median(b)).padStart(8)}  (${list(b)})  ${otherDir}`);
      console.log(`    this build earlier in ${a.filter((x, i) => x < b[i]).length} of ${runs} pairs`);
    }
  } finally {
    other.server.close();
  }
}

// ---- CPU at rest -----------------------------------------------------------

// utime + stime in clock ticks of every process below ours (the browser's).
function browserTicks() {
  const parent = new Map();
  const ticks = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    let stat;
    try {
      stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
    } catch (e) {
      continue; // gone meanwhile
    }
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    parent.set(Number(name), Number(fields[1]));
    ticks.set(Number(name), Number(fields[11]) + Number(fields[12]));
  }
  const below = (pid) => {
    for (let p = parent.get(pid); p !== undefined && p > 1; p = parent.get(p)) {
      if (p === process.pid) return true;
    }
    return false;
  };
  const out = new Map();
  for (const [pid, t] of ticks) if (below(pid)) out.set(pid, t);
  return out;
}

function totalTicks(ticks) {
  let sum = 0;
  for (const t of ticks.values()) sum += t;
  return sum;
}

// Percentage of one core that the browser's processes used over `seconds`.
async function cpuOver(seconds) {
  const before = browserTicks();
  await new Promise((resolve) => { setTimeout(resolve, seconds * 1000); });
  const afterwards = browserTicks();
  let used = 0;
  for (const [pid, t] of afterwards) used += t - (before.get(pid) || 0);
  const ticksPerSecond = 100; // USER_HZ on Linux
  return (100 * used) / (ticksPerSecond * seconds);
}

async function restCpu() {
  console.log(`\n## CPU of all the browser's processes at rest, ${REST_SECONDS} s each (% of one core)`);
  const blank = await launchBrowser();
  let blankCpu;
  try {
    await blank.page.goto('about:blank');
    await blank.page.waitForTimeout(2000);
    blankCpu = await cpuOver(REST_SECONDS);
  } finally {
    await blank.close();
  }
  const open = await openGame();
  let menuCpu;
  let questionCpu;
  try {
    await open.page.waitForTimeout(2000);
    menuCpu = await cpuOver(REST_SECONDS);
    await open.game.start();
    await open.page.waitForTimeout(2000);
    questionCpu = await cpuOver(REST_SECONDS);
  } finally {
    await open.close();
  }
  console.log(`  blank page:          ${blankCpu.toFixed(1)} %`);
  console.log(`  menu:                ${menuCpu.toFixed(1)} %`);
  console.log(`  unanswered question: ${questionCpu.toFixed(1)} %`);
  return { blankCpu, menuCpu, questionCpu };
}

// ---- the answer message's length -------------------------------------------

async function messageLength(hz) {
  const open = await openGame({ drivenFrames: true });
  try {
    const { game, page } = open;
    await page.click('#start');
    await game.refreshUntilPayload((p) => p.hudVisible && p.toastText === '', null, { hz });
    await page.focus('#canvas');
    await page.keyboard.press('Space');
    return await page.evaluate((rate) => {
      const driver = window.__frameDriver;
      const toast = () => JSON.parse(window.__ondariTest.lastPayload).toastText;
      const from = driver.refreshUntil(rate, () => toast() !== '', 60);
      const to = driver.refreshUntil(rate, () => toast() === '', 10 * rate);
      return from === null || to === null ? null : to - from;
    }, hz);
  } finally {
    await open.close();
  }
}

async function messages() {
  console.log('\n## The answer message on the driven display clock');
  const out = {};
  for (const hz of [60, 144]) {
    out[hz] = await messageLength(hz);
    console.log(`  ${String(hz).padStart(3)} Hz: ${out[hz] === null ? 'never shown' : `${(out[hz] / 1000).toFixed(3)} s`}`);
  }
  return out;
}

// ---- all of it -------------------------------------------------------------

async function main() {
  const load = fs.readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ');
  console.log(`machine: ${require('os').cpus().length} cores, load average ${load} at the start`);
  const moduleBytes = sizes();
  const start = parts.includes('startup') ? await startup() : null;
  const rest = parts.includes('rest') ? await restCpu() : null;
  const message = parts.includes('message') ? await messages() : null;
  if (parts.includes('compare')) await compare();

  console.log('\n## Targets');
  verdict('compiled module', moduleBytes <= TARGETS.moduleBytes,
    `${(moduleBytes / 1e6).toFixed(3)} MB (target <= ${TARGETS.moduleBytes / 1e6} MB)`);
  if (start) {
    verdict('start-up at 4x CPU throttling, navigation to first payload', start[4].firstPayload <= TARGETS.startupMs,
      `${ms(start[4].firstPayload)} (target <= ${TARGETS.startupMs} ms)`);
    const menuAfterTitle = start[4].menuPaint === null ? null : start[4].menuPaint - start[4].titleOnlyPaint;
    verdict('first paint of the menu at 4x, after that of the title alone',
      menuAfterTitle !== null && menuAfterTitle <= TARGETS.menuPaintMs,
      `${ms(start[4].menuPaint)} - ${ms(start[4].titleOnlyPaint)} = ${ms(menuAfterTitle)} `
      + `(target <= ${TARGETS.menuPaintMs} ms)`);
  }
  if (rest) {
    for (const [name, cpu] of [['menu', rest.menuCpu], ['unanswered question', rest.questionCpu]]) {
      const above = cpu - rest.blankCpu;
      verdict(`at rest, ${name}`, above <= TARGETS.restPoints,
        `${cpu.toFixed(1)} % vs blank ${rest.blankCpu.toFixed(1)} %: ${above.toFixed(1)} points (target <= ${TARGETS.restPoints})`);
    }
  }
  if (message) {
    for (const hz of [60, 144]) {
      const m = message[hz];
      verdict(`answer message at ${hz} Hz`, m !== null && m >= TARGETS.messageMs[0] && m <= TARGETS.messageMs[1],
        `${m === null ? '-' : `${(m / 1000).toFixed(3)} s`} (target 1.0 s +- 0.1 s)`);
    }
  }
  const endLoad = fs.readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ');
  console.log(`load average ${endLoad} at the end`);
  await stopServer();
  const missed = results.filter((r) => !r.ok).length;
  if (results.length > 0) console.log(missed === 0 ? 'all targets met' : `${missed} target(s) missed`);
  process.exitCode = missed === 0 ? 0 : 1;
}

main().catch((e) => {
  console.error(`bench: ${e.stack || e.message}`);
  process.exit(1);
});
