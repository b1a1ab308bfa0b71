// The browser game on phones and tablets, played by touch alone: the
// turn-sideways message on screens taller than wide, every page element
// whole on a phone held sideways, and the menu, the guide, leaving a level and
// the CSV download all within reach of a finger.
'use strict';

const assert = require('node:assert/strict');
const fs = require('fs');
const { after, describe, test } = require('node:test');
const { openGame, stopServer } = require('./harness.js');

after(() => stopServer());

const PHONE_SIDEWAYS = { viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true, deviceScaleFactor: 3 };
const PHONE_UPRIGHT = { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true, deviceScaleFactor: 3 };
const TABLET_UPRIGHT = { viewport: { width: 800, height: 1280 }, hasTouch: true, isMobile: true, deviceScaleFactor: 2 };

// Taps a page element by its selector, as a finger does.
async function tap(page, selector) {
  const box = await page.locator(selector).boundingBox();
  assert.ok(box, `${selector} is on the screen`);
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
}

// Every shown page element that is cut off: outside the window, or with more
// content than its box shows. Short lines (HUD lines, dialog lines, button
// captions) must also stay on one line. A box that scrolls (the guide text)
// shows its content by scrolling: what lies in it is not checked here
// (guide.test.js scrolls to each of its lines).
function clippedElements(page) {
  return page.evaluate(() => {
    const problems = [];
    const vw = document.documentElement.clientWidth;
    const vh = document.documentElement.clientHeight;
    const shown = (el) => el.getClientRects().length > 0 && getComputedStyle(el).visibility !== 'hidden';
    const name = (el) => el.id || `${el.tagName.toLowerCase()}.${el.className}`;
    const scrolls = (el) => ['auto', 'scroll'].includes(getComputedStyle(el).overflowY);
    const inScrollingBox = (el) => {
      for (let up = el.parentElement; up && !up.classList.contains('screen'); up = up.parentElement) {
        if (scrolls(up)) return true;
      }
      return false;
    };
    const selectors = '#menu *, #dialog *, #hud, #hud *, #toast';
    for (const el of document.querySelectorAll(selectors)) {
      if (!shown(el) || el.closest('[hidden]') || inScrollingBox(el)) continue;
      const r = el.getBoundingClientRect();
      if (r.left < -0.5 || r.top < -0.5 || r.right > vw + 0.5 || r.bottom > vh + 0.5) {
        problems.push(`${name(el)} lies outside the window: ${[r.left, r.top, r.right, r.bottom].map(Math.round)}`);
      }
      if (el.scrollWidth > el.clientWidth + 1 || el.scrollHeight > el.clientHeight + 1) {
        if (getComputedStyle(el).overflow !== 'visible' && !scrolls(el)) problems.push(`${name(el)} cuts its content off`);
      }
    }
    for (const screen of document.querySelectorAll('.screen')) {
      if (shown(screen) && screen.scrollHeight > screen.clientHeight + 1) problems.push(`${screen.id} needs scrolling`);
    }
    const oneLine = '#hud-left > div, #hud-right > div, #hud-menu, #dialog-lines li, button';
    for (const el of document.querySelectorAll(oneLine)) {
      if (!shown(el) || el.closest('[hidden]')) continue;
      const range = document.createRange();
      range.selectNodeContents(el);
      const tops = new Set([...range.getClientRects()].map((r) => Math.round(r.top)));
      if (tops.size > 1) problems.push(`"${el.textContent}" breaks over ${tops.size} lines`);
    }
    return problems;
  });
}

