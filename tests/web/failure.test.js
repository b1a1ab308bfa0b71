// When the game cannot go on, the page says so calmly in Korean with one
// button, "다시 열기", that opens the game again; the open session's row is
// kept. Each failure is made on purpose: the module refused by the server, a
// frame that throws. (A browser that keeps no log is not one of them: the
// game goes on and its rows wait, storage.test.js.)
'use strict';

const assert = require('node:assert/strict');
const { after, describe, test } = require('node:test');
const { openGame, launchBrowser, gameUrl, stopServer } = require('./harness.js');

after(() => stopServer());

const TITLES = {
  module: '게임을 불러오지 못했습니다',
  frame: '게임이 멈추었습니다',
};

// The failure message as the player sees it, once it shows.
async function failureShown(page, kind) {
  await page.waitForFunction((k) => window.__ondariTest.failure === k, kind, { timeout: 30000 });
  return page.evaluate(() => {
    const screen = document.getElementById('failure');
    const button = document.getElementById('failure-reopen');
    const r = button.getBoundingClientRect();
    return {
      visible: !screen.hidden && getComputedStyle(screen).display !== 'none',
      title: document.getElementById('failure-title').textContent,
      text: document.getElementById('failure-text').textContent,
      button: button.textContent,
      buttonOnTop: document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2) === button,
      buttonFocused: document.activeElement === button,
    };
  });
}

function assertMessage(shown, kind) {
  assert.equal(shown.visible, true);
  assert.equal(shown.title, TITLES[kind]);
  assert.match(shown.text, /[가-힣]/);
  assert.equal(shown.button, '다시 열기');
  assert.equal(shown.buttonOnTop, true, 'nothing covers the button');
  assert.equal(shown.buttonFocused, true);
}

function rowsOf(csv) {
  return csv.split('\r\n').filter((line) => line !== '').slice(1).map((line) => line.split(','));
}

// Refuses every request for the file named, until the returned function is called.
async function refuse(page, fileName) {
  const pattern = `**/${fileName}`;
  const handler = (route) => route.fulfill({ status: 503, body: '' });
  await page.route(pattern, handler);
  return () => page.unroute(pattern, handler);
}

describe('the game module does not load', () => {
  for (const fileName of ['ondari.js', 'ondari.wasm']) {
    test(`${fileName} refused: the message, and "다시 열기" opens the game once it is there`, async () => {
      const url = await gameUrl();
      const browser = await launchBrowser();
      try {
        const page = browser.page;
        const allow = await refuse(page, fileName);
        await page.goto(url);
        assertMessage(await failureShown(page, 'module'), 'module');
        assert.equal(await page.evaluate(() => document.getElementById('app').inert), true);

        await allow();
        await Promise.all([page.waitForNavigation(), page.click('#failure-reopen')]);
        await page.waitForFunction(() => window.__ondariTest && window.__ondariTest.payloads >= 1, null,
          { timeout: 60000 });
        assert.equal(await page.evaluate(() => document.getElementById('failure').hidden), true);
      } finally {
        await browser.close();
      }
    });
  }
});

describe('a frame fails', () => {
  test('the message instead of a frozen screen; the session row is kept', async () => {
    const open = await openGame();
    try {
      const { game, page } = open;
      await game.start();
      await game.answerWithKeyboard();
      await game.waitAfterFeedback();
      // The next frame that runs throws out of the game's loop.
      await page.evaluate(() => {
        Object.defineProperty(window.Module, 'ondariHeld', {
          configurable: true,
          get() {
            if (window.Module.ondariFramesResting) return false;
            throw new Error('a frame fails on purpose');
          },
          set() {},
        });
      });
      await page.keyboard.press('ArrowRight');
      assertMessage(await failureShown(page, 'frame'), 'frame');
      assert.deepEqual(await game.accessibilityViolations(), []);

      await Promise.all([page.waitForNavigation(), page.keyboard.press('Enter')]);
      await game.waitForPayloadCount(1);
      const rows = rowsOf(await game.readLog());
      assert.equal(rows.length, 1, rows.join('\n'));
      assert.equal(rows[0][1], 'stopped');
    } finally {
      await open.close();
    }
  });
});
