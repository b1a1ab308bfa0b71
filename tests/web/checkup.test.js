// The check-up on the page: offered to a named resident only; 36 faces, the
// six words on every one, no message and no score; its thanks at the end;
// one left part-way is kept as stopped; the logs' rows of mode checkup and
// the report's check-ups. A screenshot of its first face goes to
// ONDARI_SCREENSHOT_DIR (default build-web/screenshots) as checkup-question.png.
'use strict';

const { describe, test, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const { openGame, stopServer, summaryOf, LOG_FILE, WEB_DIR } = require('./harness.js');

const OUT = path.resolve(process.env.ONDARI_SCREENSHOT_DIR || path.join(WEB_DIR, 'screenshots'));
const ANSWER_LOG_FILE = 'novari_53_emotion_recognition_answers.csv';
const WORDS = ['기쁨', '슬픔', '화남', '놀람', '걱정', '편안함'];

after(() => stopServer());

async function rowsOf(page, file) {
  const text = await page.evaluate((f) => window.__ondariLogStore.csvText(f), file);
  return text.split('\r\n').filter((line) => line !== '').slice(1).map((line) => line.split(','));
}

async function addPerson(page, name) {
  await page.click('#choose-player');
  await page.click('#people-card button:text-is("새 이름 넣기")');
  await page.focus('#people-name');
  await page.keyboard.insertText(name);
  await page.click('#people-card button:text-is("넣기")');
}

// Answers faces with Space (the first word): each goes straight to the next
// face, with no message in between.
async function answerFaces(game, from, to) {
  for (let face = from; face < to; face += 1) {
    const shown = await game.waitForPayload((p, f) => p.hudVisible && p.leftLines[1] === `문항 ${f} / 36`, face + 1);
    assert.deepEqual(shown.leftLines, ['표정 읽기 확인', `문항 ${face + 1} / 36`]);
    assert.deepEqual(shown.rightLines, [], 'no score');
    assert.equal(shown.toastText, '', 'no message');
    assert.deepEqual(shown.contentBlocks.map((b) => b.text), WORDS);
    await game.page.focus('#canvas');
    await game.page.keyboard.press('Space');
  }
}

describe('the check-up', () => {
  test('a resident takes one whole and leaves one part-way; the report shows both', async () => {
    const open = await openGame();
    const { game, page } = open;
    try {
      await game.waitForPayload((p) => p.menuVisible);
      assert.equal(await page.locator('#checkup').isHidden(), true, 'not for a guest');
      await addPerson(page, '김순자');
      const fresh = await game.waitForPayload((p) => p.menuVisible && p.player === '김순자' && p.checkupLine !== '');
      assert.equal(fresh.checkupLine, '아직 표정 읽기 확인을 하지 않았습니다.');
      assert.equal(await page.locator('#checkup').isVisible(), true);

      await page.click('#checkup');
      await game.waitForPayload((p) => p.hudVisible && p.leftLines[0] === '표정 읽기 확인');
      fs.mkdirSync(OUT, { recursive: true });
      await page.screenshot({ path: path.join(OUT, 'checkup-question.png') });
      await answerFaces(game, 0, 36);
      const end = await game.waitForPayload((p) => p.modalVisible);
      assert.equal(end.modalTitle, '수고하셨습니다');
      assert.equal(end.modalKicker, 'CHECKUP');
      assert.deepEqual(end.modalLines, [], 'no score');

      await game.queue('menu');
      // The page reads the log store, then the game words the line.
      const menu = await game.waitForPayload((p) => p.menuVisible && p.checkup === true && p.checkupLine !== '');
      assert.match(menu.checkupLine, /^지난 확인: \d+월 \d+일$/);
      assert.equal(await page.locator('#checkup-line').textContent(), menu.checkupLine);
      await page.click('#checkup');
      await answerFaces(game, 0, 2);
      await game.waitForPayload((p) => p.leftLines[1] === '문항 3 / 36');
      await game.queue('menu');
      await game.waitForPayload((p) => p.menuVisible);

      const sessions = await rowsOf(page, LOG_FILE);
      assert.deepEqual(sessions.map((r) => r[1]), ['completed', 'stopped']);
      const answers = await rowsOf(page, ANSWER_LOG_FILE);
      assert.equal(answers.length, 38);
      for (const row of answers) {
        assert.equal(row[14], 'checkup');
        assert.equal(row[7], 'happy;sad;angry;surprised;worried;calm');
      }

      await page.click('#open-report');
      await page.locator('#report-frame').waitFor({ state: 'visible' });
      const summary = summaryOf(await page.evaluate(() => document.getElementById('report-frame').srcdoc));
      const person = summary.people.find((p) => p.name === '김순자');
      // Both may have begun in one second here: in either order.
      const byStatus = Object.fromEntries(person.checkups.map((c) => [c.status, c]));
      assert.equal(person.checkups.length, 2);
      assert.equal(byStatus.completed.answers, 36);
      assert.equal(byStatus.completed.correct, 6, 'the first word is right on the six happy faces');
      assert.equal(byStatus.stopped.answers, 2);
      assert.equal(person.sessions.total, 0, 'no training game');
      await page.click('#report-close');
      assert.deepEqual(game.problems, []);
    } finally {
      await open.close();
    }
  });
});
