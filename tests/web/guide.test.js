// The guide on the page: the game's own guide text (the desktop's guide
// screen shows the same), every line of it readable inside the dialog,
// scrolling it where the window is short, headings as headings; the dialog
// speaks Korean and names its way back as its button does. Also: the words
// that the page's markup holds for its first paint are the game's.
'use strict';

const assert = require('node:assert/strict');
const { after, describe, test } = require('node:test');
const { openGame, stopServer } = require('./harness.js');

after(() => stopServer());

const WINDOWS = [
  // name, options, smallest font size of a guide line in CSS pixels
  ['a desktop browser, 1440 x 900', {}, 28],
  ['a phone held sideways, 844 x 390',
    { viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true, deviceScaleFactor: 3 }, 18],
];

// The game's texts record, as the game left it for the page.
function gameTexts(page) {
  return page.evaluate(() => JSON.parse(window.Module.ondariPageTexts));
}

// Each guide line that is not empty, scrolled to inside the dialog: the
// element that shows it, whether it lies wholly inside the guide's box and
// the window and is not covered there, and its font size.
function scrollToEachLine(page, lines) {
  return page.evaluate((wanted) => {
    const guide = document.getElementById('dialog-guide');
    const shownIn = (r, box) => r.top >= box.top - 0.5 && r.bottom <= box.bottom + 0.5
      && r.left >= box.left - 0.5 && r.right <= box.right + 0.5;
    const window_ = { top: 0, left: 0, bottom: innerHeight, right: innerWidth };
    const elements = [...guide.querySelectorAll('h3, h4, li, p')];
    return wanted.map((line) => {
      const el = elements.find((e) => e.textContent === line.replace(/^- /, ''));
      if (!el) return { line, found: false };
      el.scrollIntoView({ block: 'nearest' });
      const r = el.getBoundingClientRect();
      const top = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
      return {
        line,
        found: true,
        tag: el.tagName.toLowerCase(),
        shown: shownIn(r, guide.getBoundingClientRect()) && shownIn(r, window_) && el.contains(top),
        fontSize: parseFloat(getComputedStyle(el).fontSize),
      };
    });
  }, lines);
}

// Whether the dialog's title and its buttons are whole in the window.
function dialogFrameShown(page) {
  return page.evaluate(() => [document.getElementById('dialog-title'), ...document.querySelectorAll('#dialog-buttons button')]
    .every((el) => {
      const r = el.getBoundingClientRect();
      return r.top >= 0 && r.bottom <= innerHeight && r.height > 0;
    }));
}

describe('the guide text in the guide dialog', () => {
  for (const [name, options, smallestFont] of WINDOWS) {
    test(`${name}: every line readable, scrolling inside the dialog`, async () => {
      const open = await openGame(options);
      const { game, page } = open;
      try {
        const texts = await gameTexts(page);
        const lines = texts.guideText.split('\n');
        assert.equal(lines.pop(), '', 'the guide text ends with a line feed');
        assert.equal(lines.length, 18);

        await page.click('#guide');
        const p = await game.waitForPayload((q) => q.modalVisible);
        assert.equal(p.modalKicker, texts.guideDialog);
        assert.ok(await dialogFrameShown(page), 'title and button whole');

        const shown = await scrollToEachLine(page, lines.filter((line) => line !== ''));
        for (const s of shown) {
          assert.ok(s.found && s.shown, `"${s.line}" is shown: ${JSON.stringify(s)}`);
          assert.ok(s.fontSize >= smallestFont, `"${s.line}" at ${s.fontSize} px`);
        }
        // The first line heads the guide, and a line before "- " lines heads its section.
        const tags = Object.fromEntries(shown.map((s) => [s.line, s.tag]));
        assert.deepEqual([tags[lines[0]], tags[lines[2]], tags[lines[7]], tags[lines[3]], tags[lines[13]]],
          ['h3', 'h4', 'h4', 'li', 'p']);
        // Scrolling moved the text, not the dialog.
        assert.ok(await dialogFrameShown(page), 'title and button whole after scrolling');

        // Korean throughout: the heading by the dialog's name, the button by the one name of going back.
        const dialog = await page.evaluate(() => ({
          kicker: document.getElementById('dialog-kicker').innerText,
          hint: document.getElementById('dialog-body').innerText,
          button: document.querySelector('#dialog-buttons button').innerText,
        }));
        assert.equal(dialog.kicker, texts.dialogs[p.modalKicker].kicker);
        assert.match(dialog.kicker, /^[가-힣 ]+$/);
        assert.equal(dialog.button, texts.backLabel);
        assert.ok(dialog.hint.includes(`‘${texts.backLabel}’`), dialog.hint);
        if (options.hasTouch) assert.equal(dialog.hint, texts.dialogs[p.modalKicker].touchBody);
        assert.deepEqual(game.problems, []);
      } finally {
        await open.close();
      }
    });
  }

  test('the keyboard scrolls it: End shows the last line, Home the first, and Escape leaves', async () => {
    const open = await openGame();
    const { game, page } = open;
    try {
      await page.focus('#guide');
      await page.keyboard.press('Enter');
      await game.waitForPayload((p) => p.modalVisible);
      const edges = () => page.evaluate(() => {
        const guide = document.getElementById('dialog-guide');
        const box = guide.getBoundingClientRect();
        const inBox = (el) => {
          const r = el.getBoundingClientRect();
          return r.top >= box.top - 0.5 && r.bottom <= box.bottom + 0.5;
        };
        return { scrolls: guide.scrollHeight > guide.clientHeight, first: inBox(guide.firstElementChild),
          last: inBox(guide.lastElementChild) };
      });
      assert.deepEqual(await edges(), { scrolls: true, first: true, last: false });
      await page.keyboard.press('End');
      await page.waitForFunction(() => {
        const g = document.getElementById('dialog-guide');
        return g.scrollTop + g.clientHeight >= g.scrollHeight - 1;
      });
      assert.deepEqual(await edges(), { scrolls: true, first: false, last: true });
      await page.keyboard.press('Home');
      await page.waitForFunction(() => document.getElementById('dialog-guide').scrollTop === 0);
      await page.keyboard.press('Escape');
      await game.waitForPayload((p) => p.menuVisible);
      assert.deepEqual(game.problems, []);
    } finally {
      await open.close();
    }
  });
});

