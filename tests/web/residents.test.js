// Who is playing, on the page: choosing, adding, renaming and removing a
// person over the menu (mouse, touch and keyboard), continuing a stopped
// game, and the files the browser keeps: the session log without names, the
// players file tied to it by started_at, the answer log's player column, and
// the report's sessions per person.
// Screenshots of the chooser go to ONDARI_SCREENSHOT_DIR (default
// build-web/screenshots), named people-*.png.
'use strict';

const { describe, test, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const { openGame, stopServer, summaryOf, LOG_FILE, WEB_DIR } = require('./harness.js');

const OUT = path.resolve(process.env.ONDARI_SCREENSHOT_DIR || path.join(WEB_DIR, 'screenshots'));
function shot(page, name) {
  fs.mkdirSync(OUT, { recursive: true });
  return page.screenshot({ path: path.join(OUT, `people-${name}.png`) });
}

after(() => stopServer());

const PLAYERS_FILE = 'novari_53_emotion_recognition_players.csv';
const ANSWER_LOG_FILE = 'novari_53_emotion_recognition_answers.csv';

// The fields of one CSV line (quoted fields may hold commas and quotes).
function csvFields(line) {
  const out = [];
  let at = 0;
  for (;;) {
    let value = '';
    if (line[at] === '"') {
      at += 1;
      for (;;) {
        const close = line.indexOf('"', at);
        value += line.slice(at, close);
        at = close + 1;
        if (line[at] !== '"') break;
        value += '"';
        at += 1;
      }
    } else {
      const comma = line.indexOf(',', at);
      const end = comma < 0 ? line.length : comma;
      value = line.slice(at, end);
      at = end;
    }
    out.push(value);
    if (at >= line.length) return out;
    at += 1;
  }
}

// A stored file as its header and rows of fields; every line ends in CR LF.
async function readCsv(page, file) {
  const text = await page.evaluate((f) => window.__ondariLogStore.csvText(f), file);
  if (text === '') return { header: '', rows: [] };
  assert.ok(text.endsWith('\r\n'), `${file} ends with CR LF`);
  const lines = text.split('\r\n').slice(0, -1);
  return { header: lines[0], rows: lines.slice(1).map(csvFields), text };
}

// Each name on the residents' list with its id.
async function residentIds(page) {
  const text = await page.evaluate(() => window.__ondariResidentStore.listText());
  const lines = text.split('\r\n').slice(0, -1);
  assert.equal(lines[0], 'player,added_at,last_played,continue_level,id,adapt_strength');
  return Object.fromEntries(lines.slice(1).map(csvFields).map((f) => [f[0], f[4]]));
}

function menuLine(page) {
  return page.evaluate(() => ({
    player: document.getElementById('player-name').textContent,
    continueShown: !document.getElementById('continue').hidden,
    continueLabel: document.getElementById('continue').textContent,
  }));
}

function chooserButtons(page) {
  return page.evaluate(() => [...document.querySelectorAll('#people-card .person')].map((b) => b.textContent));
}

// Presses a control the way the player would: a mouse click, a tap, or the
// keyboard (the focus moved to it with Tab, then Return).
async function press(page, selector, how) {
  if (how === 'touch') {
    await page.tap(selector);
  } else if (how === 'keyboard') {
    const focused = () => page.locator(selector).evaluate((el) => el === document.activeElement);
    for (let tries = 0; tries < 40 && !(await focused()); tries += 1) await page.keyboard.press('Tab');
    assert.ok(await focused(), `Tab reaches ${selector}`);
    await page.keyboard.press('Enter');
  } else {
    await page.click(selector);
  }
}

function buttonNamed(label) {
  return `#people-card button:text-is(${JSON.stringify(label)})`;
}

// Adds a person from the menu. The name goes in as an input method gives
// it: composed, then committed to the field.
async function addPerson(page, name, how = 'mouse') {
  await press(page, '#choose-player', how);
  await press(page, buttonNamed('새 이름 넣기'), how);
  await page.focus('#people-name');
  await page.keyboard.insertText(name);
  if (how === 'keyboard') await page.keyboard.press('Enter');
  else await press(page, buttonNamed('넣기'), how);
}

async function answers(game, count) {
  for (let i = 0; i < count; i += 1) {
    await game.answerWithKeyboard();
    await game.waitAfterFeedback();
  }
}

async function escapeToMenu(game) {
  await game.page.focus('#canvas');
  await game.page.keyboard.press('Escape');
  await game.waitForPayload((p) => p.menuVisible);
}

describe('two residents play three sessions', () => {
  test('a stopped game continues at the next level; the logs hold who played, the session log no names', async () => {
    const open = await openGame();
    const { game, page } = open;
    try {
      assert.deepEqual(await menuLine(page), { player: '손님', continueShown: false, continueLabel: '이어서 하기' });

      await addPerson(page, '김순자');
      await game.waitForPayload((p) => p.menuVisible && p.player === '김순자');
      assert.equal((await menuLine(page)).player, '김순자');

      // A whole level and one answer of level 2, then Escape.
      await game.start();
      await answers(game, 5);
      await game.waitForPayload((p) => p.modalVisible && p.primaryAction === 'next');
      await game.queue('next');
      await game.waitForPayload((p) => p.hudVisible && p.leftLines[0] === '단계 2');
      await answers(game, 1);
      await escapeToMenu(game);
      await game.waitForPayload((p) => p.continueLevel === 2);
      assert.deepEqual(await menuLine(page),
        { player: '김순자', continueShown: true, continueLabel: '이어서 하기 (2단계부터)' });
      await shot(page, 'menu');

      // Again with the menu's continue button: level 2 from its first question.
      await page.click('#continue');
      const resumed = await game.waitForPayload((p) => p.hudVisible && p.toastText === '');
      assert.deepEqual(resumed.leftLines, ['단계 2', '문항 1 / 5']);
      await answers(game, 1);
      await escapeToMenu(game);

      // Another person, started with Space: level 1.
      await addPerson(page, '이영희');
      await game.waitForPayload((p) => p.menuVisible && p.player === '이영희' && !p.continueLevel);
      assert.equal((await menuLine(page)).continueShown, false);
      await page.focus('#canvas');
      await page.keyboard.press('Space');
      const first = await game.waitForPayload((p) => p.hudVisible && p.toastText === '');
      assert.deepEqual(first.leftLines, ['단계 1', '문항 1 / 5']);
      await answers(game, 1);
      await escapeToMenu(game);

      const sessions = await readCsv(page, LOG_FILE);
      assert.equal(sessions.rows.length, 3);
      for (const row of sessions.rows) assert.equal(row.length, 12, row.join());
      assert.doesNotMatch(sessions.text, /김순자|이영희/);
      const started = sessions.rows.map((r) => r[2]);

      // The players file and the answer log name people and sessions by id;
      // the names are in the residents' list alone.
      const ids = await residentIds(page);
      assert.match(ids['김순자'], /^[0-9a-f]{8}$/);
      assert.match(ids['이영희'], /^[0-9a-f]{8}$/);
      const players = await readCsv(page, PLAYERS_FILE);
      assert.equal(players.header, 'started_at,player,session');
      assert.deepEqual(players.rows.map((r) => [r[0], r[1]]),
        [[started[0], ids['김순자']], [started[1], ids['김순자']], [started[2], ids['이영희']]]);
      const session = players.rows.map((r) => r[2]);
      for (const id of session) assert.match(id, /^[0-9a-f]{32}$/);
      assert.equal(new Set(session).size, 3, 'each session its own id');

      const answerLog = await readCsv(page, ANSWER_LOG_FILE);
      assert.match(answerLog.header, /,player,session,strength,mode$/);
      const byAnswer = answerLog.rows.map((r) => [r[1], r[3], r[11], r[12]]);
      assert.deepEqual(byAnswer, [
        ...Array(5).fill([started[0], '1', ids['김순자'], session[0]]),
        [started[0], '2', ids['김순자'], session[0]],
        [started[1], '2', ids['김순자'], session[1]],
        [started[2], '1', ids['이영희'], session[2]],
      ]);
      assert.doesNotMatch(players.text + answerLog.text, /김순자|이영희/);

      // The report counts each person's sessions from the same files.
      await page.click('#open-report');
      await page.locator('#report-frame').waitFor({ state: 'visible' });
      const summary = summaryOf(await page.evaluate(() => document.getElementById('report-frame').srcdoc));
      assert.equal(summary.rows_skipped, 0);
      assert.deepEqual(summary.people.map((p) => [p.name, p.sessions.total]).sort(), [['김순자', 2], ['이영희', 1]]);
      await page.click('#report-close');
      assert.deepEqual(game.problems, []);
    } finally {
      await open.close();
    }
  });
});

describe('the chooser by mouse, touch and keyboard', () => {
  for (const how of ['mouse', 'touch', 'keyboard']) {
    test(`${how}: add, choose, rename and remove; the list alone changes, the logs stay as they were`, async () => {
      const open = await openGame(how === 'touch' ? { hasTouch: true, isMobile: true } : {});
      const { game, page } = open;
      try {
        // A name typed key by key: its Space and C must not reach the game.
        await press(page, '#choose-player', how);
        await press(page, buttonNamed('새 이름 넣기'), how);
        await page.focus('#people-name');
        await page.keyboard.type('Kim, "C"');
        await page.keyboard.press('Enter');
        await game.waitForPayload((p) => p.menuVisible && p.player === 'Kim, "C"');
        await addPerson(page, '박철수', how);
        await game.waitForPayload((p) => p.player === '박철수');

        // Each plays one answer.
        for (const name of ['Kim, "C"', '박철수']) {
          await press(page, '#choose-player', how);
          await press(page, buttonNamed(name), how);
          await game.waitForPayload((p, n) => p.menuVisible && p.player === n, name);
          await game.start();
          await answers(game, 1);
          await escapeToMenu(game);
        }
        const ids = await residentIds(page);
        const players = await readCsv(page, PLAYERS_FILE);
        const answerLog = await readCsv(page, ANSWER_LOG_FILE);
        assert.deepEqual(players.rows.map((r) => r[1]), [ids['Kim, "C"'], ids['박철수']]);

        // Rename: the list alone changes; the logs name the person by id.
        await press(page, '#choose-player', how);
        await press(page, buttonNamed('고치기·지우기'), how);
        await press(page, buttonNamed('Kim, "C"'), how);
        await page.fill('#people-name', '김철');
        if (how === 'keyboard') await page.keyboard.press('Enter');
        else await press(page, buttonNamed('바꾸기'), how);
        await page.waitForSelector(buttonNamed('김철'));

        // Remove: asked first; "keep" keeps.
        await press(page, buttonNamed('박철수'), how);
        await press(page, buttonNamed('지우기'), how);
        assert.equal(await page.textContent('#people-title'), '박철수님을 지울까요?');
        if (how === 'touch') await shot(page, 'remove-question');
        await press(page, buttonNamed('지우지 않기'), how);
        assert.deepEqual((await chooserButtons(page)).sort(), ['김철', '박철수']);
        await press(page, buttonNamed('박철수'), how);
        await press(page, buttonNamed('지우기'), how);
        await press(page, `#people-card .danger:text-is("지우기")`, how);
        await page.waitForFunction(() => document.querySelectorAll('#people-card .person').length === 1);
        assert.deepEqual(await chooserButtons(page), ['김철']);
        await press(page, buttonNamed('고르기로 돌아가기'), how);
        await press(page, buttonNamed('돌아가기'), how);
        assert.equal(await page.isHidden('#people'), true);

        const sessions = await readCsv(page, LOG_FILE);
        assert.equal(sessions.rows.length, 2);
        // Renamed and removed, the logs are as they were: only appended to.
        assert.equal((await readCsv(page, PLAYERS_FILE)).text, players.text);
        assert.equal((await readCsv(page, ANSWER_LOG_FILE)).text, answerLog.text);
        const after = await residentIds(page);
        assert.deepEqual(after, { '김철': ids['Kim, "C"'] });
        // The removed person's answers stay, named by nobody, in the report.
        await page.click('#open-report');
        await page.locator('#report-frame').waitFor({ state: 'visible' });
        const summary = summaryOf(await page.evaluate(() => document.getElementById('report-frame').srcdoc));
        assert.deepEqual(summary.people.map((p) => [p.name, p.sessions.total]).sort(), [['김철', 1], ['지운 분', 1]]);
        await page.click('#report-close');
        // After a reload the list is still there, kept by the browser.
        await page.reload();
        await game.waitForPayloadCount(1);
        await page.click('#choose-player');
        assert.deepEqual(await chooserButtons(page), ['김철']);
        assert.deepEqual(game.problems, []);
      } finally {
        await open.close();
      }
    });
  }
});

describe('the faces\' strength follows a resident', () => {
  test('their stored answers set it; the staff\'s switch keeps their faces full', async () => {
    const open = await openGame();
    const { game, page } = open;
    try {
      await addPerson(page, '김순자');
      await game.waitForPayload((p) => p.menuVisible && p.player === '김순자');
      const id = (await residentIds(page))['김순자'];
      // Three right answers to every mood at full strength: 90 next.
      await page.evaluate(([file, player]) => {
        const header = 'game,started_at,answered_at,level,question,person,mood,options,chosen,correct,seconds,' +
          'player,session,strength,mode';
        ['happy', 'sad', 'angry', 'surprised', 'worried'].forEach((mood, m) => {
          for (let i = 1; i <= 3; i += 1) {
            window.__ondariLogStore.append(file, header, `novari_53_emotion_recognition,2023-11-14T09:00:00,` +
              `2023-11-14T09:0${m}:0${i},1,1,woman,${mood},${mood};calm,${mood},1,2.0,${player},5e55,100,training\r\n`);
          }
        });
      }, [ANSWER_LOG_FILE, id]);
      const strengths = async () => (await readCsv(page, ANSWER_LOG_FILE)).rows
        .filter((r) => r[12] !== '5e55').map((r) => [r[6], r[13]]);
      await game.start();
      await answers(game, 3);
      await escapeToMenu(game);
      const adapted = await strengths();
      assert.equal(adapted.length, 3);
      for (const [mood, strength] of adapted) assert.equal(strength, mood === 'calm' ? '0' : '90', mood);

      await page.click('#choose-player');
      await page.click(buttonNamed('고치기·지우기'));
      await page.click(buttonNamed('김순자'));
      await page.click(buttonNamed('표정 세기 맞추기 켜짐'));
      await page.waitForSelector(buttonNamed('표정 세기 맞추기 꺼짐'));
      assert.match(await page.evaluate(() => window.__ondariResidentStore.listText()), /,0\r\n$/);
      await page.keyboard.press('Escape');
      await page.keyboard.press('Escape');
      await page.keyboard.press('Escape');
      await game.waitForPayload((p) => p.menuVisible);
      await game.start();
      await answers(game, 3);
      await escapeToMenu(game);
      const full = (await strengths()).slice(3);
      assert.equal(full.length, 3);
      for (const [mood, strength] of full) assert.equal(strength, '100', mood);
      assert.deepEqual(game.problems, []);
    } finally {
      await open.close();
    }
  });
});

describe('a name a spreadsheet would run as a formula', () => {
  test('is a text cell in every file the page keeps and reads back as it was given', async () => {
    const open = await openGame();
    const { game, page } = open;
    try {
      const name = '=HYPERLINK("http://x.y/","a")';
      await addPerson(page, name);
      await game.waitForPayload((p, n) => p.menuVisible && p.player === n, name);
      await game.start();
      await answers(game, 1);
      await escapeToMenu(game);
      const cell = `"'=HYPERLINK(""http://x.y/"",""a"")"`;
      // The list alone holds the name, as a text cell; the logs name the person by id.
      for (const file of [PLAYERS_FILE, ANSWER_LOG_FILE]) {
        const text = (await readCsv(page, file)).text;
        assert.ok(!text.includes('HYPERLINK'), text);
      }
      const list = await page.evaluate(() => window.__ondariResidentStore.listText());
      assert.ok(list.includes(`\r\n${cell},`), list);

      // Renamed: the page reads and writes the list's cells itself.
      await page.click('#choose-player');
      await page.click(buttonNamed('고치기·지우기'));
      await page.click(buttonNamed(name));
      await page.fill('#people-name', '@SUM(1+1)');
      await page.click(buttonNamed('바꾸기'));
      await page.waitForSelector(buttonNamed('@SUM(1+1)'));
      const renamed = await page.evaluate(() => window.__ondariResidentStore.listText());
      assert.ok(renamed.includes(`\r\n"'@SUM(1+1)",`) && !renamed.includes('HYPERLINK'), renamed);
      await page.click(buttonNamed('고르기로 돌아가기'));
      await page.click(buttonNamed('돌아가기'));

      await page.click('#open-report');
      await page.locator('#report-frame').waitFor({ state: 'visible' });
      const summary = summaryOf(await page.evaluate(() => document.getElementById('report-frame').srcdoc));
      assert.equal(summary.rows_skipped, 0);
      assert.deepEqual(summary.people.map((p) => p.name), ['@SUM(1+1)']);
      await page.click('#report-close');
      assert.deepEqual(game.problems, []);
    } finally {
      await open.close();
    }
  });
});

describe('the chooser\'s pages and refusals', () => {
  test('thirteen people make two pages; a refused name says why and changes nothing', async () => {
    const open = await openGame({
      beforeGoto: (page) => page.addInitScript(() => {
        if (localStorage.getItem('ondari-test-seeded')) return;
        localStorage.setItem('ondari-test-seeded', '1');
        for (let i = 1; i <= 13; i += 1) {
          const name = `주민 ${String(i).padStart(2, '0')}`;
          localStorage.setItem(`ondari-resident:${name}`, JSON.stringify({
            name, addedAt: `2025-01-01T10:00:${String(i).padStart(2, '0')}`, lastPlayed: '', continueLevel: 0,
          }));
        }
      }),
    });
    const { game, page } = open;
    try {
      await page.click('#choose-player');
      await shot(page, 'chooser');
      const first = await chooserButtons(page);
      assert.equal(first.length, 12);
      assert.equal(first[0], '주민 13', 'the newest first');
      assert.equal(await page.isDisabled(buttonNamed('◀ 앞 쪽')), true);
      await page.click(buttonNamed('뒤 쪽 ▶'));
      assert.deepEqual(await chooserButtons(page), ['주민 01']);

      const refusals = [
        ['손님', '‘손님’은 이름으로 쓸 수 없습니다.'],
        ['   ', '이름을 넣어 주세요.'],
        ['가'.repeat(31), '이름이 너무 깁니다. 30자까지 넣을 수 있습니다.'],
      ];
      for (const [typed, problem] of refusals) {
        await page.click(buttonNamed('새 이름 넣기'));
        await page.fill('#people-name', typed);
        await page.click(buttonNamed('넣기'));
        await page.waitForFunction((t) => document.querySelector('.people-problem').textContent === t, problem);
        if (typed === '손님') await shot(page, 'add-refused');
        await page.keyboard.press('Escape');
      }
      assert.deepEqual(await chooserButtons(page), ['주민 01'], 'still the second page, nobody added');
      // Renaming onto a name in use.
      await page.click(buttonNamed('고치기·지우기'));
      await page.click(buttonNamed('주민 13'));
      await page.fill('#people-name', '주민 12');
      await page.click(buttonNamed('바꾸기'));
      await page.waitForFunction(() => document.querySelector('.people-problem').textContent === '같은 이름이 이미 있습니다.');
      // Escape steps back to the list, to choosing, and to the menu.
      for (let i = 0; i < 3; i += 1) await page.keyboard.press('Escape');
      assert.equal(await page.isHidden('#people'), true);
      assert.equal((await game.payload()).menuVisible, true);
      assert.equal((await menuLine(page)).player, '손님');
      assert.deepEqual(game.problems, []);
    } finally {
      await open.close();
    }
  });

  test('the chooser passes the accessibility audit', async () => {
    const open = await openGame();
    try {
      await open.page.click('#choose-player');
      assert.deepEqual(await open.game.accessibilityViolations(), []);
      await open.page.click(buttonNamed('새 이름 넣기'));
      assert.deepEqual(await open.game.accessibilityViolations(), []);
    } finally {
      await open.close();
    }
  });
});
