// Keys in the browser as real hands press them: held keys with the browser's
// repeats, releases over the page's buttons, the keypad's Enter, Tab through
// the page's controls, and the focus ring that only a keyboard player sees.
'use strict';

const assert = require('node:assert/strict');
const { after, describe, test } = require('node:test');
const { openGame, stopServer } = require('./harness.js');

after(() => stopServer());

const ACCENT = [248, 188, 96];
// Inside the ring's left band around answer button 0, and the same spot of
// answer button 1's ring.
const RING_0 = [155, 499];
const RING_1 = [727, 499];

// Holds key down for `repeats` repeat events, a frame apart, and lets it go.
async function hold(game, key, repeats) {
  await game.page.keyboard.down(key);
  for (let i = 0; i < repeats; i += 1) {
    await game.frames(2);
    await game.page.keyboard.down(key); // Playwright marks a second down as a repeat
  }
  await game.frames(2);
  await game.page.keyboard.up(key);
}

async function questionOpen(game) {
  const p = await game.payload();
  return p.hudVisible && p.toastText === '';
}

describe('held and released keys', () => {
  test('held Return on the start button starts the game and answers nothing', async () => {
    const open = await openGame();
    const { game, page } = open;
    try {
      await page.focus('#start');
      await hold(game, 'Enter', 12);
      await game.waitForPayload((p) => p.hudVisible);
      await game.frames(10);
      const p = await game.payload();
      assert.deepEqual([p.leftLines, p.toastText], [['단계 1', '문항 1 / 5'], '']);
      // The release reached the game: the next press answers at once.
      await page.keyboard.press('Enter');
      await game.waitForPayload((q) => q.toastText !== '');
    } finally {
      await open.close();
    }
  });

  test('a key held through the last answer leaves the summary open, and its release reaches the game', async () => {
    const open = await openGame();
    const { game, page } = open;
    try {
      await game.start();
      for (let q = 1; q < 5; q += 1) {
        await game.answerWithKeyboard();
        await game.waitAfterFeedback();
      }
      await page.focus('#canvas');
      // Space answers the fifth question and is held until the summary has
      // taken the focus, then let go over its button.
      await page.keyboard.down('Space');
      for (let i = 0; i < 200 && !(await game.payload()).modalVisible; i += 1) {
        await game.frames(2);
        await page.keyboard.down('Space');
      }
      const summary = await game.payload();
      assert.equal(summary.modalKicker, 'ROUND CLEAR');
      for (let i = 0; i < 10; i += 1) {
        await game.frames(2);
        await page.keyboard.down('Space');
      }
      await page.keyboard.up('Space');
      await game.frames(10);
      assert.equal((await game.payload()).modalKicker, 'ROUND CLEAR', 'the summary stays');

      // The dialog's button takes the next Space; the game then takes one.
      await page.keyboard.press('Space');
      await game.waitForPayload((p) => p.hudVisible && p.leftLines[0] === '단계 2');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'canvas');
      await page.keyboard.press('Space');
      await game.waitForPayload((p) => p.toastText !== '' && p.leftLines[0] === '단계 2');
    } finally {
      await open.close();
    }
  });

  test('the keypad Enter does nothing in the game; Return answers', async () => {
    const open = await openGame();
    const { game, page } = open;
    try {
      await game.start();
      await page.focus('#canvas');
      const before = (await game.probe()).lastPayload;
      await page.keyboard.press('NumpadEnter');
      await game.frames(6);
      assert.equal((await game.probe()).lastPayload, before);
      await page.keyboard.press('Enter');
      await game.waitForPayload((p) => p.toastText !== '');
    } finally {
      await open.close();
    }
  });
});

describe('Tab through the page', () => {
  async function tabRound(page, presses) {
    const seen = [];
    for (let i = 0; i < presses; i += 1) {
      await page.keyboard.press('Tab');
      seen.push(await page.evaluate(() => (document.activeElement ? document.activeElement.id || document.activeElement.tagName : '')));
    }
    return seen;
  }

  test('reaches every control of the menu, the heads-up bar and a dialog, and comes back', async () => {
    const open = await openGame();
    const { game, page } = open;
    try {
      // Menu: the start, read-aloud, player, guide, download and report
      // buttons, and round again.
      const menu = await tabRound(page, 14);
      for (const id of ['start', 'guide', 'download-log']) assert.ok(menu.includes(id), menu.join());
      assert.ok(menu.lastIndexOf('start') > menu.indexOf('download-log'), `comes back: ${menu.join()}`);

      // A question: from the canvas to the heads-up bar's button and back.
      await game.start();
      await page.focus('#canvas');
      await page.keyboard.press('Tab');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'hud-menu');
      await page.keyboard.press('Shift+Tab');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'canvas');
      assert.ok(await (async () => (await game.payload()).toastText === '')(), 'Tab answered nothing');

      // The guide dialog: its button, and out of it again.
      await page.keyboard.press('Escape');
      await game.waitForPayload((p) => p.menuVisible);
      await page.focus('#guide');
      await page.keyboard.press('Enter');
      await game.waitForPayload((p) => p.modalVisible);
      const dialog = await tabRound(page, 4);
      assert.ok(dialog.some((id) => id !== 'BUTTON' && id !== ''), `not trapped: ${dialog.join()}`);
      assert.deepEqual(game.problems, []);
    } finally {
      await open.close();
    }
  });
});

describe('the focus ring on the canvas', () => {
  const ringShown = async (game, [x, y]) => (await game.canvasPixel(x, y)).join() === ACCENT.join();

  test('shows after a game key or a keyboard start, hides after a click or a tap', async () => {
    const open = await openGame({ hasTouch: true });
    const { game, page } = open;
    try {
      // Started by a click on the page's button: no ring.
      await game.start();
      await game.frames(3);
      assert.equal(await ringShown(game, RING_0), false, 'after a click on the start button');
      // An arrow key shows it on the next button.
      await page.focus('#canvas');
      await page.keyboard.press('ArrowRight');
      await game.frames(3);
      assert.deepEqual([await ringShown(game, RING_0), await ringShown(game, RING_1)], [false, true]);
      // A tap between the buttons hides it again.
      await game.tapGame(720, 499);
      await game.frames(3);
      assert.equal(await ringShown(game, RING_1), false, 'after a tap');
      // Back to the menu from the keyboard, then Tab and Return on the start button.
      await page.keyboard.press('Escape');
      await game.waitForPayload((p) => p.menuVisible);
      await page.focus('#start');
      await page.keyboard.press('Enter');
      await game.waitForPayload((p) => p.hudVisible);
      await game.frames(3);
      assert.equal(await ringShown(game, RING_0), true, 'after a keyboard start');
      // A mouse click in the gap hides it.
      await game.clickGame(720, 499);
      await game.frames(3);
      assert.equal(await ringShown(game, RING_0), false, 'after a click');
      // Space starts a game from the menu with the ring shown.
      await page.keyboard.press('Escape');
      await game.waitForPayload((p) => p.menuVisible);
      await page.focus('#canvas');
      await page.keyboard.press('Space');
      await game.waitForPayload((p) => p.hudVisible);
      await game.frames(3);
      assert.equal(await ringShown(game, RING_0), true, 'after the Space that started the game');
      assert.deepEqual(game.problems, []);
    } finally {
      await open.close();
    }
  });
});
