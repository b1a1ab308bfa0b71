// An accessibility audit of the page with axe-core (WCAG 2.0, 2.1 and 2.2 A
// and AA, and the best practices) on every screen the page shows: the menu, a
// question, its feedback, the level-complete, game-complete and guide dialogs,
// and the turn-sideways message.
'use strict';

const assert = require('node:assert/strict');
const { after, before, describe, test } = require('node:test');
const { openGame, stopServer } = require('./harness.js');

after(() => stopServer());

// The game-complete dialog as the game hands it over after the hundredth
// answer; shown from this payload so the audit needs no whole game.
const GAME_COMPLETE = {
  menuVisible: false, hudVisible: false, modalVisible: true, blockPointer: true,
  leftLines: [], rightLines: [], centerLine: '', contentBlocks: [], toastText: '',
  modalKicker: 'COMPLETE', modalTitle: '모든 단계를 마쳤습니다',
  modalBody: '처음 화면으로 돌아가면 다시 처음부터 시작할 수 있습니다.', modalLines: ['전체 점수 87 / 100'],
  primaryAction: 'menu', primaryLabel: '처음 화면으로', secondaryAction: '', secondaryLabel: '',
};

const format = (violations) => violations.map((v) => `${v.id}: ${v.help}\n  ${v.nodes.join('\n  ')}`).join('\n');

describe('no accessibility violation on any screen', () => {
  let open;
  let game;
  before(async () => {
    open = await openGame();
    game = open.game;
  });
  after(() => open.close());

  const audit = async (what) => {
    const violations = await game.accessibilityViolations();
    assert.deepEqual(violations, [], `${what}:\n${format(violations)}`);
  };

  test('menu', () => audit('menu'));

  test('guide', async () => {
    await open.page.click('#guide');
    await game.waitForPayload((p) => p.modalVisible && p.modalKicker === 'GUIDE');
    await audit('guide');
    await open.page.click('#dialog-buttons button');
    await game.waitForPayload((p) => p.menuVisible);
  });

  test('question and feedback', async () => {
    await game.start();
    await audit('question');
    await game.answerWithKeyboard();
    await audit('feedback');
    await game.waitAfterFeedback();
  });

  test('level complete', async () => {
    for (let q = 2; q <= 5; q += 1) {
      await game.answerWithKeyboard();
      await game.waitAfterFeedback();
    }
    await game.waitForPayload((p) => p.modalVisible && p.modalKicker === 'ROUND CLEAR');
    await audit('level complete');
  });

  test('game complete', async () => {
    await open.page.click('#dialog-buttons button[data-action="menu"]');
    await game.waitForPayload((p) => p.menuVisible);
    // The game stays in the menu and sends nothing new, so this stays shown.
    await open.page.evaluate((p) => window.__veltGameUi.setState(JSON.stringify(p)), GAME_COMPLETE);
    assert.equal(await open.page.textContent('#dialog-title'), '모든 단계를 마쳤습니다');
    await audit('game complete');
  });
});

test('no accessibility violation on the turn-sideways message', async () => {
  const open = await openGame({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true });
  try {
    assert.equal(await open.page.evaluate(() => !document.getElementById('turn').hidden), true);
    const violations = await open.game.accessibilityViolations();
    assert.deepEqual(violations, [], format(violations));
  } finally {
    await open.close();
  }
});
