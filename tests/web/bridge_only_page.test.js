// A host page that keeps only the bridge's contract (setState,
// consumeAction, focusCanvas) and never wakes the game: an action that a
// script of its own queues (a staff remote, a kiosk timer), with no key or
// pointer event, is taken while the game rests, and the resting game asks
// for no animation frames meanwhile.
'use strict';

const assert = require('node:assert/strict');
const { after, test } = require('node:test');
const { gameUrl, launchBrowser, stopServer } = require('./harness.js');

after(() => stopServer());

const TAKEN_WITHIN_MS = 500;

// Counts the animation frames asked for, and notes when an action was taken
// and when each state came.
const BRIDGE_ONLY_PAGE = `<!doctype html>
<html lang="ko"><head><meta charset="utf-8"><title>bridge only</title></head>
<body>
<canvas id="canvas" width="1440" height="900"></canvas>
<script>
  window.host = { waiting: [], states: [], asked: 0, framesAsked: 0, takenAt: null };
  var ask = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = function (callback) { host.framesAsked += 1; return ask(callback); };
  window.__veltGameUi = {
    setState: function (text) { host.states.push({ at: performance.now(), payload: JSON.parse(text) }); },
    consumeAction: function () {
      host.asked += 1;
      if (!host.waiting.length) return null;
      host.takenAt = performance.now();
      return host.waiting.shift();
    },
    focusCanvas: function () {},
  };
  window.Module = { canvas: document.getElementById('canvas') };
</script>
<script src="ondari.js" async></script>
</body></html>
`;

test('an action queued by a script is taken within half a second while the game rests, with no frames asked', async (t) => {
  const url = `${await gameUrl()}bridge_only.html`;
  const browser = await launchBrowser();
  try {
    const { page } = browser;
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.route(url, (route) => route.fulfill({ contentType: 'text/html; charset=utf-8', body: BRIDGE_ONLY_PAGE }));
    await page.goto(url);
    await page.waitForFunction(() => window.host.states.length > 0);
    // At rest: a second with no animation frame asked for, while the page is asked for actions.
    const rest = await page.evaluate(() => new Promise((resolve) => {
      const settle = () => {
        const frames = host.framesAsked;
        const asked = host.asked;
        setTimeout(() => {
          if (host.framesAsked !== frames) settle();
          else resolve({ asked: host.asked - asked });
        }, 1000);
      };
      settle();
    }));
    assert.ok(rest.asked >= 4, `asked ${rest.asked} times in a second at rest`);

    const taken = await page.evaluate(() => new Promise((resolve) => {
      const queued = performance.now();
      const states = host.states.length;
      host.waiting.push('start');
      const check = () => {
        const state = host.states.slice(states).find((s) => s.payload.hudVisible);
        if (state) resolve({ taken: host.takenAt - queued, shown: state.at - queued, payload: state.payload });
        else if (performance.now() - queued > 10000) resolve(null);
        else setTimeout(check, 10);
      };
      check();
    }));
    assert.ok(taken !== null, 'the action was not taken within 10 s');
    t.diagnostic(`taken after ${Math.round(taken.taken)} ms, its question shown after ${Math.round(taken.shown)} ms`);
    assert.deepEqual(taken.payload.leftLines, ['단계 1', '문항 1 / 5'], 'the action took effect');
    assert.ok(taken.taken <= TAKEN_WITHIN_MS,
      `taken after ${Math.round(taken.taken)} ms, its question shown after ${Math.round(taken.shown)} ms`);
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
  }
});
