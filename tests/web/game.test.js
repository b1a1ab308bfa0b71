// The browser build in headless Chromium: the page and the game talking
// through window.__veltGameUi and window.__veltCanvasMetrics.
'use strict';

const assert = require('node:assert/strict');
const fs = require('fs');
const { after, before, describe, test } = require('node:test');
const { openGame, stopServer } = require('./harness.js');

const MENU_PAYLOAD = '{"menuVisible": true, "hudVisible": false, "modalVisible": false, "blockPointer": true, '
  + '"leftLines": [], "rightLines": [], "centerLine": "", "contentBlocks": [], "toastText": "", '
  + '"modalKicker": "", "modalTitle": "", "modalBody": "", "modalLines": [], "primaryAction": "", '
  + '"primaryLabel": "", "secondaryAction": "", "secondaryLabel": ""}';

const RIGHT = '맞았습니다.';
const WRONG = '눈썹과 입 모양을 다시 보세요.';
// Answer buttons with three answers, in game pixels.
const THREE_BUTTONS = [[160, 436, 548, 126], [732, 436, 548, 126], [160, 586, 548, 126]];
const center = ([x, y, w, h]) => [x + Math.floor(w / 2), y + Math.floor(h / 2)];
const blockRects = (p) => p.contentBlocks.map((b) => [b.x, b.y, b.w, b.h]);

after(() => stopServer());

describe('menu, start and answering', () => {
  let open;
  let game;
  before(async () => {
    open = await openGame();
    game = open.game;
  });
  after(() => open.close());

  test('the first payload is the menu, and the page shows its own menu', async () => {
    assert.equal(MENU_PAYLOAD.length, 336);
    const probe = await game.probe();
    assert.equal(probe.payloads, 1);
    assert.equal(probe.lastPayload, MENU_PAYLOAD);
    const shown = await open.page.evaluate(() => ({
      menu: !document.getElementById('menu').hidden,
      title: document.getElementById('menu-title').textContent,
      hud: !document.getElementById('hud').hidden,
      dialog: !document.getElementById('dialog').hidden,
      startHeight: document.getElementById('start').getBoundingClientRect().height,
    }));
    assert.deepEqual({ ...shown, startHeight: shown.startHeight >= 64 },
      { menu: true, title: 'Ondari', hud: false, dialog: false, startHeight: true });

    // No session has been written yet: the download control says so instead.
    // The stored log is read asynchronously; the note follows.
    await open.page.click('#download-log');
    await open.page.waitForFunction(() => document.getElementById('download-note').textContent !== '');
    assert.equal(await open.page.textContent('#download-note'), '아직 기록이 없습니다.');
    assert.equal((await game.probe()).lastPayload, MENU_PAYLOAD);
  });

  test('start gives level 1, question 1, score 0 with three answer blocks, and focuses the canvas', async () => {
    const p = await game.start();
    assert.deepEqual(p.leftLines, ['단계 1', '문항 1 / 5']);
    assert.deepEqual(p.rightLines, ['점수 0']);
    assert.deepEqual(blockRects(p), THREE_BUTTONS);
    assert.equal(p.blockPointer, false);
    const page = await open.page.evaluate(() => ({
      focusCalls: window.__ondariTest.focusCalls,
      focused: document.activeElement && document.activeElement.id,
      menuHidden: document.getElementById('menu').hidden,
      hud: document.getElementById('hud').textContent,
      blocks: [...document.querySelectorAll('#blocks .block')].map((b) => {
        const r = b.getBoundingClientRect();
        return [b.textContent, Math.round(r.left), Math.round(r.top), Math.round(r.width), Math.round(r.height)];
      }),
    }));
    assert.equal(page.focusCalls, 1);
    assert.equal(page.focused, 'canvas');
    assert.equal(page.menuHidden, true);
    assert.ok(page.hud.includes('어떤 마음인지 골라 주세요.'), page.hud);
    // At 1440 x 900 the canvas shows at full size: blocks sit on the game's rectangles.
    assert.deepEqual(page.blocks, p.contentBlocks.map((b) => [b.text, b.x, b.y, b.w, b.h]));
  });

  test('the answer texts let pointer input through to the canvas', async () => {
    const [x, y] = center(THREE_BUTTONS[0]);
    const hit = await open.page.evaluate(([cx, cy]) => document.elementFromPoint(cx, cy).id, [x, y]);
    assert.equal(hit, 'canvas');
  });

  test('actions that do not apply, or are not action names, are dropped', async () => {
    const before = await game.probe();
    // ("menu" leaves a running question, so it is not among them.)
    for (const value of ['start', 'Start', 'bogus', 'next', 'guide', 'restart', 42, {}, ' start']) {
      await game.queue(value);
      await game.settle();
    }
    const afterwards = await game.probe();
    assert.equal(afterwards.focusCalls, before.focusCalls);
    assert.equal(afterwards.lastPayload, before.lastPayload);
  });

  test('a click on the canvas over the first button answers it, then the next question follows', async () => {
    const [x, y] = center(THREE_BUTTONS[0]);
    await game.clickGame(x, y);
    const feedback = await game.waitForPayload((p) => p.toastText !== '');
    assert.ok([RIGHT, WRONG].includes(feedback.toastText), feedback.toastText);
    assert.deepEqual(feedback.leftLines, ['단계 1', '문항 1 / 5']);
    assert.deepEqual(feedback.rightLines, [feedback.toastText === RIGHT ? '점수 1' : '점수 0']);
    const toast = await open.page.evaluate(() => {
      const t = document.getElementById('toast');
      return { text: t.textContent, live: t.getAttribute('aria-live'), visible: getComputedStyle(t).visibility };
    });
    assert.deepEqual(toast, { text: feedback.toastText, live: 'polite', visible: 'visible' });

    // "next" belongs to the level-complete screen: dropped during the feedback.
    const focusBefore = (await game.probe()).focusCalls;
    await game.queue('next');
    await game.settle();
    assert.equal((await game.probe()).focusCalls, focusBefore);

    const next = await game.waitAfterFeedback();
    assert.deepEqual(next.leftLines, ['단계 1', '문항 2 / 5']);
    assert.deepEqual(next.rightLines, feedback.rightLines);
  });

  test('the arrow keys and Space answer from the keyboard', async () => {
    const before = await game.payload();
    await open.page.focus('#canvas');
    const textBefore = (await game.probe()).lastPayload;
    await open.page.keyboard.press('ArrowRight');
    await game.frames(2);
    // Moving the focus ring changes nothing the page shows.
    assert.equal((await game.probe()).lastPayload, textBefore);
    await open.page.keyboard.press('Space');
    const feedback = await game.waitForPayload((p) => p.toastText !== '');
    assert.ok([RIGHT, WRONG].includes(feedback.toastText), feedback.toastText);
    assert.deepEqual(feedback.leftLines, before.leftLines);
    await game.waitAfterFeedback();
  });

  test('a click between the buttons answers nothing', async () => {
    const before = await game.probe();
    await game.clickGame(720, 499); // the gap between the first two buttons
    await game.frames(3);
    const afterwards = await game.probe();
    assert.equal(afterwards.lastPayload, before.lastPayload);
  });
});

