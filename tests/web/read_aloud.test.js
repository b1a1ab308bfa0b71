// "소리로 듣기" in headless Chromium, with the browser's speechSynthesis
// replaced by a recorder: what is said for a question, a focus move, an
// answer and a level's end, in Korean, each new screen stopping the old one;
// and a browser without a Korean voice, where the switch says so and the game
// plays on in silence.
'use strict';

const assert = require('node:assert/strict');
const { after, describe, test } = require('node:test');
const { openGame, stopServer } = require('./harness.js');

after(() => stopServer());

const RIGHT = '맞았습니다.';
const NO_VOICE = '한국어 음성이 없어 소리로 들을 수 없습니다.';
const PROMPT = '이 분은 어떤 마음일까요?';
const PLACES = ['첫째', '둘째', '셋째', '넷째'];
const KOREAN_VOICE = 'Korean test voice';

// Runs in the page before its scripts: speechSynthesis records what it is
// asked, as 'cancel' or { text, lang, rate, voice }.
function speechRecorder(hasKorean) {
  const heard = [];
  window.__heard = heard;
  const voices = [{ name: 'English test voice', lang: 'en-US', default: true, localService: true }];
  if (hasKorean) voices.push({ name: 'Korean test voice', lang: 'ko-KR', default: false, localService: true });
  window.SpeechSynthesisUtterance = class {
    constructor(text) {
      this.text = text;
      this.lang = '';
      this.rate = 1;
      this.voice = null;
    }
  };
  const recorder = {
    getVoices: () => voices.slice(),
    speak(u) { heard.push({ text: u.text, lang: u.lang, rate: u.rate, voice: u.voice && u.voice.name }); },
    cancel() { heard.push('cancel'); },
    addEventListener() {},
    removeEventListener() {},
  };
  Object.defineProperty(window, 'speechSynthesis', { value: recorder, configurable: true });
}

const said = (text) => ({ text, lang: 'ko-KR', rate: 0.9, voice: KOREAN_VOICE });

// The answers of the question on screen: every text block but "다시 듣기".
const answersOf = (p) => p.contentBlocks.map((b) => b.text).filter((t) => t !== '다시 듣기');
const questionWords = (answers) => [PROMPT, ...answers.map((a, i) => `${PLACES[i]}, ${a}.`)].join(' ');

// What an answer's message sounds like: its text, and after a wrong answer the right one.
function assertMessage(heard, toast) {
  assert.equal(heard.length, 2, JSON.stringify(heard));
  assert.equal(heard[0], 'cancel');
  if (toast === RIGHT) {
    assert.deepEqual(heard[1], said(RIGHT));
  } else {
    assert.match(heard[1].text, new RegExp(`^${toast.replace('.', '\\.')} 정답은 .+입니다\\.$`));
  }
}

async function takeHeard(page, atLeast = 0) {
  await page.waitForFunction((n) => window.__heard.length >= n, atLeast);
  return page.evaluate(() => window.__heard.splice(0));
}

