// Two tablets, a desktop and the real centre (ONDARI_CENTRE, serving the
// browser build with --web): the tablets paired through "센터에 연결" with a
// code from --pair-code, the real desktop program (ONDARI_DESKTOP) with
// --centre URL --pair CODE, each playing as residents; a resident added on
// one tablet goes on on the other and is on the desktop's list; the centre
// killed while a tablet sends and started again; a revoked tablet refused
// until it is paired again; every row in the centre's folder exactly once,
// and the staff's report over them showing every device's residents.
'use strict';

const assert = require('node:assert/strict');
const { spawn, spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { after, before, test } = require('node:test');
const { launchBrowser, startCentre, watchGame, WEB_DIR } = require('./harness.js');

const CENTRE = process.env.ONDARI_CENTRE;
const skip = !CENTRE || !fs.existsSync(CENTRE) ? 'ONDARI_CENTRE is not built' : false;
const DESKTOP = process.env.ONDARI_DESKTOP;
const GAME = 'novari_53_emotion_recognition';
const ANSWER_HEADER = 'game,started_at,answered_at,level,question,person,mood,options,chosen,correct,seconds,' +
  'player,session,strength,mode';
const LOGS = { sessions: `${GAME}_sessions.csv`, answers: `${GAME}_answers.csv`, players: `${GAME}_players.csv` };

let data;
let centre = null;
let url;

// The centre on 127.0.0.1 (the port given, or any); its address.
function serveCentre(port = 0) {
  const started = startCentre(CENTRE, ['--data', data, '--listen', `127.0.0.1:${port}`, '--web', WEB_DIR]);
  centre = started.centre;
  return started.url;
}

function stopCentre() {
  const stopping = centre;
  centre = null;
  if (!stopping || stopping.exitCode !== null) return Promise.resolve();
  return new Promise((resolve) => {
    stopping.on('exit', resolve);
    stopping.kill('SIGKILL');
  });
}

function centreCommand(...args) {
  return centreCommandWith('', ...args);
}

function centreCommandWith(input, ...args) {
  const run = spawnSync(CENTRE, ['--data', data, ...args], { encoding: 'utf8', input });
  assert.equal(run.status, 0, run.stderr);
  return run.stdout.trim();
}

// The rows of one of the centre's logs, header left out.
function centreRows(file) {
  const p = path.join(data, file);
  if (!fs.existsSync(p)) return [];
  return fs.readFileSync(p, 'utf8').split('\r\n').filter(Boolean).slice(1);
}

before(async () => {
  if (skip) return;
  data = fs.mkdtempSync(path.join(os.tmpdir(), 'ondari-centre-tablets-'));
  url = await serveCentre();
});

after(async () => {
  await stopCentre();
  if (data) fs.rmSync(data, { recursive: true, force: true });
});

// A tablet: a browser of its own (its own storage) with the game from the centre.
async function openTablet() {
  const browser = await launchBrowser({ hasTouch: true, viewport: { width: 1280, height: 800 } });
  const game = watchGame(browser.page);
  await browser.page.goto(url + '/?face_onset=off');
  await game.waitForPayloadCount(1);
  await game.waitForReady();
  return { ...browser, game };
}

const SHOTS = path.resolve(process.env.ONDARI_SCREENSHOT_DIR || path.join(WEB_DIR, 'screenshots'));

// The staff pair the tablet through the menu's "센터에 연결" (the dialog
// checked with axe and shown in screenshots when told).
async function pair(tablet, { check = false } = {}) {
  const { page, game } = tablet;
  const look = async (name) => {
    if (!check) return;
    assert.deepEqual(await game.accessibilityViolations(), [], name);
    fs.mkdirSync(SHOTS, { recursive: true });
    await page.screenshot({ path: path.join(SHOTS, `centre-${name}.png`) });
  };
  await page.tap('#centre-link');
  await page.waitForSelector('#centre-code');
  await page.fill('#centre-code', '12345');
  await page.tap('#centre button[type="submit"]');
  await page.waitForFunction(() => document.getElementById('centre-problem').textContent === '숫자 여섯 개를 넣어 주세요.');
  await look('code');
  await page.fill('#centre-code', centreCommand('--pair-code'));
  await page.tap('#centre button[type="submit"]');
  await page.waitForSelector('.centre-connected');
  await look('connected');
  await page.tap('#centre button:text-is("닫기")');
}

// A round of sending now; what the page's sender says after it.
function send(tablet) {
  return tablet.page.evaluate(async () => {
    await window.__ondariTest.centre.sendNow();
    return window.__ondariTest.centre.status();
  });
}

function personButton(name) {
  return `#people-card button:text-is(${JSON.stringify(name)})`;
}

async function addResident(tablet, name) {
  const { page, game } = tablet;
  await page.tap('#choose-player');
  await page.tap(personButton('새 이름 넣기'));
  await page.focus('#people-name');
  await page.keyboard.insertText(name);
  await page.tap(personButton('넣기'));
  await game.waitForPayload((p, n) => p.menuVisible && p.player === n, name);
}

async function chooseResident(tablet, name) {
  const { page, game } = tablet;
  await page.tap('#choose-player');
  await page.tap(personButton(name));
  await game.waitForPayload((p, n) => p.menuVisible && p.player === n, name);
}

// Renames a resident, or with to null removes them, through the chooser.
async function changeResident(tablet, name, to) {
  const { page } = tablet;
  await page.tap('#choose-player');
  await page.tap(personButton('고치기·지우기'));
  await page.tap(personButton(name));
  if (to === null) {
    await page.tap(personButton('지우기'));
    await page.tap('#people-card .danger:text-is("지우기")');
    await page.waitForSelector(personButton(name), { state: 'detached' });
  } else {
    await page.fill('#people-name', to);
    await page.tap(personButton('바꾸기'));
    await page.waitForSelector(personButton(to));
  }
  await page.tap(personButton('고르기로 돌아가기'));
  await page.tap(personButton('돌아가기'));
}

async function names(tablet) {
  return (await residentsOf(tablet)).map((r) => r.name).sort();
}

async function answer(game, count) {
  for (let i = 0; i < count; i += 1) {
    await game.answerWithKeyboard();
    await game.waitAfterFeedback();
  }
}

async function toMenu(game) {
  await game.page.focus('#canvas');
  await game.page.keyboard.press('Escape');
  await game.waitForPayload((p) => p.menuVisible);
}

// The tablet's own rows of a log.
async function tabletRows(tablet, file) {
  const text = await tablet.page.evaluate((f) => window.__ondariLogStore.csvText(f), file);
  return text.split('\r\n').filter(Boolean).slice(1);
}

function residentsOf(tablet) {
  return tablet.page.evaluate(() => window.__ondariResidentStore.people().map((p) => ({ name: p.name, id: p.id })));
}

// The desktop: the real program in a folder of the test's, its user's
// folder there too; with stopWhen, asked to end once that holds (and
// killed if it has not within a minute). Resolves with its exit status and
// output.
function runDesktop(folder, command, args, { window = false, stopWhen = null } = {}) {
  return new Promise((resolve) => {
    const env = { ...process.env, XDG_DATA_HOME: path.join(folder, 'xdg'), SDL_AUDIODRIVER: 'dummy' };
    if (!window) env.SDL_VIDEODRIVER = 'dummy';
    const run = spawn(command, args, { env, stdio: ['ignore', 'pipe', 'pipe'] });
    let output = '';
    run.stdout.on('data', (chunk) => { output += chunk; });
    run.stderr.on('data', (chunk) => { output += chunk; });
    const end = Date.now() + 60000;
    const stopping = stopWhen && setInterval(() => {
      if (stopWhen()) run.kill('SIGTERM');
      else if (Date.now() > end) run.kill('SIGKILL');
    }, 50);
    const done = (status) => {
      clearInterval(stopping);
      resolve({ status, output });
    };
    run.on('error', (e) => { output += e.message; done(null); });
    run.on('exit', done);
  });
}

// One game of one answer as `player` in the desktop's window under Xvfb,
// played with xdotool's Space as the whole-program tests play it, then
// Escape and the program's end.
const PLAY_ON_DESKTOP = `
  . "$1"
  answers_file="$3/${GAME}_answers.csv" sessions_file="$3/${GAME}_sessions.csv"
  "$2" --log-dir "$3" --player "$4" & pid=$!
  wid=$(timeout 90 xdotool search --sync --all --onlyvisible --pid "$pid" --name '^Ondari$' | head -n 1)
  [ -n "$wid" ] || { kill -KILL "$pid"; echo "no game window" >&2; exit 3; }
  timeout 5 xdotool windowfocus --sync "$wid" 2>/dev/null
  sleep 1
  answer_once || { kill -KILL "$pid"; echo "no answer row" >&2; exit 4; }
  stop_program`;

function playOnDesktop(folder, logs, player) {
  return runDesktop(folder, 'xvfb-run', ['-a', '-s', '-screen 0 1920x1080x24', 'bash', '-c', PLAY_ON_DESKTOP, 'play',
    path.join(__dirname, '../app/drive_program.sh'), DESKTOP, logs, player], { window: true });
}

// The rows of one of the desktop's logs, header left out; its residents.
function desktopRows(logs, file) {
  const p = path.join(logs, file);
  return fs.existsSync(p) ? fs.readFileSync(p, 'utf8').split('\r\n').filter(Boolean).slice(1) : [];
}

function desktopResidents(logs) {
  return desktopRows(logs, `${GAME}_residents.csv`).map((l) => ({ name: l.split(',')[0], id: l.split(',')[4] }));
}

test('tablets and a desktop share the centre\'s residents; each row once', { skip, timeout: 300000 }, async (t) => {
  const one = await openTablet();
  const two = await openTablet();
  let desk = null;
  try {
    await pair(one, { check: true });
    await pair(two);

    // On tablet 1: a new resident with answers from earlier days (three right
    // at full strength, three at 90 and three at 80 for every mood: 70 next,
    // at most 90 after the two answers a mood may get here, and one from
    // before session ids, which named her) plays level 1 and stops in level 2.
    await addResident(one, '김순자');
    await one.page.evaluate(([file, header, player]) => {
      ['happy', 'sad', 'angry', 'surprised', 'worried'].forEach((mood, m) => {
        for (let i = 0; i < 9; i += 1) {
          window.__ondariLogStore.append(file, header, `${'novari_53_emotion_recognition'},2026-11-14T09:00:00,` +
            `2026-11-14T09:0${m}:${10 + i},1,${i + 1},woman,${mood},${mood};calm,${mood},1,2.0,${player},` +
            `${'ab'.repeat(16)},${100 - 10 * Math.floor(i / 3)},training\r\n`);
        }
      });
      window.__ondariLogStore.append(file, header, 'novari_53_emotion_recognition,2025-01-02T09:00:00,' +
        '2025-01-02T09:00:05,1,1,man,sad,sad;calm,sad,1,2.0,김순자\r\n');
    }, [LOGS.answers, ANSWER_HEADER, (await residentsOf(one)).find((r) => r.name === '김순자').id]);
    await one.game.start();
    await answer(one.game, 5);
    await one.game.waitForPayload((p) => p.modalVisible && p.primaryAction === 'next');
    await one.game.queue('next');
    await one.game.waitForPayload((p) => p.hudVisible && p.leftLines[0] === '단계 2');
    await answer(one.game, 1);
    await toMenu(one.game);
    assert.equal((await send(one)).phase, 'sent');

    // Tablet 2 shows her with the centre's id and goes on with her game at level 2.
    assert.equal((await send(two)).phase, 'sent');
    const onTwo = (await residentsOf(two)).find((r) => r.name === '김순자');
    assert.ok(onTwo, 'tablet 2 lists the resident added on tablet 1');
    // What the centre made of her answers on tablet 1.
    const token = await two.page.evaluate(() => JSON.parse(localStorage.getItem('ondari-centre-link')).token);
    const listed = await (await fetch(url + '/api/residents', { headers: { Authorization: 'Bearer ' + token } })).json();
    const strengths = listed.residents.find((r) => r.name === '김순자').strengths;
    await chooseResident(two, '김순자');
    await two.game.waitForPayload((p) => p.continueLevel === 2);
    assert.equal(await two.page.textContent('#continue'), '이어서 하기 (2단계부터)');
    await two.page.tap('#continue');
    const resumed = await two.game.waitForPayload((p) => p.hudVisible && p.toastText === '');
    assert.deepEqual(resumed.leftLines, ['단계 2', '문항 1 / 5']);
    await answer(two.game, 2);
    await toMenu(two.game);
    // Her faces there go on from every answer she gave on tablet 1, as the
    // centre counts them: none at full strength (but the face at rest).
    const played = (await tabletRows(two, LOGS.answers)).map((l) => l.split(','));
    assert.equal(played.length, 2);
    for (const f of played) {
      const expected = f[6] === 'calm' ? 0 : strengths[f[6]].strength;
      assert.equal(Number(f[13]), expected, f[6]);
      assert.ok(f[6] === 'calm' || expected <= 90, f[6]);
    }

    // A week without the centre: tablet 2 goes on, a resident is added there,
    // and its rows wait (a week of a busy centre's answers among them).
    const port = new URL(url).port;
    await stopCentre();
    await addResident(two, '이영희');
    await two.game.start();
    await answer(two.game, 1);
    await toMenu(two.game);
    assert.equal((await send(two)).phase, 'waiting');
    const model = (await tabletRows(two, LOGS.answers)).slice(-1)[0].split(',');
    await two.page.evaluate(([file, header, row, count]) => {
      for (let i = 0; i < count; i += 1) {
        const f = row.slice();
        f[10] = `${i}.0`;
        f[11] = '';
        f[12] = (i % 100).toString(16).padStart(2, '0').repeat(16);
        // One damaged row, which the centre refuses.
        if (i === 1234) f[3] = '0';
        window.__ondariLogStore.append(file, header, f.join(',') + '\r\n');
      }
    }, [LOGS.answers, ANSWER_HEADER, model, 5000]);
    const waiting = (await send(two)).waiting;
    assert.ok(waiting > 5000, `the rows wait on the tablet (${waiting})`);

    // The centre comes back on its port and is killed while the batches arrive.
    url = await serveCentre(port);
    const answerLog = path.join(data, LOGS.answers);
    const sizeBefore = fs.statSync(answerLog).size;
    const sending = send(two);
    while (fs.statSync(answerLog).size === sizeBefore) await new Promise((resolve) => { setTimeout(resolve, 2); });
    await stopCentre();
    await sending;
    assert.equal((await send(two)).phase, 'waiting');
    url = await serveCentre(port);
    assert.equal((await send(two)).phase, 'sent');
    assert.equal((await send(one)).phase, 'sent');
    assert.deepEqual(await names(one), ['김순자', '이영희'], 'tablet 1 lists the resident added on tablet 2');

    // A resident added on tablet 1, renamed on tablet 2, removed on tablet 1:
    // each change reaches the other tablet.
    await addResident(one, '박철수');
    await send(one);
    await send(two);
    await changeResident(two, '박철수', '박철민');
    await send(two);
    await send(one);
    assert.deepEqual(await names(one), ['김순자', '박철민', '이영희']);
    await changeResident(one, '박철민', null);
    await send(one);
    await send(two);
    assert.deepEqual(await names(two), ['김순자', '이영희']);

    // Tablet 2 is revoked: it is refused and keeps what it plays from then
    // on, which it sends once the staff pair it again.
    const device = await two.page.evaluate(() => JSON.parse(localStorage.getItem('ondari-centre-link')).device);
    centreCommand('--revoke', device);
    const answersBefore = centreRows(LOGS.answers).length;
    await two.game.start();
    await answer(two.game, 1);
    await toMenu(two.game);
    assert.equal((await send(two)).phase, 'refused');
    assert.equal(centreRows(LOGS.answers).length, answersBefore);
    await two.page.tap('#centre-link');
    await two.page.waitForFunction(() => document.getElementById('centre').textContent.includes('연결을 끊었습니다'));
    await two.page.tap('#centre button:text-is("닫기")');
    await pair(two);
    assert.equal((await send(two)).phase, 'sent');
    assert.equal(centreRows(LOGS.answers).length, answersBefore + 1);

    // Tablet 1 is disconnected by the staff: it sends nothing more.
    await one.page.tap('#centre-link');
    await one.page.tap('#centre button:text-is("연결 끊기")');
    await one.page.waitForFunction(() => document.getElementById('centre-title').textContent === '센터와의 연결을 끊을까요?');
    await one.page.tap('#centre button:text-is("연결 끊기")');
    await one.page.waitForSelector('#centre-code');
    assert.equal((await send(one)).phase, 'none');

    // Each device's residents and the rows of one of its logs.
    const devices = [one, two].map((tablet) => [() => residentsOf(tablet), (file) => tabletRows(tablet, file)]);
    // The desktop: paired with --pair, its list is the centre's (the
    // residents added on the tablets); a game as a resident of its own,
    // played in its window; started again, it sends its rows while it runs
    // (the session's row last), and the tablet lists that resident.
    if (DESKTOP) {
      desk = fs.mkdtempSync(path.join(os.tmpdir(), 'ondari-centre-desktop-'));
      const logs = path.join(desk, 'logs');
      const paired = await runDesktop(desk, DESKTOP, ['--log-dir', logs, '--centre', url, '--pair',
        centreCommand('--pair-code')]);
      assert.equal(paired.status, 0, paired.output);
      assert.deepEqual(desktopResidents(logs).map((r) => r.name).sort(), ['김순자', '이영희']);
      const game = await playOnDesktop(desk, logs, '최민수');
      assert.equal(game.status, 0, game.output);
      const session = desktopRows(logs, LOGS.sessions).slice(-1)[0];
      assert.ok(session, 'the desktop wrote its session row');
      const sent = await runDesktop(desk, DESKTOP, ['--log-dir', logs],
        { stopWhen: () => centreRows(LOGS.sessions).includes(session) });
      assert.equal(sent.status, 0, sent.output);
      assert.doesNotMatch(paired.output + game.output + sent.output, /김순자|이영희|최민수/);
      assert.equal((await send(two)).phase, 'sent');
      assert.deepEqual(await names(two), ['김순자', '이영희', '최민수']);
      devices.push([() => desktopResidents(logs), (file) => desktopRows(logs, file)]);
    } else {
      t.diagnostic('ONDARI_DESKTOP is not given: the desktop is left out');
    }

    // Every row of every device in the centre's folder once, under the
    // centre's ids; names in no row.
    const residents = fs.readFileSync(path.join(data, `${GAME}_residents.csv`), 'utf8');
    const centreIds = Object.fromEntries(residents.split('\r\n').filter(Boolean).slice(1).map((l) => {
      const f = l.split(',');
      return [f[4], f[0]];
    }));
    const idOf = (list, id) => {
      const person = list.find((r) => r.id === id);
      return person ? Object.keys(centreIds).find((c) => centreIds[c] === person.name) : id;
    };
    for (const [log, playerField] of [['sessions', -1], ['answers', 11], ['players', 1]]) {
      const expected = [];
      for (const [residentsThere, rowsThere] of devices) {
        const list = await residentsThere();
        for (const line of await rowsThere(LOGS[log])) {
          const f = line.split(',');
          // What the centre does not take: a row from before session ids, a damaged row.
          if (log === 'answers' && (f.length <= 12 || f[3] === '0')) continue;
          if (playerField >= 0 && f[playerField]) f[playerField] = idOf(list, f[playerField]);
          expected.push(f.join(','));
        }
      }
      const stored = centreRows(LOGS[log]);
      assert.equal(new Set(stored).size, stored.length, `${log}: no row twice`);
      assert.deepEqual([...stored].sort(), expected.sort(), log);
      assert.doesNotMatch(stored.join('\n'), /김순자|이영희|최민수/);
    }

    // The staff, signed in with the password set on the centre, see every
    // device's residents in the report over all its rows.
    centreCommandWith('a long password\n', '--set-password');
    const login = await fetch(url + '/api/staff/login', {
      method: 'POST', body: new URLSearchParams({ password: 'a long password' }),
    });
    assert.equal(login.status, 200);
    const { staff } = await login.json();
    const report = await fetch(url + '/api/report?period=all', { headers: { Authorization: 'Bearer ' + staff } });
    assert.equal(report.status, 200);
    const summary = JSON.parse((await report.text())
      .match(/<script type="application\/json" id="ondari-summary">(.*?)<\/script>/s)[1]);
    assert.equal(summary.sessions.total, centreRows(LOGS.sessions).length);
    const inReport = Object.fromEntries(summary.people.map((p) => [p.name, p.sessions.total]));
    for (const name of DESKTOP ? ['김순자', '이영희', '최민수'] : ['김순자', '이영희']) {
      assert.ok(inReport[name] > 0, `${name} in the report: ${JSON.stringify(inReport)}`);
    }
    assert.deepEqual(one.game.problems, []);
  } finally {
    await one.close();
    await two.close();
    if (desk) fs.rmSync(desk, { recursive: true, force: true });
  }
});