describe('levels, the session log and storage', () => {
  let open;
  let game;
  before(async () => {
    open = await openGame();
    game = open.game;
  });
  after(() => open.close());

  async function playLevel(levelNumber) {
    for (let q = 1; q <= 5; q += 1) {
      const p = await game.answerWithKeyboard();
      assert.deepEqual(p.leftLines, [`단계 ${levelNumber}`, `문항 ${q} / 5`]);
      await game.waitAfterFeedback();
    }
    return game.waitForPayload((p) => p.modalVisible);
  }

  test('a finished level shows its dialog with keyboard-reachable buttons', async () => {
    await game.start();
    const p = await playLevel(1);
    assert.equal(p.modalKicker, 'ROUND CLEAR');
    assert.equal(p.modalTitle, '단계를 마쳤습니다');
    assert.match(p.modalLines[0], /^이번 단계 점수 [0-5] \/ 5$/);
    assert.deepEqual([p.primaryAction, p.primaryLabel, p.secondaryAction, p.secondaryLabel],
      ['next', '다음 단계', 'menu', '처음 화면으로']);
    assert.equal(p.blockPointer, true);
    const dialog = await open.page.evaluate(() => ({
      kicker: document.getElementById('dialog-kicker').textContent,
      title: document.getElementById('dialog-title').textContent,
      lines: [...document.querySelectorAll('#dialog-lines li')].map((li) => li.textContent),
      buttons: [...document.querySelectorAll('#dialog-buttons button')].map((b) => [b.textContent,
        b.getBoundingClientRect().height >= 64]),
      focused: document.activeElement && document.activeElement.textContent,
      front: document.elementFromPoint(720, 450).closest('#dialog') !== null,
    }));
    assert.deepEqual(dialog, {
      kicker: '단계 완료',
      title: '단계를 마쳤습니다',
      lines: p.modalLines,
      buttons: [['다음 단계', true], ['처음 화면으로', true]],
      focused: '다음 단계',
      front: true,
    });
  });

  test('"menu" from the level-complete screen writes one stopped row; "start" opens a new session', async () => {
    assert.deepEqual(await game.logRows(), []);
    const focusBefore = (await game.probe()).focusCalls;
    // Tab to the second button and press it with the keyboard.
    await open.page.keyboard.press('Tab');
    await open.page.keyboard.press('Enter');
    await game.waitForPayload((p) => p.menuVisible);
    assert.equal((await game.probe()).focusCalls, focusBefore + 1);
    const rows = await game.logRows();
    assert.equal(rows.length, 1);
    assert.equal(rows[0][0], 'novari_53_emotion_recognition');
    assert.equal(rows[0][1], 'stopped');
    assert.equal(Number(rows[0][7]) + Number(rows[0][8]), 5, `five answers: ${rows[0].join()}`);

    const p = await game.start();
    assert.deepEqual(p.rightLines, ['점수 0']);
    assert.equal((await game.logRows()).length, 1);
  });

  test('"next" after level 7 gives level 8 with four answers', async () => {
    // The session opened by the last start: levels 1 to 7, then on.
    for (let level = 1; level <= 7; level += 1) {
      const done = await playLevel(level);
      assert.equal(done.primaryAction, 'next');
      if (level < 7) {
        await game.queue('next');
        await game.waitForPayload((p, l) => p.hudVisible && p.leftLines[0] === `단계 ${l}`, level + 1);
      }
    }
    await open.page.click('#dialog-buttons button[data-action="next"]');
    const p = await game.waitForPayload((q) => q.hudVisible && q.leftLines[0] === '단계 8');
    assert.deepEqual(p.leftLines, ['단계 8', '문항 1 / 5']);
    assert.equal(p.contentBlocks.length, 4);
    assert.equal(new Set(p.contentBlocks.map((b) => `${b.x},${b.y}`)).size, 4);
  });

  test('the session log survives a reload', async () => {
    // Escape leaves the running game: its row is the second.
    await open.page.focus('#canvas');
    await open.page.keyboard.press('Escape');
    await game.waitForPayload((p) => p.menuVisible);
    const before = await game.readLog();
    assert.equal(before.split('\r\n').filter(Boolean).length, 3, before);
    // Each row is in the browser's storage as soon as it is written.
    await open.page.reload();
    await game.waitForPayloadCount(1);
    assert.equal(await game.readLog(), before);
    const rows = await game.logRows();
    assert.deepEqual(rows.map((r) => r[1]), ['stopped', 'stopped']);

    // The menu offers the same text as a file.
    const [download] = await Promise.all([open.page.waitForEvent('download'), open.page.click('#download-log')]);
    const saved = await download.path();
    assert.equal(fs.readFileSync(saved, 'utf8'), before);
    assert.match(download.suggestedFilename(), /\.csv$/);
    assert.equal(Number(rows[1][7]) + Number(rows[1][8]), 35, `seven levels of answers: ${rows[1].join()}`);
  });
});