describe('a phone held sideways, 844 x 390, by touch alone', () => {
  test('every page element fits on each screen, and a finger can do everything', async () => {
    const open = await openGame(PHONE_SIDEWAYS);
    const { game, page } = open;
    try {
      const shownText = (selector) => page.locator(selector).innerText();

      // The menu speaks of touch, not of keys.
      assert.deepEqual(await clippedElements(page), [], 'menu');
      const menuText = await shownText('#menu');
      assert.ok(menuText.includes('‘시작하기’를 누르면 시작합니다.'), menuText);
      assert.ok(!/스페이스|I 키/.test(menuText), menuText);

      // Download before any session: it says so.
      await tap(page, '#download-log');
      await page.waitForFunction(() => document.getElementById('download-note').textContent !== '');
      assert.equal(await shownText('#download-note'), '아직 기록이 없습니다.');

      // The guide opens from its button and closes with its own.
      await tap(page, '#guide');
      const guide = await game.waitForPayload((p) => p.modalVisible);
      assert.equal(guide.modalKicker, 'GUIDE');
      assert.deepEqual(await clippedElements(page), [], 'guide');
      assert.ok(!/Esc|스페이스/.test(await shownText('#dialog')), await shownText('#dialog'));
      await tap(page, '#dialog-buttons button');
      await game.waitForPayload((p) => p.menuVisible);

      // A level played by taps: the HUD and the message fit, the score line stays whole.
      await tap(page, '#start');
      await game.waitForPayload((p) => p.hudVisible && p.toastText === '');
      assert.deepEqual(await clippedElements(page), [], 'question');
      for (let q = 1; q <= 5; q += 1) {
        const before = await game.payload();
        const [x, y, w, h] = [before.contentBlocks[0].x, before.contentBlocks[0].y, before.contentBlocks[0].w,
          before.contentBlocks[0].h];
        await game.tapGame(x + w / 2, y + h / 2);
        await game.waitForPayload((p, line) => p.toastText !== '' && p.leftLines[1] === line, before.leftLines[1]);
        if (q === 1) assert.deepEqual(await clippedElements(page), [], 'feedback');
        await game.waitAfterFeedback();
      }
      const done = await game.waitForPayload((p) => p.modalVisible);
      assert.match(done.modalLines[0], /^이번 단계 점수 [0-5] \/ 5$/);
      assert.deepEqual(await clippedElements(page), [], 'level complete');
      assert.ok(!/스페이스/.test(await shownText('#dialog')), await shownText('#dialog'));

      // Next level, then back to the menu from the HUD during its first question.
      await tap(page, '#dialog-buttons button[data-action="next"]');
      await game.waitForPayload((p) => p.hudVisible && p.leftLines[0] === '단계 2');
      assert.equal(await shownText('#hud-menu'), '처음 화면으로');
      await tap(page, '#hud-menu');
      await game.waitForPayload((p) => p.menuVisible);
      const rows = await game.logRows();
      assert.equal(rows.length, 1);
      assert.equal(rows[0][1], 'stopped');

      // The download saves the log and says under which name.
      const [download] = await Promise.all([page.waitForEvent('download'), tap(page, '#download-log')]);
      assert.equal(download.suggestedFilename(), 'ondari_sessions.csv');
      assert.equal(fs.readFileSync(await download.path(), 'utf8'), await game.readLog());
      await page.waitForFunction(() => document.getElementById('download-note').textContent.includes('.csv'));
      assert.equal(await shownText('#download-note'), '기록을 ‘ondari_sessions.csv’ 파일로 내려받았습니다.');
      const sizes = await page.$$eval('#start, #guide, #download-log', (bs) => bs.map((b) => b.getBoundingClientRect().height));
      assert.ok(sizes.every((h) => h >= 48), `button heights ${sizes}`);
      assert.equal(sizes[1], sizes[2], 'the download is a button like the guide button');
      assert.deepEqual(game.problems, []);
    } finally {
      await open.close();
    }
  });
});

