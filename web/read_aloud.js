// "소리로 듣기" in the browser: the menu's switch, and the voice the game
// speaks through. The game decides what is said and when (each new question,
// an answer's message, a summary, the answer the focus moves to, "다시 듣기")
// and calls window.__ondariSpeech.speak(text); the empty text only stops.
// This script says it with the browser's speechSynthesis in Korean, and only
// while the switch is on.
//
// The switch is kept in this browser's storage. It turns on only where the
// browser has a Korean voice; otherwise the menu says so in one line and the
// switch stays off.

import { queueAction } from './page_actions.js';
import { byId } from './page_dom.js';

var STORE_KEY = 'ondari.readAloud';
var LANG = 'ko-KR';
// A little slower than the voices' own pace, for older listeners.
var RATE = 0.9;
// Browsers list their voices a moment after the first question.
var VOICE_WAIT_MS = 2000;

// The switch's words are the markup's, by data-text: the game's own once
// its texts record is in (page_texts.js), and there already for the menu's
// first paint, which the switch may turn on before the game has come.
var button = byId('read-aloud');
var stateOn = byId('read-aloud-on');
var stateOff = byId('read-aloud-off');
var noVoiceLine = byId('read-aloud-no-voice');
var note = byId('download-note');

var on = false;
var voice = null;
var looking = false;

function synth() {
  var s = window.speechSynthesis;
  var ok = s && typeof s.speak === 'function' && typeof s.cancel === 'function' &&
    typeof window.SpeechSynthesisUtterance === 'function';
  return ok ? s : null;
}

// "ko", "ko-KR", "ko_KR" (not "kok", Konkani).
function isKorean(v) {
  var lang = String((v && v.lang) || '').replace('_', '-').toLowerCase();
  return lang === 'ko' || lang.indexOf('ko-') === 0;
}

// The browser's Korean voice, ko-KR first; null when it has none.
function koreanVoice(s) {
  var voices = [];
  try {
    voices = Array.prototype.slice.call(s.getVoices() || []);
  } catch (e) {
    voices = [];
  }
  var korean = voices.filter(isKorean);
  var exact = korean.filter(function (v) { return String(v.lang).replace('_', '-') === LANG; });
  return exact[0] || korean[0] || null;
}

// Calls found(voice or null) once: at once when the browser lists a Korean
// voice already, else when its list changes or the wait is over.
function findVoice(found) {
  var s = synth();
  if (!s) {
    found(null);
    return;
  }
  var now = koreanVoice(s);
  if (now) {
    found(now);
    return;
  }
  var done = false;
  function finish() {
    if (done) return;
    done = true;
    if (typeof s.removeEventListener === 'function') s.removeEventListener('voiceschanged', finish);
    found(koreanVoice(s));
  }
  if (typeof s.addEventListener === 'function') s.addEventListener('voiceschanged', finish);
  setTimeout(finish, VOICE_WAIT_MS);
}

function keep(value) {
  try {
    window.localStorage.setItem(STORE_KEY, value ? '1' : '0');
  } catch (e) {
    // Private windows may refuse: the switch then lasts for this visit.
  }
}

function kept() {
  try {
    return window.localStorage.getItem(STORE_KEY) === '1';
  } catch (e) {
    return false;
  }
}

function show() {
  button.setAttribute('aria-pressed', on ? 'true' : 'false');
  stateOn.hidden = !on;
  stateOff.hidden = on;
  button.disabled = looking;
}

// The words being said now; null once they have ended or were stopped.
var current = null;

function stopSpeaking() {
  current = null;
  var s = synth();
  if (s) s.cancel();
}

function switchOn(keepIt) {
  looking = true;
  show();
  findVoice(function (found) {
    looking = false;
    voice = found;
    on = !!found;
    if (on) {
      if (keepIt) keep(true);
      note.textContent = '';
      queueAction('read_aloud_on');
    } else {
      note.textContent = noVoiceLine.textContent;
    }
    show();
  });
}

function switchOff() {
  on = false;
  keep(false);
  stopSpeaking();
  queueAction('read_aloud_off');
  show();
}

button.addEventListener('click', function () {
  if (looking) return;
  if (on) switchOff();
  else switchOn(true);
});

window.__ondariSpeech = {
  // Stops whatever is being said, then says text (nothing for '').
  speak: function (text) {
    var s = synth();
    if (!s) return;
    current = null;
    s.cancel();
    if (!on || typeof text !== 'string' || text === '') return;
    var utterance = new window.SpeechSynthesisUtterance(text);
    utterance.lang = LANG;
    utterance.rate = RATE;
    if (voice) utterance.voice = voice;
    function ended() {
      if (current === utterance) current = null;
    }
    utterance.onend = ended;
    utterance.onerror = ended;
    current = utterance;
    s.speak(utterance);
  },
  // True until the words last given have been said (the game holds an
  // answer's message that long).
  speaking: function () {
    return current !== null;
  },
};

// Nothing goes on being read in a tab nobody is looking at.
window.addEventListener('pagehide', stopSpeaking);
document.addEventListener('visibilitychange', function () {
  if (document.hidden) stopSpeaking();
});

show();
if (kept()) switchOn(false);
