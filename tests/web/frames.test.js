// The browser game's frames, with requestAnimationFrame driven by the test
// (harness.js frameDriverScript): at rest nothing is drawn or copied to the
// canvas and the loop asks for no frames at all, yet the picture changes
// whenever it must; and the game keeps its 60 frames a second on a fast
// display, so the answer's message lasts as long at 144 Hz as at 60 Hz.
'use strict';

const assert = require('node:assert/strict');
const { after, describe, test } = require('node:test');
const { openGame, stopServer } = require('./harness.js');

after(() => stopServer());

// A digest of every pixel on the canvas, read back from it.
function canvasDigest(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    const words = new Uint32Array(data.buffer);
    let hash = 2166136261;
    for (let i = 0; i < words.length; i += 1) hash = Math.imul(hash ^ words[i], 16777619);
    return hash >>> 0;
  });
}

const copies = (page) => page.evaluate(() => window.__canvasCopies);

describe('frames at rest', () => {
  test('nothing is drawn at rest, and the picture changes when it must', async () => {
    const open = await openGame({ drivenFrames: true });
    const { game, page } = open;
    try {
      // Waits through `n` refreshes and tells whether the canvas was copied to meanwhile.
      const copiedDuring = async (n) => {
        const before = await copies(page);
        await game.refresh(n);
        return (await copies(page)) - before;
      };
      assert.equal(await copiedDuring(120), 0, 'the menu at rest');

      const copiesBefore = await copies(page);
      await page.click('#start');
      const question = await game.refreshUntilPayload((p) => p.hudVisible && p.toastText === '');
      assert.ok((await copies(page)) > copiesBefore, 'the question was copied to the canvas');
      const shownQuestion = await canvasDigest(page);
      assert.equal(await copiedDuring(120), 0, 'an unanswered question at rest');
      assert.equal(await canvasDigest(page), shownQuestion);

      // A game key shows the focus ring and moves it.
      await page.focus('#canvas');
      await page.keyboard.press('ArrowRight');
      await game.refresh(2);
      const withRing = await canvasDigest(page);
      assert.notEqual(withRing, shownQuestion, 'the focus ring moved');
      assert.equal(await copiedDuring(120), 0, 'the ring at rest');

      // A pointer answer hides the ring; the message then rests on an unchanged picture.
      const button = question.contentBlocks[0];
      await game.clickGame(button.x + button.w / 2, button.y + button.h / 2);
      await game.refreshUntilPayload((p) => p.toastText !== '');
      const answered = await canvasDigest(page);
      assert.notEqual(answered, withRing, 'the answer');
      assert.equal(await copiedDuring(30), 0, 'the message at rest');
      assert.equal(await canvasDigest(page), answered);

      // The message ends with the next question's face.
      const next = await game.refreshUntilPayload((p) => p.toastText === '');
      assert.deepEqual(next.leftLines, ['단계 1', '문항 2 / 5']);
      assert.notEqual(await canvasDigest(page), answered, 'the next question');
      assert.deepEqual(open.game.problems, []);
    } finally {
      await open.close();
    }
  });
});

describe('the picture on the canvas', () => {
  // The picture goes to the canvas in bands of rows; an opaque canvas left
  // unpainted is black, and no row of the game's picture is.
  test('every row of the picture reaches the canvas, the last one included', async () => {
    const open = await openGame({ drivenFrames: true });
    const { game, page } = open;
    try {
      await page.click('#start');
      await game.refreshUntilPayload((p) => p.hudVisible && p.toastText === '');
      const blackRows = await page.evaluate(() => {
        const canvas = document.getElementById('canvas');
        const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
        const rows = [];
        for (let y = 0; y < canvas.height; y += 1) {
          let black = true;
          for (let x = 0; x < canvas.width && black; x += 1) {
            const i = 4 * (y * canvas.width + x);
            black = data[i] === 0 && data[i + 1] === 0 && data[i + 2] === 0;
          }
          if (black) rows.push(y);
        }
        return rows;
      });
      assert.deepEqual(blackRows, []);
      assert.deepEqual(open.game.problems, []);
    } finally {
      await open.close();
    }
  });
});

