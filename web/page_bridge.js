// The game's link to the page: window.__veltGameUi, which the game calls
// every frame (focusCanvas, consumeAction, setState); the page's buttons,
// whose presses wait as actions (page_actions.js); and the game's module
// (window.Module), which finds the canvas, the page's hold on it and the
// game's texts record through it.

import { queueAction, takeAction } from './page_actions.js';
import { config, probe, words } from './page_config.js';
import { byId } from './page_dom.js';
import { fail } from './page_failure.js';
import { isKeyboardInUse } from './page_keys.js';
import { render } from './page_show.js';
import { canvas, isTurnShown } from './page_stage.js';
import { applyGameTexts, setGameTexts } from './page_texts.js';

var menu = byId('menu');
var startButton = byId('start');
var guideButton = byId('guide');
var hudMenuButton = byId('hud-menu');

// ---- the page's own buttons ------------------------------------------------

startButton.addEventListener('click', function () { queueAction('start'); });
guideButton.addEventListener('click', function () { queueAction('guide'); });
hudMenuButton.addEventListener('click', function () { queueAction('menu'); });

// ---- the game's first state record -------------------------------------------

// The game's texts record (Module.ondariPageTexts, left there before the
// first frame); null when it is missing or unreadable.
function readGameTexts() {
  try {
    var record = JSON.parse(window.Module.ondariPageTexts);
    return record && typeof record === 'object' ? record : null;
  } catch (e) {
    return null;
  }
}

// The browser draws an SVG icon by building a whole document for it, on
// the page's main thread: on a slow tablet that held up the menu's first
// paint, so the scalable icon comes once the game is ready (the PNG one
// serves until then).
function addScalableIcon() {
  var icon = document.createElement('link');
  icon.rel = 'icon';
  icon.type = 'image/svg+xml';
  icon.href = 'ondari.svg';
  document.head.insertBefore(icon, document.querySelector('link[rel="icon"]'));
}

// The faces' movement: the page's setting, unless its address says otherwise.
function faceOnsetWanted() {
  var asked = null;
  try {
    asked = new URLSearchParams(window.location.search).get('face_onset');
  } catch (e) {
    asked = null;
  }
  if (asked === 'off') return false;
  if (asked === 'on') return true;
  return config.FACE_ONSET !== false;
}

// The start control works from now on, and the game's texts are in.
function markReady() {
  if (!faceOnsetWanted()) queueAction('face_onset_off');
  probe.firstPayloadMs = performance.now();
  setGameTexts(readGameTexts());
  applyGameTexts();
  startButton.disabled = false;
  startButton.textContent = words.start;
  var nothingFocused = document.activeElement === null || document.activeElement === document.body;
  if (!menu.hidden && isKeyboardInUse() && nothingFocused) {
    startButton.focus({ preventScroll: true });
  }
  addScalableIcon();
  // The offline copy may now be made (offline.js).
  window.Module.ondariReady = true;
  try {
    window.dispatchEvent(new Event('ondari-ready'));
  } catch (e) {
  }
}

// ---- the bridge the game calls -------------------------------------------------

window.__veltGameUi = {
  // Answers whether the player was last using the keyboard: the game then
  // shows its focus ring, as :focus-visible would.
  focusCanvas: function () {
    probe.focusCalls += 1;
    canvas.focus({ preventScroll: true });
    return isKeyboardInUse();
  },
  // The one action waiting (oldest first), or null; it is forgotten.
  consumeAction: takeAction,
  setState: function (payloadText) {
    var p;
    try {
      p = JSON.parse(payloadText);
    } catch (e) {
      return;
    }
    if (!p || typeof p !== 'object') return;
    if (probe.payloads === 0) markReady();
    probe.payloads += 1;
    probe.lastPayload = String(payloadText);
    render(p, queueAction);
  },
  // For scripts besides the page's own (a kiosk's, a test's); the page's
  // parts queue through page_actions.js.
  queueAction: queueAction,
};

// ---- the game's module -------------------------------------------------------

var game = window.Module = window.Module || {};
game.canvas = canvas;
game.ondariHeld = isTurnShown();
game.print = function (line) { console.log(line); };
game.printErr = function (line) { console.warn(line); };
// A game that cannot start, or stops, leaves a message instead of an
// endless wait or a frozen screen.
game.onAbort = function () { fail('module'); };
game.ondariFailed = fail;
// The game draws its faces itself: there is no picture for the browser to decode.
game.noImageDecoding = true;