describe('touch on a half-size canvas and garbage from the page', () => {
  let open;
  let game;
  before(async () => {
    // 720 x 450 plus 40-pixel margins left and right: the canvas shows at half size.
    open = await openGame({ viewport: { width: 800, height: 450 }, hasTouch: true });
    game = open.game;
  });
  after(() => open.close());

  test('the metrics follow the canvas as shown', async () => {
    const m = await game.metrics();
    assert.deepEqual([m.left, m.top, m.width, m.height, m.viewportWidth, m.viewportHeight],
      [40, 0, 720, 450, 800, 450]);
  });

  test('consumeAction garbage never stops the loop', async () => {
    await open.page.evaluate(() => {
      const ui = window.__veltGameUi;
      const real = ui.consumeAction;
      const garbage = [
        () => 1, () => -3.5, () => NaN, () => Infinity, () => ({}), () => [1, 2], () => 'x'.repeat(100000),
        () => ({ toString() { throw new Error('no text'); } }), () => Symbol('odd'), () => true,
        () => { throw new Error('page failure'); },
      ];
      ui.consumeAction = () => (garbage.length ? garbage.shift()() : real());
      window.__garbageLeft = () => garbage.length;
    });
    // The game takes one answer a frame, and a game at rest runs frames only
    // when something wakes it.
    await open.page.waitForFunction(() => {
      window.Module.ondariWake();
      return window.__garbageLeft() === 0;
    }, null, { polling: 'raf' });
    await game.frames(2);
    assert.equal((await game.probe()).lastPayload.startsWith('{"menuVisible": true'), true);
    const p = await game.queue('start').then(() => game.waitForPayload((q) => q.hudVisible));
    assert.deepEqual(p.leftLines, ['단계 1', '문항 1 / 5']);
    // The start came through the page: the page's blocks are drawn at half size.
    const first = await open.page.evaluate(() => {
      const r = document.querySelector('#blocks .block').getBoundingClientRect();
      return [r.left, r.top, r.width, r.height];
    });
    assert.deepEqual(first, [40 + 80, 218, 274, 63]);
  });

  test('a touch lands on the button under it; a touch between buttons on none', async () => {
    const before = await game.probe();
    await game.tapGame(720, 499); // the gap between the first two buttons
    await game.frames(3);
    assert.equal((await game.probe()).lastPayload, before.lastPayload);

    const [x, y] = center(THREE_BUTTONS[1]);
    await game.tapGame(x, y);
    const m = await game.metrics();
    assert.deepEqual([m.clientX, m.clientY], [40 + x / 2, y / 2]);
    const feedback = await game.waitForPayload((p) => p.toastText !== '');
    assert.ok([RIGHT, WRONG].includes(feedback.toastText));
    await game.waitAfterFeedback();
  });

  test('the game maps a touch through the page metrics, not its own idea of the canvas', async () => {
    const before = await game.payload();
    // The page object claims the contact was on the first button; the finger is in the gap.
    const [bx, by] = center(THREE_BUTTONS[0]);
    const gap = await game.clientPoint(720, 499);
    await open.page.evaluate(([cx, cy]) => {
      window.__pageMetrics = window.__veltCanvasMetrics;
      window.__veltCanvasMetrics = { left: 40, top: 0, width: 720, height: 450, clientX: cx, clientY: cy };
    }, [40 + bx / 2, by / 2]);
    await game.look();
    await open.page.touchscreen.tap(gap.x, gap.y);
    const feedback = await game.waitForPayload((p, q) => p.toastText !== '' && p.leftLines[1] === q,
      before.leftLines[1]);
    assert.ok([RIGHT, WRONG].includes(feedback.toastText));
    await open.page.evaluate(() => { window.__veltCanvasMetrics = window.__pageMetrics; });
    await game.waitAfterFeedback();
  });

  // Each case replaces the page's metrics object; a touch must still answer.
  const badMetrics = [
    ['missing fields', '({})'],
    ['strings', "({ left: '40', top: '0', width: '720', height: '450', clientX: 'a', clientY: 'b' })"],
    ['NaN and zero size', '({ left: NaN, top: NaN, width: 0, height: 0, clientX: NaN, clientY: 1 })'],
    ['a number', '42'],
    ['null', 'null'],
    ['throwing getters', "({ get left() { throw new Error('x'); }, get clientX() { throw new Error('y'); } })"],
  ];
  for (const [name, source] of badMetrics) {
    test(`canvas metrics with ${name} never stop the loop`, async () => {
      let before = await game.payload();
      if (before.modalVisible) {
        await game.queue('next');
        before = await game.waitForPayload((p) => p.hudVisible);
      }
      const [x, y] = center(THREE_BUTTONS[0]);
      const point = await game.clientPoint(x, y);
      await open.page.evaluate((src) => {
        window.__pageMetrics = window.__pageMetrics || window.__veltCanvasMetrics;
        // eslint-disable-next-line no-eval
        window.__veltCanvasMetrics = (0, eval)(src);
      }, source);
      await game.look();
      await open.page.touchscreen.tap(point.x, point.y);
      const feedback = await game.waitForPayload((p, q) => p.toastText !== '' && p.leftLines[1] === q,
        before.leftLines[1]);
      assert.ok([RIGHT, WRONG].includes(feedback.toastText));
      await open.page.evaluate(() => { window.__veltCanvasMetrics = window.__pageMetrics; });
      await game.waitAfterFeedback();
    });
  }
});