describe("a new question's face", () => {
  // Refreshes one at a time and counts those that copied a new picture to the canvas.
  async function refreshesThatDrew(game, page, n) {
    let drew = 0;
    let last = -1;
    for (let i = 0; i < n; i += 1) {
      const before = await copies(page);
      await game.refresh(1);
      if ((await copies(page)) > before) {
        drew += 1;
        last = i;
      }
    }
    return { drew, last };
  }

  test('moves from rest to its expression in about 0.8 s, drawn in each frame, then rests; the setting stops it', async () => {
    // A calm face is at rest already and has nowhere to move to; the first
    // question is a random mood, so a game is opened again (one in six) until
    // it asks about another.
    for (const faceOnset of [true, false]) {
      for (let attempt = 1; ; attempt += 1) {
        const open = await openGame({ drivenFrames: true, faceOnset });
        const { game, page } = open;
        try {
          await page.click('#start');
          await game.refreshUntilPayload((p) => p.hudVisible && p.toastText === '');
          const first = await canvasDigest(page);
          const { drew, last } = await refreshesThatDrew(game, page, 90);
          const still = await canvasDigest(page);
          if (faceOnset && drew === 0 && attempt < 8) continue;
          if (faceOnset) {
            // 48 frames at 60 Hz; the easing's last few steps move no pixel.
            assert.ok(drew >= 36 && drew <= 48, `drawn in ${drew} of the next 90 refreshes`);
            assert.ok(last < 48, `the last movement at refresh ${last}, within 0.8 s`);
            assert.notEqual(still, first, 'the face moved from rest to its expression');
          } else {
            assert.equal(drew, 0, 'with the setting off the face shows still at once');
            assert.equal(still, first);
          }
          assert.equal((await refreshesThatDrew(game, page, 30)).drew, 0, 'and then rests');
          assert.deepEqual(game.problems, []);
          break;
        } finally {
          await open.close();
        }
      }
    }
  });
});

describe('the loop sleeps at rest', () => {
  test('no animation frames at rest; input, page actions and the message still act at once', async () => {
    const open = await openGame({ drivenFrames: true });
    const { game, page } = open;
    try {
      const driver = (name, ...args) => page.evaluate(([n, a]) => window.__frameDriver[n](...a), [name, args]);
      // Refreshes until the game asks for no more frames; false if it never rests.
      const rests = () => page.evaluate(() => {
        const d = window.__frameDriver;
        return d.pending() === 0 || d.refreshUntil(60, () => d.pending() === 0, 120) !== null;
      });
      // Animation-frame callbacks run during `n` refreshes.
      const framesDuring = async (n) => {
        const before = await driver('callbacksRun');
        await game.refresh(n);
        return (await driver('callbacksRun')) - before;
      };

      assert.ok(await rests(), 'the menu rests');
      assert.equal(await framesDuring(120), 0, 'no frames in the menu at rest');

      // A page action wakes the loop and acts in the first refresh.
      const started = await page.evaluate(() => {
        window.__veltGameUi.queueAction('start');
        window.__frameDriver.refresh(60);
        return JSON.parse(window.__ondariTest.lastPayload);
      });
      assert.equal(started.hudVisible, true, 'the action took effect in the first refresh');
      assert.ok(await rests(), 'the question rests');
      const question = await canvasDigest(page);
      assert.equal(await framesDuring(120), 0, 'no frames on an unanswered question');

      // A key wakes it: the focus ring moves in the first refresh.
      await page.focus('#canvas');
      await page.keyboard.press('ArrowRight');
      await game.refresh(1);
      const withRing = await canvasDigest(page);
      assert.notEqual(withRing, question, 'the ring moved in the first refresh');
      assert.ok(await rests(), 'the ring rests');

      // A pointer answer wakes it; the loop runs through the message and the
      // next question comes when the message ends, then it rests again.
      const button = started.contentBlocks[1];
      const p = await game.clientPoint(button.x + button.w / 2, button.y + button.h / 2);
      await game.look();
      await page.mouse.click(p.x, p.y);
      await game.refresh(1);
      assert.notEqual((await game.payload()).toastText, '', 'the answer in the first refresh');
      assert.equal(await framesDuring(30), 30, 'the message keeps the loop running');
      const next = await game.refreshUntilPayload((q) => q.toastText === '');
      assert.deepEqual(next.leftLines, ['단계 1', '문항 2 / 5']);
      assert.notEqual(await canvasDigest(page), withRing, 'the next question is drawn');
      assert.ok(await rests(), 'the next question rests');
      assert.equal(await framesDuring(60), 0);
      assert.deepEqual(game.problems, []);
    } finally {
      await open.close();
    }
  });
});

describe('the answer message lasts one second at any refresh rate', () => {
  for (const hz of [60, 144]) {
    test(`${hz} Hz`, async () => {
      const open = await openGame({ drivenFrames: true });
      const { game, page } = open;
      try {
        await page.click('#start');
        await game.refreshUntilPayload((p) => p.hudVisible && p.toastText === '', null, { hz });
        await page.focus('#canvas');
        await page.keyboard.press('Space');
        // From the refresh that first shows the message to the one that takes it away, on the driver's clock.
        const shown = await page.evaluate((rate) => {
          const driver = window.__frameDriver;
          const toast = () => JSON.parse(window.__ondariTest.lastPayload).toastText;
          const from = driver.refreshUntil(rate, () => toast() !== '', 60);
          const to = driver.refreshUntil(rate, () => toast() === '', 10 * rate);
          return from === null || to === null ? null : to - from;
        }, hz);
        assert.ok(shown !== null, 'the message came and went');
        assert.ok(Math.abs(shown - 1000) <= 100, `the message lasted ${shown.toFixed(1)} ms at ${hz} Hz`);
      } finally {
        await open.close();
      }
    });
  }
});
