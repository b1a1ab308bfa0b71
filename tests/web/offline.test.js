// The game as an installed app: Chromium finds it installable, after one
// visit it opens and plays with the server gone, and a new build served over
// an old one is taken at the next start, never in the middle of a session.
// Screenshots of the app offline on a tablet and on a phone held sideways go
// to ONDARI_SCREENSHOT_DIR (default build-web/screenshots).
'use strict';

const assert = require('node:assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { after, describe, test } = require('node:test');
const { launchBrowser, openGame, stopServer, watchGame, WEB_DIR } = require('./harness.js');
const { startServer } = require('../../tools/web/static_server.js');
const { readOfflineFiles, writeOfflineFiles } = require('../../tools/web/offline_files.js');

after(() => stopServer());

const SHOTS = path.resolve(process.env.ONDARI_SCREENSHOT_DIR || path.join(WEB_DIR, 'screenshots'));

// The centre of the question's board, where the face is drawn on white.
const FACE_CENTRE = [720, 270];
const WHITE = [255, 255, 255];

// Serves dir on port (0: any free one) until closed; closing also drops the
// browser's open connections, so nothing more reaches the files.
async function serve(dir, port = 0) {
  const served = await startServer(dir, port);
  let closed = false;
  return {
    ...served,
    close() {
      if (closed) return Promise.resolve();
      closed = true;
      served.server.closeAllConnections();
      return new Promise((resolve) => { served.server.close(() => resolve()); });
    },
  };
}

// Waits until the page's service worker registration holds a worker in
// `slot` ('active' or 'waiting') in `state`; fails after 30 s.
async function workerIn(page, slot, state) {
  const found = await page.evaluate(([which, wanted]) => new Promise((resolve) => {
    const until = performance.now() + 30000;
    const check = async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      const worker = registration && registration[which];
      if (worker && worker.state === wanted) resolve(true);
      else if (performance.now() > until) resolve(false);
      else setTimeout(check, 100);
    };
    check();
  }), [slot, state]);
  assert.ok(found, `no ${state} worker ${slot === 'waiting' ? 'waiting' : 'active'} within 30 s`);
}

// The offline copy is made: the worker is active, every file cached.
const offlineCopyReady = (page) => workerIn(page, 'active', 'activated');

const cacheNames = (page) => page.evaluate(() => caches.keys());

// Answers n questions by keyboard, each time waiting for what follows.
async function answer(game, n) {
  for (let i = 0; i < n; i += 1) {
    await game.answerWithKeyboard();
    await game.waitAfterFeedback();
  }
}

// A visit that lasts until the offline copy is made.
async function firstVisit(page, url) {
  const game = watchGame(page);
  await page.goto(url);
  await game.waitForPayloadCount(1);
  await game.waitForReady();
  await offlineCopyReady(page);
  return game;
}

// After a load: the menu, then a question with its face and its answers.
async function playsAQuestion(game) {
  await game.waitForPayloadCount(1);
  assert.equal(await game.page.isVisible('#menu'), true, 'the menu');
  await game.waitForReady();
  const question = await game.start();
  assert.equal(question.contentBlocks.length, 3, 'three answers');
  assert.ok(question.contentBlocks.every((b) => b.text !== ''), 'each answer has its text');
  assert.notDeepEqual(await game.canvasPixel(...FACE_CENTRE), WHITE, 'the face is on the board');
  return question;
}

describe('installable', () => {
  test('Chromium reports no installability error; the manifest names the game and its icons', async () => {
    const open = await openGame();
    try {
      const { page } = open;
      await offlineCopyReady(page);
      const cdp = await page.context().newCDPSession(page);
      const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
      assert.deepEqual(installabilityErrors, []);
      const manifest = JSON.parse(fs.readFileSync(path.join(WEB_DIR, 'manifest.webmanifest'), 'utf8'));
      assert.equal(manifest.name, '온다리');
      assert.equal(manifest.orientation, 'landscape');
      // Each icon is a PNG of the size it claims; one is for launchers' own shapes.
      for (const icon of manifest.icons) {
        const png = fs.readFileSync(path.join(WEB_DIR, icon.src));
        assert.equal(png.toString('latin1', 1, 4), 'PNG', icon.src);
        assert.equal(`${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`, icon.sizes, icon.src);
      }
      assert.ok(manifest.icons.some((icon) => icon.purpose === 'maskable'));
      assert.deepEqual(open.game.problems, []);
    } finally {
      await open.close();
    }
  });
});

// A device's whole screen by touch, with the game in an app window of its
// own (Chromium's --app: no browser around it, display mode standalone).
// Playwright's isMobile would open a page of its own beside that window.
const DEVICES = [
  ['tablet-1280x800', { viewport: { width: 1280, height: 800 }, hasTouch: true, deviceScaleFactor: 2 }],
  ['phone-844x390', { viewport: { width: 844, height: 390 }, hasTouch: true, deviceScaleFactor: 3 }],
];

