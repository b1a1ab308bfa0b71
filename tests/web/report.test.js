// The staff report in the browser build: "기록 보기" in the page's menu shows
// the report that the game makes from the stored logs, in a sandbox; its
// figures match the answers given. Also the answer log's download and the
// right answer's mark on the canvas after a wrong answer.
'use strict';

const assert = require('node:assert/strict');
const { after, before, describe, test } = require('node:test');
const { openGame, stopServer, summaryOf } = require('./harness.js');

const RIGHT = '맞았습니다.';
const ANSWER_LOG = 'novari_53_emotion_recognition_answers.csv';
const PLAYERS_LOG = 'novari_53_emotion_recognition_players.csv';
const SUCCESS = [73, 171, 112];
const WHITE = [255, 255, 255];
const FOUR_BUTTONS = [[160, 436, 548, 126], [732, 436, 548, 126], [160, 586, 548, 126], [732, 586, 548, 126]];

after(() => stopServer());

// Answers the open question with Space and, in the same animation frame as
// the feedback's payload, reads the canvas 4 px inside each button's left
// edge: the colours there, and whether the answer was right.
async function answerAndLookAtButtons(game, page) {
  const before = await game.payload();
  await page.focus('#canvas');
  await page.keyboard.press('Space');
  const handle = await page.waitForFunction(({ left, buttons }) => {
    const p = JSON.parse(window.__ondariTest.lastPayload);
    if (p.toastText === '' || p.leftLines.join() !== left) return false;
    const canvas = document.getElementById('canvas');
    const ctx = canvas.getContext('2d');
    const edges = buttons.map(([x, y, , h]) => Array.from(ctx.getImageData(x + 4, y + Math.floor(h / 2), 1, 1).data.slice(0, 3)));
    return { toast: p.toastText, edges, blocks: p.contentBlocks.length };
  }, { left: before.leftLines.join(), buttons: FOUR_BUTTONS }, { polling: 'raf', timeout: 30000 });
  const seen = await handle.jsonValue();
  await game.waitAfterFeedback();
  return { right: seen.toast === RIGHT, edges: seen.edges.slice(0, seen.blocks) };
}

