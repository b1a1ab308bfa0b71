// Shared by the browser tests: serves the browser build with the project's
// static server and opens it in Debian's headless Chromium through
// playwright-core, with a fresh profile each time.
//
// Env: ONDARI_WEB_DIR     the build output (default build-web/ of the repository)
//      PLAYWRIGHT_CORE    path of the playwright-core package (default: looked up
//                         in tests/web/node_modules, then /var/cache/ondari-node)
//      ONDARI_CHROMIUM    the browser (default /usr/bin/chromium)
'use strict';

const assert = require('node:assert/strict');
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { startServer } = require('../../tools/web/static_server.js');

const ROOT = path.resolve(__dirname, '../..');
const WEB_DIR = path.resolve(process.env.ONDARI_WEB_DIR || path.join(ROOT, 'build-web'));
const LOG_FILE = 'novari_53_emotion_recognition_sessions.csv';
const GAME = { width: 1440, height: 900 };
const AXE_TAGS = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice'];

// The folder of an npm package that tests/web/package.json names: beside
// playwright-core, in tests/web/node_modules, or in the shared node cache.
function packageDir(name) {
  const candidates = [
    name === 'playwright-core' ? process.env.PLAYWRIGHT_CORE : null,
    process.env.PLAYWRIGHT_CORE ? path.join(path.dirname(process.env.PLAYWRIGHT_CORE), name) : null,
    path.join(__dirname, 'node_modules', name),
    path.join('/var/cache/ondari-node/node_modules', name),
  ].filter(Boolean);
  for (const c of candidates) {
    if (fs.existsSync(path.join(c, 'package.json'))) return c;
  }
  throw new Error(`${name} not found (tried ${candidates.join(', ')}); run tools/test.sh`);
}

function loadPlaywright() {
  return require(packageDir('playwright-core'));
}

const CHROMIUM_ARGS = [
  '--headless', '--no-sandbox', '--disable-gpu', '--disable-background-networking',
  '--disable-component-update', '--no-first-run', '--disable-sync',
];

let serverPromise = null;
// One server per test process, on a free port.
function server() {
  if (!serverPromise) {
    for (const f of ['index.html', 'page_config.js', 'page_bridge.js', 'page.css', 'ondari.js', 'ondari.wasm',
      'service_worker.js', 'offline_files.js']) {
      if (!fs.existsSync(path.join(WEB_DIR, f))) {
        throw new Error(`${f} is missing in ${WEB_DIR}: build with tools/web/build.sh first`);
      }
    }
    serverPromise = startServer(WEB_DIR, 0);
  }
  return serverPromise;
}

// The address the build is served at.
async function gameUrl() {
  return (await server()).url;
}

async function stopServer() {
  if (serverPromise) (await serverPromise).server.close();
  serverPromise = null;
}

// Runs in the page before its own scripts: requestAnimationFrame becomes a
// display that refreshes only when the test says so, on a clock of its own,
// so frame timing is tested at any refresh rate without the machine's clock.
// Canvas copies (putImageData, drawImage) are counted on the side.
function frameDriverScript() {
  const waiting = new Map();
  let nextId = 1;
  let now = 1000;
  let run = 0;
  window.requestAnimationFrame = (callback) => {
    waiting.set(nextId, callback);
    nextId += 1;
    return nextId - 1;
  };
  window.cancelAnimationFrame = (id) => { waiting.delete(id); };
  window.__canvasCopies = 0;
  const proto = CanvasRenderingContext2D.prototype;
  for (const name of ['putImageData', 'drawImage']) {
    const real = proto[name];
    proto[name] = function counted(...args) {
      window.__canvasCopies += 1;
      return real.apply(this, args);
    };
  }
  window.__frameDriver = {
    now: () => now,
    // Animation-frame callbacks waiting for the next refresh, and run so far.
    pending: () => waiting.size,
    callbacksRun: () => run,
    // One display refresh `1000 / hz` ms after the last: every waiting callback runs once.
    refresh(hz) {
      now += 1000 / hz;
      const due = [...waiting.values()];
      waiting.clear();
      for (const callback of due) {
        run += 1;
        callback(now);
      }
    },
    // Refreshes until `done()` holds (checked after each); the time then, or null after `limit` refreshes.
    refreshUntil(hz, done, limit) {
      for (let i = 0; i < limit; i += 1) {
        this.refresh(hz);
        if (done()) return now;
      }
      return null;
    },
  };
}