describe('offline', () => {
  test('after one visit, with the server stopped, a reload opens the menu and plays a question', async () => {
    const served = await serve(WEB_DIR);
    const browser = await launchBrowser();
    try {
      const { page } = browser;
      await firstVisit(page, served.url);
      const kept = readOfflineFiles(WEB_DIR).files.map((f) => f.name);
      for (const name of ['index.html', 'page_bridge.js', 'ondari.js', 'ondari.wasm', 'research.html']) {
        assert.ok(kept.includes(name), `${name} is kept`);
      }
      await served.close();
      const game = watchGame(page);
      await page.reload();
      await playsAQuestion(game);
      // The research note that the guide links to opens offline as well.
      await page.goto(`${served.url}research.html`);
      assert.equal(await page.textContent('h1'), 'Ondari: the research behind the training');
      assert.deepEqual(game.problems, []);
    } finally {
      await browser.close();
      await served.close();
    }
  });

  for (const [name, options] of DEVICES) {
    test(`the app offline on a ${name.split('-')[0]} by touch: menu and question (screenshots)`, async () => {
      fs.mkdirSync(SHOTS, { recursive: true });
      const served = await serve(WEB_DIR);
      const browser = await launchBrowser({ ...options, args: [`--app=${served.url}`] });
      try {
        const { page } = browser;
        await firstVisit(page, served.url);
        assert.equal(await page.evaluate(() => matchMedia('(display-mode: standalone)').matches), true);
        await served.close();
        const game = watchGame(page);
        await page.reload();
        await game.waitForPayloadCount(1);
        await game.waitForReady();
        await page.screenshot({ path: path.join(SHOTS, `app-${name}-menu.png`) });
        const box = await page.locator('#start').boundingBox();
        await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
        await game.waitForPayload((p) => p.hudVisible && p.toastText === '');
        assert.notDeepEqual(await game.canvasPixel(...FACE_CENTRE), WHITE, 'the face is on the board');
        await page.screenshot({ path: path.join(SHOTS, `app-${name}-question.png`) });
        assert.deepEqual(game.problems, []);
      } finally {
        await browser.close();
        await served.close();
      }
    });
  }
});

describe('a new version', () => {
  // The same build with one change to its page, and so a new version stamp.
  function secondBuild() {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'ondari-build-2-'));
    const names = readOfflineFiles(WEB_DIR).files.map((f) => f.name);
    for (const name of [...names, 'service_worker.js']) fs.copyFileSync(path.join(WEB_DIR, name), path.join(dir, name));
    const page = fs.readFileSync(path.join(dir, 'index.html'), 'utf8');
    fs.writeFileSync(path.join(dir, 'index.html'), page.replace('<head>', '<head>\n<meta name="ondari-build" content="2">'));
    writeOfflineFiles(dir, names);
    return dir;
  }

  // Waits, from a page that is not the game's (so not one of its windows),
  // until the worker that waited is the active one and none waits any more.
  async function newWorkerActive(page) {
    const cdp = await page.context().newCDPSession(page);
    const versions = new Map();
    // The old worker is seen to give way, so a report of it alone, still
    // active, is never taken for the new one.
    const settled = () => {
      const statuses = [...versions.values()];
      return statuses.includes('activated') && statuses.includes('redundant')
        && !statuses.some((status) => status === 'installed' || status === 'activating');
    };
    let timer;
    const done = new Promise((resolve) => {
      cdp.on('ServiceWorker.workerVersionUpdated', ({ versions: updated }) => {
        for (const v of updated) versions.set(v.versionId, v.status);
        if (settled()) resolve(true);
      });
      timer = setTimeout(() => resolve(false), 30000);
    });
    await cdp.send('ServiceWorker.enable');
    const tookOver = await done;
    clearTimeout(timer);
    assert.ok(tookOver, `the new worker did not take over within 30 s: ${JSON.stringify([...versions])}`);
    await cdp.send('ServiceWorker.disable');
    await cdp.detach();
  }

  const servedBuild = (page) => page.evaluate(async () => {
    const text = await (await fetch('index.html')).text();
    return text.includes('<meta name="ondari-build" content="2">') ? 2 : 1;
  });

  test('is taken at the next start, not in the middle of a session; the old files are then removed', async () => {
    const dir2 = secondBuild();
    const first = await serve(WEB_DIR);
    let second = null;
    const browser = await launchBrowser();
    try {
      const { page, context } = browser;
      await firstVisit(page, first.url);
      const [oldCache] = await cacheNames(page);

      // A session under the first version, with the second one on the server.
      const game = watchGame(page);
      await page.reload();
      await game.waitForPayloadCount(1);
      await game.waitForReady();
      await game.start();
      await answer(game, 1);
      await first.close();
      second = await serve(dir2, first.port);
      await page.evaluate(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        await registration.update();
      });
      await workerIn(page, 'waiting', 'installed');

      // The running game plays its level to the end with the files it
      // started with; the new ones wait beside them.
      await answer(game, 4);
      assert.equal((await game.payload()).modalVisible, true, 'the level is finished');
      assert.equal(await servedBuild(page), 1, 'the session went on with the files it started with');
      assert.equal((await cacheNames(page)).length, 2, 'the new files wait beside the old');
      assert.deepEqual(game.problems, []);

      // The next start, once the game's window has closed, has the new files.
      // The browser lets the waiting worker take over a moment after the last
      // window of the game is gone: the next start waits for that, as a
      // player opening the game again does without knowing.
      await page.close();
      const next = await context.newPage();
      await newWorkerActive(next);
      const nextGame = watchGame(next);
      await next.goto(second.url);
      await playsAQuestion(nextGame);
      assert.equal(await servedBuild(next), 2);
      assert.deepEqual((await cacheNames(next)).filter((n) => n === oldCache), [], 'the old cache is gone');
      assert.equal((await cacheNames(next)).length, 1);
      assert.deepEqual(nextGame.problems, []);
    } finally {
      await browser.close();
      await first.close();
      if (second) await second.close();
      fs.rmSync(dir2, { recursive: true, force: true });
    }
  });
});
