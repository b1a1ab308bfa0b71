// The page at a desktop and a tablet size: the canvas fits the window with its
// aspect kept, the texts sit on it, and the buttons stay large; and on a phone
// and tablets by touch. Screenshots of the menu, a question, its feedback and
// a dialog are written to ONDARI_SCREENSHOT_DIR (default build-web/screenshots).
'use strict';

const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const { after, test } = require('node:test');
const { openGame, stopServer, WEB_DIR } = require('./harness.js');

const OUT = path.resolve(process.env.ONDARI_SCREENSHOT_DIR || path.join(WEB_DIR, 'screenshots'));

after(() => stopServer());

const SIZES = [
  // name, viewport, expected canvas rectangle [left, top, width, height]
  ['1440x900', { width: 1440, height: 900 }, [0, 0, 1440, 900]],
  ['1024x768', { width: 1024, height: 768 }, [0, 64, 1024, 640]],
];

// Phones and tablets, by touch: their screens as a player sees them.
const DEVICES = [
  // name, context options, what to take
  ['phone-844x390', { viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true, deviceScaleFactor: 3 },
    ['menu', 'question', 'dialog']],
  ['tablet-1280x800', { viewport: { width: 1280, height: 800 }, hasTouch: true, isMobile: true, deviceScaleFactor: 2 },
    ['menu', 'question']],
  ['tablet-800x1280', { viewport: { width: 800, height: 1280 }, hasTouch: true, isMobile: true, deviceScaleFactor: 2 },
    ['turn']],
];

for (const [name, options, shots] of DEVICES) {
  test(`${name} by touch: ${shots.join(', ')}`, async () => {
    fs.mkdirSync(OUT, { recursive: true });
    const open = await openGame(options);
    const { game, page } = open;
    const shot = (what) => page.screenshot({ path: path.join(OUT, `${name}-${what}.png`) });
    const tap = async (selector) => {
      const box = await page.locator(selector).boundingBox();
      await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    };
    try {
      if (shots.includes('turn')) {
        assert.equal(await page.evaluate(() => !document.getElementById('turn').hidden), true);
        await shot('turn');
        return;
      }
      await shot('menu');
      await tap('#start');
      const p = await game.waitForPayload((q) => q.hudVisible && q.toastText === '');
      await shot('question');
      if (shots.includes('dialog')) {
        // A wrong or right answer, then its message.
        const b = p.contentBlocks[1];
        await game.tapGame(b.x + b.w / 2, b.y + b.h / 2);
        await game.waitForPayload((q) => q.toastText !== '');
        await shot('feedback');
        await game.waitAfterFeedback();
        await tap('#hud-menu');
        await game.waitForPayload((q) => q.menuVisible);
        await tap('#guide');
        await game.waitForPayload((q) => q.modalVisible);
        await shot('dialog');
      }
      assert.deepEqual(game.problems, []);
    } finally {
      await open.close();
    }
  });
}

for (const [name, viewport, canvasRect] of SIZES) {
  test(`page at ${name}: menu, question, feedback and guide dialog`, async () => {
    fs.mkdirSync(OUT, { recursive: true });
    const open = await openGame({ viewport });
    const { game, page } = open;
    const shot = (what) => page.screenshot({ path: path.join(OUT, `${name}-${what}.png`) });
    try {
      const m = await game.metrics();
      assert.deepEqual([m.left, m.top, m.width, m.height], canvasRect);
      await shot('menu');

      await game.start();
      // The heads-up bar covers the game's top bar (20, 16, 1400, 96), scaled with the canvas.
      const [left, top, width] = canvasRect;
      const s = width / 1440;
      const bar = await page.evaluate(() => {
        const r = document.getElementById('hud').getBoundingClientRect();
        return [r.left, r.top, r.width, r.height].map(Math.round);
      });
      assert.deepEqual(bar, [left + 20 * s, top + 16 * s, 1400 * s, 96 * s].map(Math.round));
      await shot('question');

      await page.focus('#canvas');
      await page.keyboard.press('Space');
      await game.waitForPayload((p) => p.toastText !== '');
      await shot('feedback');
      await game.waitAfterFeedback();

      // Escape leaves to the menu; I opens the guide, shown as the page's dialog.
      await page.keyboard.press('Escape');
      await game.waitForPayload((p) => p.menuVisible);
      await page.keyboard.press('i');
      const guide = await game.waitForPayload((p) => p.modalVisible);
      assert.equal(guide.modalKicker, 'GUIDE');
      const heights = await page.$$eval('#dialog-buttons button', (bs) => bs.map((b) => b.getBoundingClientRect().height));
      assert.ok(heights.length === 1 && heights[0] >= 64, `button heights ${heights}`);
      await shot('dialog');

      await page.click('#dialog-buttons button');
      await game.waitForPayload((p) => p.menuVisible);
      assert.deepEqual(game.problems, []);
    } finally {
      await open.close();
    }
  });
}
