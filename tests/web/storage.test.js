// The session log when the browser's storage fails the game: a tab that dies
// without a word (its renderer crashes, as when the browser is killed or the
// tablet runs flat), a full storage quota, and storage blocked altogether. The
// game goes on in each, the player sees nothing, every row is kept, and the
// staff's report says how many rows are not stored yet.
'use strict';

const { describe, test, after } = require('node:test');
const assert = require('node:assert/strict');
const { openGame, stopServer } = require('./harness.js');

after(() => stopServer());

const NOT_STORED = '아직 기록 파일에 저장되지 않았습니다';

function rowsOf(csv) {
  return csv.split('\r\n').slice(1).filter((line) => line !== '').map((line) => line.split(','));
}

const answers = (row) => Number(row[7]) + Number(row[8]);

async function playAndLeave(game, count) {
  await game.start();
  for (let i = 0; i < count; i += 1) {
    await game.answerWithKeyboard();
    await game.waitAfterFeedback();
  }
  await game.page.focus('#canvas');
  await game.page.keyboard.press('Escape');
  await game.waitForPayload((p) => p.menuVisible);
}

// The report's page as "기록 보기" shows it, and its figures.
async function openReport(page) {
  await page.click('#open-report');
  await page.locator('#report-frame').waitFor({ state: 'visible' });
  const html = await page.evaluate(() => document.getElementById('report-frame').srcdoc);
  await page.click('#report-close');
  const m = /<script type="application\/json" id="ondari-summary">(.*?)<\/script>/s.exec(html);
  assert.ok(m, 'the report carries its figures');
  return { html, summary: JSON.parse(m[1]) };
}

describe('a tab that dies mid-game without a word', () => {
  test('its session is one "stopped" row with its answers in the next tab, not before', async () => {
    const open = await openGame();
    try {
      const game = open.game;
      await game.start();
      for (let i = 0; i < 3; i += 1) {
        await game.answerWithKeyboard();
        await game.waitAfterFeedback();
      }
      // A second tab opened while the first still plays takes nothing from it.
      const watcher = await open.openTab();
      assert.deepEqual(rowsOf(await watcher.readLog()), []);
      await watcher.page.close();

      // The renderer dies: no pagehide, no clean-up.
      // Page.crash never answers (its page is gone): the crash event says it is done.
      const cdp = await open.context.newCDPSession(game.page);
      const crashed = new Promise((resolve) => game.page.once('crash', resolve));
      cdp.send('Page.crash').catch(() => {});
      await crashed;
      const next = await open.openTab();
      const rows = rowsOf(await next.readLog());
      assert.equal(rows.length, 1, rows.join('\n'));
      assert.equal(rows[0][1], 'stopped');
      assert.equal(answers(rows[0]), 3);
      // A third tab later finds it once, not again.
      const third = await open.openTab();
      assert.equal(rowsOf(await third.readLog()).length, 1);
      assert.deepEqual([...next.problems, ...third.problems], []);
    } finally {
      await open.close();
    }
  });
});

describe('the storage quota is full', () => {
  test('the game goes on, the row waits in the journal, the report says so, and it is stored once there is room', async () => {
    const open = await openGame();
    try {
      const { game, page } = open;
      const origin = new URL(page.url()).origin;
      const cdp = await open.context.newCDPSession(page);
      // A quota as small as what is stored already: the database takes no more.
      const { usage } = await page.evaluate(() => navigator.storage.estimate());
      await cdp.send('Storage.overrideQuotaForOrigin', { origin, quotaSize: Math.max(1, usage) });
      const refused = await page.evaluate(() => new Promise((resolve) => {
        const req = indexedDB.open('ondari-quota-probe', 1);
        req.onupgradeneeded = () => req.result.createObjectStore('s');
        req.onsuccess = () => {
          const tx = req.result.transaction(['s'], 'readwrite');
          tx.objectStore('s').put('x'.repeat(100000), 1);
          tx.oncomplete = () => resolve('stored');
          tx.onabort = () => resolve(tx.error && tx.error.name);
        };
        req.onerror = () => resolve(req.error && req.error.name);
      }));
      assert.equal(refused, 'QuotaExceededError', 'the quota holds');

      await playAndLeave(game, 2);
      const waiting = await page.evaluate(() => window.__ondariLogStore.waitingRows());
      assert.ok(waiting >= 1, `rows waiting: ${waiting}`);
      let rows = rowsOf(await game.downloadLog());
      assert.equal(rows.length, 1);
      assert.equal(answers(rows[0]), 2);
      let report = await openReport(page);
      assert.equal(report.summary.rows_waiting, waiting);
      assert.ok(report.html.includes(NOT_STORED), 'the report says rows are not stored yet');
      assert.equal(report.summary.sessions.total, 1, 'the report counts the waiting row all the same');

      // Room again: the next visit stores the rows, and they are there once.
      await cdp.send('Storage.overrideQuotaForOrigin', { origin });
      await page.reload();
      await game.waitForPayloadCount(1);
      await page.waitForFunction(() => window.__ondariLogStore.waitingRows() === 0, null, { timeout: 10000 });
      rows = rowsOf(await game.downloadLog());
      assert.equal(rows.length, 1);
      report = await openReport(page);
      assert.equal(report.summary.rows_waiting, 0);
      assert.ok(!report.html.includes(NOT_STORED));
      assert.deepEqual(game.problems, []);
    } finally {
      await open.close();
    }
  });
});

describe('storage is blocked', () => {
  test('localStorage and IndexedDB both refuse: the game goes on and the visit keeps its rows', async () => {
    const open = await openGame({
      beforeGoto: (page) => page.addInitScript(() => {
        // What a browser that blocks this site's data does: both stores throw.
        const refuse = () => { throw new DOMException('The site may not keep data.', 'SecurityError'); };
        Object.defineProperty(window, 'localStorage', { get: refuse, configurable: true });
        IDBFactory.prototype.open = refuse;
      }),
    });
    try {
      const { game, page } = open;
      await playAndLeave(game, 1);
      const rows = rowsOf(await game.downloadLog());
      assert.equal(rows.length, 1);
      assert.equal(answers(rows[0]), 1);
      const report = await openReport(page);
      assert.ok(report.summary.rows_waiting >= 2, 'the session row and its answer row are not stored');
      assert.ok(report.html.includes(NOT_STORED));
      // The game plays on.
      await game.start();
      await game.answerWithKeyboard();
      assert.deepEqual(game.problems, []);
    } finally {
      await open.close();
    }
  });
});