// Opens the game in a new browser with a fresh profile. Failing requests and
// page errors are collected in `problems`.
//   drivenFrames   the page's frames run only when the test refreshes them (frameDriverScript)
//   beforeGoto     async (page, context) => {}, run before the page is loaded
//   waitForReady   false: returns at the first payload, before the page marks the game ready
//   faceOnset      true: a new question's face moves to its expression, as the page's
//                  own setting has it; false (most tests: a still face is easier to
//                  compare and rests at once) asks the page not to with ?face_onset=off
async function openGame({
  viewport = GAME, hasTouch = false, isMobile = false, deviceScaleFactor = 1, drivenFrames = false, beforeGoto = null,
  waitForReady = true, faceOnset = false,
} = {}) {
  const url = `${(await server()).url}${faceOnset ? '' : '?face_onset=off'}`;
  const browser = await launchBrowser({ viewport, hasTouch, isMobile, deviceScaleFactor });
  const { page, context } = browser;
  if (drivenFrames) await page.addInitScript(frameDriverScript);
  if (beforeGoto) await beforeGoto(page, context);
  const game = await showGame(page, url, drivenFrames, waitForReady);
  return {
    game,
    page,
    context,
    // Another tab of the same browser profile with the game in it.
    async openTab() {
      return showGame(await context.newPage(), url, drivenFrames);
    },
    close: browser.close,
  };
}

