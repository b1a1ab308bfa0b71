// The page's menu in the windows it is played in: at each size every control
// of the menu, the staff's tools included, lies wholly in the window with
// nothing to scroll; on a phone held sideways every button is a finger's
// size and the top bar's texts are large enough to read.
'use strict';

const assert = require('node:assert/strict');
const { after, describe, test } = require('node:test');
const { openGame, stopServer } = require('./harness.js');

after(() => stopServer());

const SIZES = [
  { name: 'a small laptop', viewport: { width: 1024, height: 768 } },
  { name: 'a laptop', viewport: { width: 1280, height: 800 } },
  { name: 'a laptop\'s browser window under its bars', viewport: { width: 1366, height: 657 } },
  { name: 'a desktop', viewport: { width: 1440, height: 900 } },
  { name: 'a phone held sideways', viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true,
    deviceScaleFactor: 3, phone: true },
];

// The menu at its fullest: the continue button and a line under the tools.
function fullestMenu(page) {
  return page.evaluate(() => {
    document.getElementById('continue').hidden = false;
    document.getElementById('download-note').textContent = document.getElementById('read-aloud-no-voice').textContent;
  });
}

// Shown controls and lines of the menu that are not wholly in the window, and
// whether the menu must scroll.
function menuOutside(page) {
  return page.evaluate(() => {
    const vw = document.documentElement.clientWidth;
    const vh = document.documentElement.clientHeight;
    const problems = [];
    for (const el of document.querySelectorAll('#menu button, #menu p, #menu h1')) {
      if (el.closest('[hidden]') || el.getClientRects().length === 0) continue;
      const r = el.getBoundingClientRect();
      if (r.left < -0.5 || r.top < -0.5 || r.right > vw + 0.5 || r.bottom > vh + 0.5) {
        problems.push(`${el.id || el.className} at ${[r.left, r.top, r.right, r.bottom].map(Math.round)}`);
      }
    }
    const menu = document.getElementById('menu');
    if (menu.scrollHeight > menu.clientHeight + 1) problems.push(`the menu scrolls (${menu.scrollHeight} > ${menu.clientHeight})`);
    return problems;
  });
}

// Every shown button in the given part of the page smaller than 44 x 44.
function smallButtons(page, selector) {
  return page.$$eval(selector, (buttons) => buttons
    .filter((b) => !b.closest('[hidden]') && b.getClientRects().length > 0)
    .map((b) => ({ id: b.id || b.textContent.trim(), r: b.getBoundingClientRect() }))
    .filter(({ r }) => r.width < 44 || r.height < 44)
    .map(({ id, r }) => `${id}: ${Math.round(r.width)} x ${Math.round(r.height)}`));
}

describe('the menu fits the window', () => {
  for (const size of SIZES) {
    test(`${size.name}, ${size.viewport.width} x ${size.viewport.height}`, async () => {
      const open = await openGame(size);
      const { game, page } = open;
      try {
        await fullestMenu(page);
        assert.deepEqual(await menuOutside(page), []);
        if (!size.phone) return;
        assert.deepEqual(await smallButtons(page, '#menu button'), []);

        // The top bar of a question: its texts 16 px or more in the window, its button a finger's size.
        await game.start();
        const texts = await page.evaluate(() => {
          const layer = document.getElementById('layer');
          const scale = layer.getBoundingClientRect().width / layer.offsetWidth;
          return ['#hud-left', '#hud-center', '#hud-right', '#hud-menu'].map((s) => {
            const el = document.querySelector(s);
            return { s, px: parseFloat(getComputedStyle(el).fontSize) * scale, text: el.innerText };
          });
        });
        for (const t of texts) assert.ok(t.px >= 16, `${t.s} "${t.text}" is ${t.px.toFixed(1)} px`);
        assert.deepEqual(await smallButtons(page, '#hud button'), []);
        // The bar's parts stay apart.
        const boxes = await page.$$eval('#hud-left, #hud-center, #hud-right, #hud-menu', (els) => els.map((el) => {
          const range = document.createRange();
          range.selectNodeContents(el);
          const r = el.id === 'hud-menu' ? el.getBoundingClientRect() : range.getBoundingClientRect();
          return { id: el.id, left: r.left, right: r.right };
        }));
        for (let i = 1; i < boxes.length; i += 1) {
          assert.ok(boxes[i - 1].right <= boxes[i].left, `${boxes[i - 1].id} runs into ${boxes[i].id}`);
        }
        assert.deepEqual(game.problems, []);
      } finally {
        await open.close();
      }
    });
  }
});