describe('기록 보기', () => {
  let open;
  let game;
  let page;
  const answers = [];
  before(async () => {
    open = await openGame();
    game = open.game;
    page = open.page;
    await game.start();
    for (let i = 0; i < 4; i += 1) answers.push(await answerAndLookAtButtons(game, page));
    await page.focus('#canvas');
    await page.keyboard.press('Escape');
    await game.waitForPayload((p) => p.menuVisible);
  });
  after(() => open.close());

  test('after a wrong answer one button, the right one, is outlined in green; after a right one none', () => {
    const same = (a, b) => a.every((v, i) => v === b[i]);
    for (const a of answers) {
      const marked = a.edges.filter((c) => same(c, SUCCESS)).length;
      assert.equal(marked, a.right ? 0 : 1, JSON.stringify(a));
      assert.equal(a.edges.filter((c) => same(c, WHITE)).length, a.edges.length - marked, JSON.stringify(a));
    }
  });

  test('the report shows the same figures as the answers given, in a sandbox', async () => {
    const right = answers.filter((a) => a.right).length;
    await page.click('#open-report');
    const frame = page.locator('#report-frame');
    await frame.waitFor({ state: 'visible' });
    const shown = await page.evaluate(() => {
      const f = document.getElementById('report-frame');
      return { sandbox: f.getAttribute('sandbox'), srcdoc: f.srcdoc, reach: f.contentDocument === null };
    });
    assert.equal(shown.sandbox, '', 'no scripts, no same origin');
    assert.equal(shown.reach, true, 'the page cannot reach into the report, nor the report into the page');
    const s = summaryOf(shown.srcdoc);
    assert.deepEqual(s.sessions, { total: 1, completed: 0, stopped: 1 });
    assert.deepEqual(s.answers, { total: 4, correct: right, percent_correct: Math.floor((200 * right + 4) / 8) });
    assert.equal(s.answer_rows, 4);
    assert.equal(s.rows_skipped, 0);
    assert.equal(s.per_session[0].highest_level, 1);
    assert.equal(s.per_mood.reduce((n, m) => n + m.answers, 0), 4);
    assert.equal(s.per_mood.reduce((n, m) => n + m.correct, 0), right);
    // Nobody was chosen: the one person is the guests, with a page of their own.
    assert.deepEqual(s.people.map((p) => [p.name, p.sessions.total]), [['손님', 1]]);
    assert.equal(s.period.name, 'all');
    // The report's own text reached the frame's document.
    const inside = page.frameLocator('#report-frame');
    assert.equal(await inside.locator('h1').textContent(), '온다리 훈련 기록');
    // The card stands in the middle of a window wider than it.
    const card = await page.evaluate(() => {
      const box = document.querySelector('.report-card').getBoundingClientRect();
      return { left: box.left, right: window.innerWidth - box.right };
    });
    assert.ok(card.left > 50 && Math.abs(card.left - card.right) <= 2, JSON.stringify(card));
    await page.screenshot({ path: `${process.env.ONDARI_TEST_OUTPUT || '/tmp'}/web_report.png` }).catch(() => {});

    await page.click('#report-close');
    assert.equal(await page.locator('#report').isHidden(), true);
  });

  test('the period is chosen in the report: this month counts the game, last month does not', async () => {
    await page.click('#open-report');
    await page.locator('#report-frame').waitFor({ state: 'visible' });
    const srcdoc = () => page.evaluate(() => document.getElementById('report-frame').srcdoc);
    const pressed = () => page.$$eval('[data-period]', (bs) => bs.filter((b) => b.getAttribute('aria-pressed') === 'true')
      .map((b) => b.dataset.period));
    assert.deepEqual(await pressed(), ['all']);

    await page.click('[data-period="this-month"]');
    await page.waitForFunction(() => /"name":"this-month"/.test(document.getElementById('report-frame').srcdoc));
    let s = summaryOf(await srcdoc());
    assert.deepEqual(await pressed(), ['this-month']);
    assert.equal(s.sessions.total, 1);
    assert.equal(s.people[0].per_level[0].level, 1);

    await page.click('[data-period="last-month"]');
    await page.waitForFunction(() => /"name":"last-month"/.test(document.getElementById('report-frame').srcdoc));
    s = summaryOf(await srcdoc());
    assert.equal(s.sessions.total, 0);
    assert.equal(s.people[0].name, '손님', 'the guests are still listed, without figures');
    const inside = page.frameLocator('#report-frame');
    assert.equal(await inside.locator('section.person').count(), 0);
    await page.screenshot({ path: `${process.env.ONDARI_TEST_OUTPUT || '/tmp'}/web_report_last_month.png` }).catch(() => {});

    await page.click('[data-period="all"]');
    await page.waitForFunction(() => /"name":"all"/.test(document.getElementById('report-frame').srcdoc));
    await page.click('#report-close');
  });

  test('who played comes from the players\' store: the name, commas and quotes in it, heads a page of its own', async () => {
    await page.click('#open-report');
    await page.locator('#report-frame').waitFor({ state: 'visible' });
    const before = summaryOf(await page.evaluate(() => document.getElementById('report-frame').srcdoc));
    const startedAt = before.per_session[0].started_at;
    const name = '박영자 "꽃님", 2층';
    // A resident on the page's list, and a players row naming the session
    // (its id, from its answer rows) and her id, as the game writes them.
    await page.evaluate(([file, started, person]) => window.__ondariLogStore.csvText(file.answers).then((text) => {
      const session = text.split('\r\n')[1].split(',')[12];
      const store = window.__ondariResidentStore;
      store.add(person, started);
      const row = store.listText().split('\r\n').find((line) => line.startsWith('"'));
      const id = row.split(',').slice(-2)[0];
      return window.__ondariLogStore.append(file.players, 'started_at,player,session',
        `${started},${id},${session}\r\n`);
    }), [{ answers: ANSWER_LOG, players: PLAYERS_LOG }, startedAt, name]);
    await page.click('#report-close');
    await page.click('#open-report');
    await page.waitForFunction(() => /박영자/.test(document.getElementById('report-frame').srcdoc));
    const html = await page.evaluate(() => document.getElementById('report-frame').srcdoc);
    const s = summaryOf(html);
    assert.deepEqual(s.people.map((p) => [p.name, p.sessions.total]), [[name, 1]]);
    const inside = page.frameLocator('#report-frame');
    assert.equal(await inside.locator('section.person h2').textContent(), name);

    // The name in the overview leads to the person's section inside the
    // report; the frame stays on the report.
    await inside.locator('a[href="#person-1"]').click();
    await game.frames(2);
    const frame = page.frames().find((f) => f !== page.mainFrame());
    assert.match(frame.url(), /^about:srcdoc/);
    assert.equal(await inside.locator('h1').textContent(), '온다리 훈련 기록');
    const heading = await inside.locator('section.person h2').boundingBox();
    const shown = await page.locator('#report-frame').boundingBox();
    assert.ok(heading.y - shown.y < 100, `the section is scrolled to the top (${heading.y - shown.y} px below)`);
    await page.screenshot({ path: `${process.env.ONDARI_TEST_OUTPUT || '/tmp'}/web_report_person.png` }).catch(() => {});
    await page.click('#report-close');
  });

  test('a hostile row in the stored log is skipped and counted, and nothing in it runs', async () => {
    await page.evaluate((file) => window.__ondariLogStore.append(file,
      'game,started_at,answered_at,level,question,person,mood,options,chosen,correct,seconds',
      'novari_53_emotion_recognition,</script><img src=x onerror="parent.__pwned=1">,x\r\n'), ANSWER_LOG);
    await page.click('#open-report');
    await page.locator('#report-frame').waitFor({ state: 'visible' });
    const html = await page.evaluate(() => document.getElementById('report-frame').srcdoc);
    assert.equal(summaryOf(html).rows_skipped, 1);
    assert.ok(!html.includes('<img'), 'no text of the log reaches the page');
    await game.frames(5);
    assert.equal(await page.evaluate(() => window.__pwned), undefined);
    await page.keyboard.press('Escape');
    assert.equal(await page.locator('#report').isHidden(), true);
  });

  test('the answer log downloads from the menu: a header and one row per answer', async () => {
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#download-answers')]);
    assert.equal(download.suggestedFilename(), 'ondari_answers.csv');
    const path = await download.path();
    const text = require('fs').readFileSync(path, 'utf8');
    const lines = text.split('\r\n');
    assert.equal(lines[0],
      'game,started_at,answered_at,level,question,person,mood,options,chosen,correct,seconds,player,session,strength,mode');
    const rows = lines.filter((l) => l.startsWith('novari_53_emotion_recognition,2'));
    assert.equal(rows.length, 4);
    for (const row of rows) assert.match(row, /,[0-9a-f]{32},100,training$/, 'the session id, the strength and the mode, as in the stored rows');
  });
});