// Debian's Chromium with the test flags (and `args`), a fresh profile and
// one page: an empty one, or with --app=URL the app's own window.
async function launchBrowser({
  viewport = GAME, hasTouch = false, isMobile = false, deviceScaleFactor = 1, args = [],
} = {}) {
  const { chromium } = loadPlaywright();
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'ondari-web-test-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.ONDARI_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: [...CHROMIUM_ARGS, ...args],
    viewport,
    hasTouch,
    isMobile,
    deviceScaleFactor,
  });
  const page = context.pages()[0] || (await context.newPage());
  return {
    page,
    context,
    async close() {
      await context.close().catch(() => {});
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Loads the game into page and waits for its first state payload and, unless
// told not to, for the page's mark that the game is ready.
async function showGame(page, url, drivenFrames = false, waitForReady = true) {
  const game = watchGame(page, drivenFrames);
  await page.goto(url);
  await game.waitForPayloadCount(1);
  if (waitForReady) await game.waitForReady();
  return game;
}

// The helpers over a page that the test loads itself; failing requests and
// page errors from now on are collected in `problems`.
function watchGame(page, drivenFrames = false) {
  const problems = [];
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('response', (r) => {
    if (r.status() >= 400) problems.push(`HTTP ${r.status()} for ${r.url()}`);
  });
  return new GamePage(page, problems, drivenFrames);
}

// Helpers over one open game page.
class GamePage {
  constructor(page, problems, drivenFrames = false) {
    this.page = page;
    this.problems = problems;
    this.driven = drivenFrames;
  }

  // With driven frames: refreshes the page at `hz` until `predicate(payload, arg)`
  // holds for the latest payload (run in the page) and returns that payload.
  // Between rounds the page's own tasks (downloads, storage) get real time.
  async refreshUntilPayload(predicate, arg, { hz = 60, timeout = 60000 } = {}) {
    const end = Date.now() + timeout;
    for (;;) {
      const text = await this.page.evaluate(({ source, a, rate }) => {
        const test = new Function('p', 'arg', `return (${source})(p, arg);`); // eslint-disable-line no-new-func
        const matches = () => {
          const last = window.__ondariTest && window.__ondariTest.lastPayload;
          return !!last && !!test(JSON.parse(last), a);
        };
        if (matches() || window.__frameDriver.refreshUntil(rate, matches, 120) !== null) {
          return window.__ondariTest.lastPayload;
        }
        return null;
      }, { source: predicate.toString(), a: arg, rate: hz });
      if (text !== null) return JSON.parse(text);
      if (Date.now() > end) throw new Error(`no payload matched ${predicate} within ${timeout} ms`);
      await new Promise((resolve) => { setTimeout(resolve, 20); });
    }
  }

  refresh(count, hz = 60) {
    return this.page.evaluate(([n, rate]) => {
      for (let i = 0; i < n; i += 1) window.__frameDriver.refresh(rate);
    }, [count, hz]);
  }


  probe() {
    return this.page.evaluate(() => {
      const p = window.__ondariTest;
      return { payloads: p.payloads, lastPayload: p.lastPayload, focusCalls: p.focusCalls };
    });
  }

  async payload() {
    return JSON.parse((await this.probe()).lastPayload);
  }

  async waitForPayloadCount(n, timeout = 60000) {
    if (this.driven) {
      await this.refreshUntilPayload((p, k) => window.__ondariTest.payloads >= k, n, { timeout });
      return;
    }
    await this.page.waitForFunction((k) => window.__ondariTest && window.__ondariTest.payloads >= k, n,
      { timeout, polling: 'raf' });
  }

  // Waits until the page has marked the game ready (the offline copy may then be made).
  async waitForReady(timeout = 30000) {
    await this.page.waitForFunction(() => window.Module && window.Module.ondariReady === true, null,
      { timeout, polling: 50 });
  }

  // Waits until the latest payload satisfies `predicate` (run in the page on the
  // parsed payload; `arg` is passed along) and returns that payload.
  async waitForPayload(predicate, arg, timeout = 30000) {
    const handle = await this.page.waitForFunction(
      ({ source, a }) => {
        const text = window.__ondariTest && window.__ondariTest.lastPayload;
        if (!text) return false;
        const p = JSON.parse(text);
        // eslint-disable-next-line no-new-func
        return new Function('p', 'arg', `return (${source})(p, arg);`)(p, a) ? text : false;
      },
      { source: predicate.toString(), a: arg },
      { timeout, polling: 'raf' },
    );
    return JSON.parse(await handle.jsonValue());
  }

  // Queues any value through the bridge, as the page's own buttons do.
  queue(value) {
    return this.page.evaluate((v) => window.__veltGameUi.queueAction(v), value);
  }

  // Waits until the game has taken every waiting action and then one more
  // frame has run, so that the action's frame has finished.
  async settle() {
    await this.page.waitForFunction(() => window.__ondariTest.pendingActions() === 0, null, { polling: 'raf' });
    await this.frames(2);
  }

  frames(n) {
    return this.page.evaluate((k) => new Promise((resolve) => {
      const step = (left) => (left <= 0 ? resolve() : requestAnimationFrame(() => step(left - 1)));
      step(k);
    }), n);
  }

  metrics() {
    return this.page.evaluate(() => ({ ...window.__veltCanvasMetrics }));
  }

  // The client point of a game pixel, through the page's canvas metrics.
  async clientPoint(x, y) {
    const m = await this.metrics();
    return { x: m.left + (x * m.width) / GAME.width, y: m.top + (y * m.height) / GAME.height };
  }

  // A player looks at a new screen before pressing. The game takes a press
  // within half a second of a press or a page action that changed the screen
  // for the second half of a double click, and ignores it.
  look() {
    return this.page.waitForTimeout(600);
  }

  async clickGame(x, y) {
    const p = await this.clientPoint(x, y);
    await this.look();
    await this.page.mouse.click(p.x, p.y);
  }

  async tapGame(x, y) {
    const p = await this.clientPoint(x, y);
    await this.look();
    await this.page.touchscreen.tap(p.x, p.y);
  }

  // The session log's CSV text as the page builds it from the browser's
  // storage ('' when there is none).
  readLog() {
    return this.page.evaluate((file) => window.__ondariLogStore.csvText(file), LOG_FILE);
  }

  // The CSV file that the menu's download control gives.
  async downloadLog() {
    const [download] = await Promise.all([this.page.waitForEvent('download'), this.page.click('#download-log')]);
    return fs.readFileSync(await download.path(), 'utf8');
  }

  async logRows() {
    const text = await this.readLog();
    return text.split('\r\n').filter((line) => line !== '').slice(1).map((line) => line.split(','));
  }

  // Starts from the menu with the page's start button.
  async start() {
    await this.page.click('#start');
    return this.waitForPayload((p) => p.hudVisible && p.leftLines[1] === '문항 1 / 5' && p.toastText === '');
  }

  // Runs axe-core on the page as it is now with the WCAG 2.0, 2.1 and 2.2 A
  // and AA rules and the best practices; returns the violations, short.
  async accessibilityViolations() {
    const loaded = await this.page.evaluate(() => typeof window.axe === 'object');
    if (!loaded) await this.page.addScriptTag({ path: path.join(packageDir('axe-core'), 'axe.min.js') });
    return this.page.evaluate(async (tags) => {
      const result = await window.axe.run(document, { runOnly: { type: 'tag', values: tags } });
      return result.violations.map((v) => ({
        id: v.id,
        help: v.help,
        nodes: v.nodes.map((n) => `${n.target.join(' ')}: ${n.failureSummary}`),
      }));
    }, AXE_TAGS);
  }

  // The game's canvas pixel at (x, y) as [r, g, b].
  canvasPixel(x, y) {
    return this.page.evaluate(([px, py]) => {
      const copy = document.createElement('canvas');
      copy.width = 1;
      copy.height = 1;
      copy.getContext('2d').drawImage(document.getElementById('canvas'), px, py, 1, 1, 0, 0, 1, 1);
      return [...copy.getContext('2d').getImageData(0, 0, 1, 1).data.slice(0, 3)];
    }, [x, y]);
  }

  // Answers the open question with Space and waits for its feedback payload.
  async answerWithKeyboard() {
    const before = await this.payload();
    await this.page.focus('#canvas');
    await this.page.keyboard.press('Space');
    return this.waitForPayload((p, b) => p.toastText !== '' && p.leftLines.join() === b, before.leftLines.join());
  }

  // After a feedback: waits for the next question or a dialog.
  waitAfterFeedback() {
    return this.waitForPayload((p) => p.toastText === '' && (p.modalVisible || p.hudVisible));
  }
}

// The real ondari-centre (binary) started with args on 127.0.0.1; the
// process and, once it listens, its address.
function startCentre(binary, args) {
  const centre = spawn(binary, args, { stdio: ['ignore', 'pipe', 'ignore'] });
  const url = new Promise((resolve, reject) => {
    let out = '';
    centre.stdout.on('data', (chunk) => {
      out += chunk;
      const found = out.match(/listening on (http:\/\/[^ \n]+)/);
      if (found) resolve(found[1]);
    });
    centre.on('exit', () => reject(new Error('the centre ended: ' + out)));
  });
  return { centre, url };
}

// The figures a report carries as JSON beside its HTML.
function summaryOf(html) {
  const m = /<script type="application\/json" id="ondari-summary">(.*?)<\/script>/s.exec(html);
  assert.ok(m, 'the report carries its figures');
  return JSON.parse(m[1]);
}

module.exports = {
  openGame, launchBrowser, watchGame, gameUrl, stopServer, startCentre, summaryOf, GAME, LOG_FILE, WEB_DIR, ROOT,
};