describe('read aloud with a Korean voice', () => {
  test('the switch, a question, a focus move, an answer, a level\'s end and leaving, in order', async () => {
    const open = await openGame({ beforeGoto: (page) => page.addInitScript(speechRecorder, true) });
    const { game, page } = open;
    try {
      assert.equal(await page.getAttribute('#read-aloud', 'aria-pressed'), 'false');
      await page.click('#read-aloud');
      await page.waitForFunction(() => document.getElementById('read-aloud').getAttribute('aria-pressed') === 'true');
      assert.equal(await page.innerText('#read-aloud-state'), '켜짐');
      assert.deepEqual(await takeHeard(page, 2), ['cancel', said('소리로 듣기를 켰습니다.')]);
      assert.equal(await page.evaluate(() => localStorage.getItem('ondari.readAloud')), '1');

      // A question: the prompt, then each answer with its place.
      let p = await game.start();
      const answers = answersOf(p);
      assert.equal(answers.length, 3);
      // "다시 듣기" is the one text more, on the board beside the face.
      assert.equal(p.contentBlocks.length, 4);
      assert.deepEqual(await takeHeard(page, 2), ['cancel', said(questionWords(answers))]);

      // The focus ring moves: the answer it lands on.
      await page.focus('#canvas');
      await page.keyboard.press('ArrowRight');
      assert.deepEqual(await takeHeard(page, 2), ['cancel', said(`${PLACES[1]}, ${answers[1]}.`)]);

      // "다시 듣기" by the R key reads the question again.
      await page.keyboard.press('r');
      assert.deepEqual(await takeHeard(page, 2), ['cancel', said(questionWords(answers))]);

      // An answer: its message.
      p = await game.answerWithKeyboard();
      let right = p.toastText === RIGHT ? 1 : 0;
      assertMessage(await takeHeard(page, 2), p.toastText);

      // The next questions, each read once as it comes, up to the level's end.
      for (let question = 2; question <= 5; question += 1) {
        p = await game.waitForPayload((q, n) => q.leftLines[1] === `문항 ${n} / 5` && q.toastText === '', question);
        assert.deepEqual(await takeHeard(page, 2), ['cancel', said(questionWords(answersOf(p)))], `question ${question}`);
        await game.look();
        p = await game.answerWithKeyboard();
        right += p.toastText === RIGHT ? 1 : 0;
        assertMessage(await takeHeard(page, 2), p.toastText);
      }
      await game.waitForPayload((q) => q.modalVisible);
      assert.deepEqual(await takeHeard(page, 2),
        ['cancel', said(`단계를 마쳤습니다. 5문제 중 ${right}문제를 맞혔습니다.`)]);

      // Leaving for the menu stops the reading and says the start button first.
      await game.queue('menu');
      await game.waitForPayload((q) => q.menuVisible);
      await game.frames(5);
      assert.deepEqual(await takeHeard(page, 2), ['cancel', said('시작하기. ‘시작하기’를 누르면 시작합니다.')]);

      // The switch is kept in this browser: on again after a reload.
      await page.reload();
      await game.waitForPayloadCount(1);
      await page.waitForFunction(() => document.getElementById('read-aloud').getAttribute('aria-pressed') === 'true');
      // The game's texts, put in after the switch came on, leave its state as it is.
      assert.equal(await page.innerText('#read-aloud-state'), '켜짐');

      await game.settle();

      // Off: the game is told, and a new question is silent.
      await page.evaluate(() => window.__heard.splice(0));
      await page.click('#read-aloud');
      assert.equal(await page.getAttribute('#read-aloud', 'aria-pressed'), 'false');
      assert.equal(await page.evaluate(() => localStorage.getItem('ondari.readAloud')), '0');
      await game.start();
      await game.frames(5);
      const heard = await takeHeard(page);
      assert.ok(heard.every((h) => h === 'cancel'), JSON.stringify(heard));
      assert.deepEqual(game.problems, []);
    } finally {
      await open.close();
    }
  });
});

// Runs in the page after the frame driver: a Korean voice whose words last
// 3 s on the driver's clock. Each refresh first ends the words that are due.
// window.__spoken records { said, at }, { ended, at } and { cut, at }.
function threeSecondVoice() {
  const WORDS_MS = 3000;
  const spoken = [];
  window.__spoken = spoken;
  let current = null;
  window.SpeechSynthesisUtterance = class {
    constructor(text) {
      this.text = text;
    }
  };
  const voices = [{ name: 'Korean test voice', lang: 'ko-KR', default: true, localService: true }];
  const endDue = (now) => {
    if (current && now >= current.until) {
      const { u } = current;
      current = null;
      spoken.push({ ended: u.text, at: now });
      if (typeof u.onend === 'function') u.onend({});
    }
  };
  const driven = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => driven((t) => {
    endDue(t);
    callback(t);
  });
  Object.defineProperty(window, 'speechSynthesis', {
    configurable: true,
    value: {
      getVoices: () => voices.slice(),
      speak(u) {
        const now = window.__frameDriver.now();
        spoken.push({ said: u.text, at: now });
        current = { u, until: now + WORDS_MS };
      },
      cancel() {
        if (current) spoken.push({ cut: current.u.text, at: window.__frameDriver.now() });
        current = null;
      },
      addEventListener() {},
      removeEventListener() {},
    },
  });
}