// The guide's last line names the research note: the name opens the note as
// a page of its own in the page's style, by a press or by the keyboard, and
// that page leads back to the menu.
test('the research note opens from the guide\'s last line and leads back', async () => {
  const open = await openGame();
  const { game, page } = open;
  try {
    const texts = await gameTexts(page);
    const last = texts.guideText.trimEnd().split('\n').pop();
    await page.click('#guide');
    await game.waitForPayload((q) => q.modalVisible);
    const line = await page.evaluate(() => {
      const link = document.querySelector('#dialog-guide a');
      return { text: link.parentElement.textContent, name: link.textContent, href: link.getAttribute('href') };
    });
    assert.deepEqual(line, { text: last, name: 'RESEARCH_BASIS.md', href: 'research.html' });

    await page.focus('#dialog-guide a');
    await Promise.all([page.waitForURL(/research\.html$/), page.keyboard.press('Enter')]);
    const note = await page.evaluate(() => {
      const card = document.querySelector('.research-card');
      const style = getComputedStyle(card);
      const menu = getComputedStyle(document.body);
      return {
        title: document.title,
        heading: document.querySelector('h1').textContent,
        sections: [...document.querySelectorAll('h2')].map((h) => h.textContent),
        references: document.querySelectorAll('h2 + ul li').length,
        border: style.borderTopColor,
        font: menu.fontFamily,
        scrolls: document.documentElement.scrollHeight > innerHeight ? getComputedStyle(document.documentElement).overflowY : 'fits',
        back: document.querySelector('.research-back a').textContent,
      };
    });
    assert.equal(note.heading, 'Ondari: the research behind the training');
    assert.equal(note.title, note.heading);
    assert.deepEqual(note.sections, ['What is trained', 'Why it matters in later life', 'How the game is shaped by this',
      'What it is not', 'References']);
    assert.equal(note.border, 'rgb(192, 164, 196)', 'the page\'s card');
    assert.match(note.font, /Noto Sans CJK KR/);
    assert.notEqual(note.scrolls, 'hidden', 'a long note scrolls');
    assert.equal(note.back, texts.backLabel);

    await Promise.all([page.waitForURL((url) => !url.pathname.endsWith('research.html')),
      page.click('.research-back a')]);
    await game.waitForPayload((q) => q.menuVisible);
    assert.deepEqual(game.problems, []);
  } finally {
    await open.close();
  }
});

test('the words the page holds for its first paint are the game\'s own, each by its key', async () => {
  const open = await openGame();
  const { page } = open;
  try {
    const texts = await gameTexts(page);
    // The page as it was served, before any script ran: its elements with a
    // data-text key, and its other text.
    const served = await page.evaluate(async () => {
      const markup = await (await fetch('index.html')).text();
      const doc = new DOMParser().parseFromString(markup, 'text/html');
      const keyed = [...doc.querySelectorAll('[data-text]')].map((el) => [el.dataset.text, el.textContent]);
      const unkeyed = [];
      const walker = doc.createTreeWalker(doc.body, NodeFilter.SHOW_TEXT);
      for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        const words = node.textContent.trim();
        if (words && !node.parentElement.closest('[data-text]')) unkeyed.push(words);
      }
      return { keyed, unkeyed };
    });
    const at = (path) => path.split('.').reduce((v, name) => (v && typeof v === 'object' ? v[name] : undefined), texts);
    assert.deepEqual(served.keyed, served.keyed.map(([key]) => [key, at(key)]));
    // No game text stands in the markup without its key.
    const strings = (v) => (typeof v === 'string' ? [v] : v && typeof v === 'object' ? Object.values(v).flatMap(strings) : []);
    const gameWords = new Set(strings(texts));
    assert.deepEqual(served.unkeyed.filter((words) => gameWords.has(words)), []);
  } finally {
    await open.close();
  }
});