describe('screens taller than wide', () => {
  test('a phone held upright asks to be turned; the game waits and goes on where it was', async () => {
    const open = await openGame(PHONE_SIDEWAYS);
    const { game, page } = open;
    const turnShown = () => page.evaluate(() => !document.getElementById('turn').hidden);
    try {
      assert.equal(await turnShown(), false);
      await tap(page, '#start');
      const question = await game.waitForPayload((p) => p.hudVisible && p.toastText === '');

      await page.setViewportSize(PHONE_UPRIGHT.viewport);
      await page.waitForFunction(() => !document.getElementById('turn').hidden);
      assert.equal(await page.locator('#turn-title').innerText(), '화면을 옆으로 돌려 주세요');
      // Taps and keys behind the message reach nothing.
      const before = (await game.probe()).lastPayload;
      await page.touchscreen.tap(195, 600);
      await page.keyboard.press('Space');
      await page.keyboard.press('Escape');
      await game.frames(5);
      assert.equal((await game.probe()).lastPayload, before);

      await page.setViewportSize(PHONE_SIDEWAYS.viewport);
      await page.waitForFunction(() => document.getElementById('turn').hidden);
      assert.deepEqual(await game.payload(), question);
      assert.deepEqual(game.problems, []);
    } finally {
      await open.close();
    }
  });

  // With the frames driven by the test: behind the message the game runs no
  // frame at all, so an answer's message neither runs out nor moves on to
  // the next question; turned back, it runs out after the rest of its second.
  test('an answer message held behind the message runs out only after turning back', async () => {
    const open = await openGame({ ...PHONE_SIDEWAYS, drivenFrames: true });
    const { game, page } = open;
    // The driver replaces requestAnimationFrame, so waits poll on a timer.
    const turnedTo = (shown) => page.waitForFunction((s) => window.__ondariTest.turnShown === s, shown,
      { polling: 50 });
    const SHOWN_BEFORE_TURNING = 10;
    try {
      await tap(page, '#start');
      await game.refreshUntilPayload((p) => p.hudVisible && p.leftLines[1] === '문항 1 / 5' && p.toastText === '');
      await page.focus('#canvas');
      await page.keyboard.press('Space');
      await game.refreshUntilPayload((p) => p.toastText !== '');
      await game.refresh(SHOWN_BEFORE_TURNING);
      const answered = await game.probe();

      await page.setViewportSize(PHONE_UPRIGHT.viewport);
      await turnedTo(true);
      const held = await page.evaluate(() => {
        const d = window.__frameDriver;
        const ran = d.callbacksRun();
        for (let i = 0; i < 600; i += 1) d.refresh(60);
        return { callbacks: d.callbacksRun() - ran, pending: d.pending() };
      });
      assert.deepEqual(await game.probe(), answered, 'ten seconds later the message is the same and nothing was sent');
      assert.ok(held.callbacks <= 1, `${held.callbacks} frame callbacks while held`);
      assert.equal(held.pending, 0, 'a held game asks for no refreshes');

      await page.setViewportSize(PHONE_SIDEWAYS.viewport);
      await turnedTo(false);
      const after = await page.evaluate(() => {
        const d = window.__frameDriver;
        const toast = () => JSON.parse(window.__ondariTest.lastPayload).toastText;
        let refreshes = 0;
        while (toast() !== '' && refreshes < 600) {
          d.refresh(60);
          refreshes += 1;
        }
        return refreshes;
      });
      // The whole message lasts one second, 60 refreshes, counted across the turn.
      const total = SHOWN_BEFORE_TURNING + after;
      assert.ok(Math.abs(total - 60) <= 2, `the message ran ${total} refreshes in all`);
      assert.deepEqual((await game.payload()).leftLines, ['단계 1', '문항 2 / 5']);
      assert.deepEqual(game.problems, []);
    } finally {
      await open.close();
    }
  });

  const WINDOWS = [
    // name, options, message shown
    ['an upright tablet', TABLET_UPRIGHT, true],
    ['a narrow desktop window, picture under half size', { viewport: { width: 700, height: 900 } }, true],
    ['a narrow desktop window, picture over half size', { viewport: { width: 760, height: 900 } }, false],
    ['a tablet held sideways', { viewport: { width: 1024, height: 768 }, hasTouch: true, isMobile: true }, false],
  ];
  for (const [name, options, shown] of WINDOWS) {
    test(`${name}: ${shown ? 'the message' : 'no message'}`, async () => {
      const open = await openGame(options);
      try {
        assert.equal(await open.page.evaluate(() => !document.getElementById('turn').hidden), shown);
      } finally {
        await open.close();
      }
    });
  }
});