describe('a message heard to its end', () => {
  test('with words of 3 s the next question\'s words come after the message\'s, which names the right answer',
    async () => {
      const open = await openGame({ drivenFrames: true, beforeGoto: (page) => page.addInitScript(threeSecondVoice) });
      const { game, page } = open;
      try {
        await page.click('#read-aloud');
        await page.waitForFunction(() => document.getElementById('read-aloud').getAttribute('aria-pressed') === 'true');
        await page.click('#start');
        let p = await game.refreshUntilPayload((q) => q.hudVisible && q.leftLines[1] === '문항 1 / 5' && q.toastText === '');
        // Space answers the first answer; until one is wrong (at level 1 all
        // five are right one time in 243), the game goes on, past the level's end.
        let wrongSeen = false;
        for (let round = 1; round <= 15 && !wrongSeen; round += 1) {
          const answers = answersOf(p);
          // The question's words have ended before the player answers.
          await game.refresh(200);
          await page.evaluate(() => window.__spoken.splice(0));
          await page.focus('#canvas');
          await page.keyboard.press('Space');
          p = await game.refreshUntilPayload((q) => q.toastText !== '');
          const message = p.toastText;
          p = await game.refreshUntilPayload((q) => q.toastText === '');
          const spoken = await page.evaluate(() => window.__spoken.splice(0));
          const said = spoken.filter((s) => s.said !== undefined);
          assert.ok(said.length >= 2, JSON.stringify(spoken));
          const [words, next] = said;
          if (message === RIGHT) {
            assert.equal(words.said, RIGHT);
          } else {
            // The first answer was wrong: the right one is another.
            wrongSeen = true;
            const named = /^눈썹과 입 모양을 다시 보세요\. 정답은 (.+)입니다\.$/.exec(words.said);
            assert.ok(named, words.said);
            assert.ok(answers.includes(named[1]) && named[1] !== answers[0], `${named[1]} of ${answers}`);
          }
          assert.ok(next.at - words.at >= 3000, `the next words came ${next.at - words.at} ms after the message's`);
          assert.ok(!spoken.some((s) => s.cut === words.said), `the message was cut: ${JSON.stringify(spoken)}`);
          assert.ok(spoken.some((s) => s.ended === words.said && s.at <= next.at), JSON.stringify(spoken));
          if (p.modalVisible) {
            await game.queue('next');
            p = await game.refreshUntilPayload((q) => q.hudVisible && q.leftLines[1] === '문항 1 / 5' && q.toastText === '');
          }
        }
        assert.ok(wrongSeen, 'a wrong answer came within the level');
        assert.deepEqual(game.problems, []);
      } finally {
        await open.close();
      }
    });
});

describe('read aloud without a Korean voice', () => {
  test('the switch says so in one line and stays off, and the game plays on in silence', async () => {
    const open = await openGame({ beforeGoto: (page) => page.addInitScript(speechRecorder, false) });
    const { game, page } = open;
    try {
      await page.click('#read-aloud');
      await page.waitForFunction((text) => document.getElementById('download-note').textContent === text, NO_VOICE);
      assert.equal(await page.getAttribute('#read-aloud', 'aria-pressed'), 'false');
      assert.equal(await page.innerText('#read-aloud-state'), '꺼짐');
      assert.notEqual(await page.evaluate(() => localStorage.getItem('ondari.readAloud')), '1');

      const p = await game.start();
      assert.equal(p.contentBlocks.length, 3, 'no "다시 듣기" while the switch is off');
      await game.answerWithKeyboard();
      await game.waitAfterFeedback();
      const heard = await takeHeard(page);
      assert.ok(heard.every((h) => h === 'cancel'), JSON.stringify(heard));
      assert.deepEqual(game.problems, []);
    } finally {
      await open.close();
    }
  });
});
