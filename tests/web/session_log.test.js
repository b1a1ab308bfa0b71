// The session log in the browser (rows from several tabs of one profile all
// stay, a tab closed or reloaded mid-game leaves its "stopped" row), and the
// page's icon.
'use strict';

const { describe, test, after } = require('node:test');
const assert = require('node:assert/strict');
const { openGame, stopServer } = require('./harness.js');

after(() => stopServer());

// Data rows of a CSV text, checked to start with exactly one header.
function rowsOf(csv) {
  const lines = csv.split('\r\n');
  assert.equal(lines[0], 'game,status,started_at,ended_at,duration_seconds,language,levels_cleared,'
    + 'correct_actions,wrong_actions,hints_used,restarts,score');
  assert.equal(lines[lines.length - 1], '', 'the text ends with CR LF');
  const rows = lines.slice(1, -1).map((line) => line.split(','));
  for (const row of rows) assert.equal(row.length, 12, row.join());
  return rows;
}

const answers = (row) => Number(row[7]) + Number(row[8]);

// A player plays in the tab in front: a tab behind another gets no animation
// frames, and its answer's message would wait until it comes to the front.
async function answer(game, count) {
  await game.page.bringToFront();
  for (let i = 0; i < count; i += 1) {
    await game.answerWithKeyboard();
    await game.waitAfterFeedback();
  }
}

async function leaveWithEscape(game) {
  await game.page.bringToFront();
  await game.page.focus('#canvas');
  await game.page.keyboard.press('Escape');
  await game.waitForPayload((p) => p.menuVisible);
}

describe('several tabs of one browser profile', () => {
  test('each tab finishes a session while the other plays; one download holds both rows', async () => {
    const open = await openGame();
    try {
      const first = open.game;
      const second = await open.openTab();
      // Both sessions are open at once, and each tab loaded the log before
      // the other wrote its row.
      await first.start();
      await second.start();
      await answer(first, 1);
      await answer(second, 2);
      await leaveWithEscape(first);
      await leaveWithEscape(second);

      for (const game of [first, second]) {
        const rows = rowsOf(await game.downloadLog());
        assert.deepEqual(rows.map((r) => r[1]), ['stopped', 'stopped']);
        assert.deepEqual(rows.map(answers).sort(), [1, 2]);
      }
      // A tab opened afterwards sees both as well.
      const third = await open.openTab();
      assert.deepEqual(rowsOf(await third.downloadLog()).map(answers).sort(), [1, 2]);
      assert.deepEqual([...first.problems, ...second.problems, ...third.problems], []);
    } finally {
      await open.close();
    }
  });
});

describe('a tab that goes away mid-game', () => {
  for (const how of ['closed', 'reloaded']) {
    test(`${how} after two answers: its session is one "stopped" row with 2 answers`, async () => {
      const open = await openGame();
      try {
        let game = open.game;
        await game.start();
        await answer(game, 2);
        if (how === 'closed') {
          await game.page.close();
          game = await open.openTab();
        } else {
          await game.page.reload();
          await game.waitForPayloadCount(1);
        }
        const rows = rowsOf(await game.downloadLog());
        assert.equal(rows.length, 1, rows.join('\n'));
        assert.equal(rows[0][1], 'stopped');
        assert.equal(answers(rows[0]), 2);
        assert.deepEqual(game.problems, []);
      } finally {
        await open.close();
      }
    });
  }
});

describe('the page icon', () => {
  test('the favicon is the application icon, in SVG and PNG', async () => {
    const open = await openGame();
    try {
      const icons = await open.page.evaluate(async () => Promise.all(
        [...document.querySelectorAll('link[rel="icon"]')].map(async (link) => {
          const r = await fetch(link.href);
          return [link.getAttribute('href'), r.status, r.headers.get('content-type')];
        }),
      ));
      assert.deepEqual(icons, [['ondari.svg', 200, 'image/svg+xml'], ['ondari_32.png', 200, 'image/png']]);
    } finally {
      await open.close();
    }
  });
});
