// The staff report's page as ondari-report writes it, in Chromium: axe-core
// finds no violation (best practices included), and on screen and in print
// no chart text is covered by a dot or by another text, and every printed
// chart text is at least 8 pt. The logs are a made-up centre: two residents
// over 14 months and a guest, with games stopped part-way.
//
// Env: ONDARI_REPORT_PROGRAM  the native ondari-report (default: build-release/ of the repository)
'use strict';

const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { after, before, describe, test } = require('node:test');
const { launchBrowser, ROOT } = require('./harness.js');

const PROGRAM = process.env.ONDARI_REPORT_PROGRAM || path.join(ROOT, 'build-release', 'ondari-report');
const KEY = 'novari_53_emotion_recognition';
const AXE_TAGS = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice'];
const MOODS = ['happy', 'sad', 'angry', 'surprised', 'worried', 'calm'];

const two = (n) => String(n).padStart(2, '0');

// One session a week for 14 months for each resident, every fifth stopped
// after its first level; answers right by a fixed pattern.
function writeLogs(dir) {
  const sessions = ['game,status,started_at,ended_at,duration_seconds,language,levels_cleared,correct_actions,' +
    'wrong_actions,hints_used,restarts,score'];
  const answers = ['game,started_at,answered_at,level,question,person,mood,options,chosen,correct,seconds,player'];
  const players = ['started_at,player'];
  let n = 0;
  for (const [who, offset] of [['김순자', 0], ['박영자', 3], ['', 5]]) {
    for (let week = 0; week < (who ? 60 : 4); week += 1) {
      const day = new Date(Date.UTC(2024, 0, 1 + week * 7 + offset, 10, 0, 0));
      const stamp = (d, s) => `${d.getUTCFullYear()}-${two(d.getUTCMonth() + 1)}-${two(d.getUTCDate())}T10:${two(Math.floor(s / 60))}:${two(s % 60)}`;
      const start = stamp(day, 0);
      const stopped = (week + offset) % 5 === 0;
      const levels = stopped ? 1 : 3;
      let right = 0;
      let wrong = 0;
      for (let level = 1; level <= levels; level += 1) {
        for (let q = 1; q <= 5; q += 1) {
          n += 1;
          const mood = MOODS[(q + level) % 6];
          const ok = (n * 7 + week) % 10 < 6 + level;
          const chosen = ok ? mood : MOODS[(q + level + 1) % 6];
          if (ok) right += 1; else wrong += 1;
          answers.push([KEY, start, stamp(day, level * 50 + q * 9), level, q, 'woman', mood,
            [mood, MOODS[(q + level + 1) % 6], MOODS[(q + level + 2) % 6]].join(';'), chosen, ok ? 1 : 0, '3.5', who].join(','));
        }
      }
      sessions.push([KEY, stopped ? 'stopped' : 'completed', start, stamp(day, 59 * 60 + 59), 3599, 'ko', 0, right, wrong,
        0, 0, right].join(','));
      if (who) players.push(`${start},${who}`);
    }
  }
  const crlf = (lines) => lines.map((l) => `${l}\r\n`).join('');
  fs.writeFileSync(path.join(dir, `${KEY}_sessions.csv`), crlf(sessions));
  fs.writeFileSync(path.join(dir, `${KEY}_answers.csv`), crlf(answers));
  fs.writeFileSync(path.join(dir, `${KEY}_players.csv`), crlf(players));
}

// Texts of every chart that is shown, and whether any meets a dot or
// another text of its chart; the font size of each in points as shown.
function chartTexts() {
  const shown = (e) => e.getClientRects().length > 0 && getComputedStyle(e).display !== 'none';
  const meets = (a, b) => a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5;
  const problems = [];
  const sizes = [];
  for (const svg of document.querySelectorAll('svg')) {
    if (!shown(svg)) continue;
    const scale = svg.getBoundingClientRect().width / svg.viewBox.baseVal.width;
    const texts = [...svg.querySelectorAll('text')].filter(shown);
    const dots = [...svg.querySelectorAll('circle')].map((c) => c.getBoundingClientRect());
    const boxes = texts.map((t) => t.getBoundingClientRect());
    texts.forEach((t, i) => {
      sizes.push({ text: t.textContent, pt: parseFloat(getComputedStyle(t).fontSize) * scale * 0.75 });
      for (const d of dots) if (meets(boxes[i], d)) problems.push(`${svg.getAttribute('aria-label')}: a dot on "${t.textContent}"`);
      for (let j = i + 1; j < texts.length; j += 1) {
        if (meets(boxes[i], boxes[j])) {
          problems.push(`${svg.getAttribute('aria-label')}: "${t.textContent}" meets "${texts[j].textContent}"`);
        }
      }
    });
  }
  return { problems, sizes };
}

describe('the staff report page', () => {
  let work;
  let browser;
  let page;
  const pages = {};
  before(async () => {
    assert.ok(fs.existsSync(PROGRAM), `${PROGRAM} is missing: build the native tree first`);
    work = fs.mkdtempSync(path.join(os.tmpdir(), 'ondari-report-page-'));
    writeLogs(work);
    for (const period of ['all', 'last-month']) {
      pages[period] = path.join(work, `${period}.html`);
      execFileSync(PROGRAM, [work, '--period', period, '--output', pages[period], '--no-open']);
    }
    browser = await launchBrowser({ viewport: { width: 1100, height: 900 } });
    page = browser.page;
  });
  after(async () => {
    if (browser) await browser.close();
    if (work) fs.rmSync(work, { recursive: true, force: true });
  });

  test('axe finds no violation, best practices included', async () => {
    const axe = fs.readFileSync(path.join(path.dirname(require.resolve('axe-core', {
      paths: [path.join(__dirname, 'node_modules'), '/var/cache/ondari-node/node_modules',
        process.env.PLAYWRIGHT_CORE ? path.dirname(process.env.PLAYWRIGHT_CORE) : __dirname],
    })), 'axe.min.js'), 'utf8');
    for (const file of Object.values(pages)) {
      await page.goto(`file://${file}`);
      // Evaluated by the browser itself: the page's own policy lets no script run.
      await page.evaluate(axe);
      const violations = await page.evaluate(async (tags) => {
        const result = await window.axe.run(document, { runOnly: { type: 'tag', values: tags } });
        return result.violations.map((v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target.join(' ')).join(', ')})`);
      }, AXE_TAGS);
      assert.deepEqual(violations, [], path.basename(file));
    }
  });

  test('no chart text is covered, on screen and in print, and printed chart text is 8 pt or more', async () => {
    for (const file of Object.values(pages)) {
      await page.goto(`file://${file}`);
      await page.emulateMedia({ media: 'screen' });
      await page.setViewportSize({ width: 1100, height: 900 });
      const screen = await page.evaluate(chartTexts);
      assert.deepEqual(screen.problems, [], `${path.basename(file)} on screen`);
      // A4 less its margins of 12 mm: 186 mm wide.
      await page.emulateMedia({ media: 'print' });
      await page.setViewportSize({ width: Math.round((186 / 25.4) * 96), height: 1000 });
      const print = await page.evaluate(chartTexts);
      assert.deepEqual(print.problems, [], `${path.basename(file)} in print`);
      const small = print.sizes.filter((s) => s.pt < 8).map((s) => `"${s.text}" ${s.pt.toFixed(1)} pt`);
      assert.deepEqual(small, [], `${path.basename(file)}: printed chart text under 8 pt`);
    }
  });
});
