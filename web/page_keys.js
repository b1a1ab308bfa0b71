// Keys. The game listens to the whole window. These listeners come first
// (capture phase on window, added before the game starts), so they decide
// what the game sees:
// - Tab is the page's: it moves between the page's controls and the canvas
//   (the game would swallow it, trapping the focus on the canvas);
// - a held key is one press: the browser's repeats reach neither the game
//   nor a page button;
// - Space and Return on a page button press that button, and only it (a
//   link, such as the guide's to the research note, counts as a button);
// - the keypad's Enter does nothing in the game;
// - a release always reaches the game, so it never takes the next press of
//   that key for a repeat;
// - behind the turn-sideways message no key reaches anything, nor behind the
//   message that the game cannot go on (but its own button).
// It also keeps whether the player was last using the keyboard or a pointer.
// Other parts of the page add their key listeners through addKeyListener,
// so that they come after these.

import { failed } from './page_failure.js';
import { canvas, isTurnShown } from './page_stage.js';

var keyboardInUse = false;

function onPageButton(e) {
  return !!(e.target && (e.target.tagName === 'BUTTON' || e.target.tagName === 'A') && e.target !== canvas);
}
function swallow(e) {
  e.stopImmediatePropagation();
  e.preventDefault();
}

window.addEventListener('keydown', function (e) {
  if (!e.ctrlKey && !e.metaKey && !e.altKey) keyboardInUse = true;
  if (e.key === 'Tab') {
    e.stopImmediatePropagation();
    return;
  }
  var go = e.key === ' ' || e.key === 'Enter';
  if (isTurnShown() || e.repeat || (failed() && !(onPageButton(e) && go))) {
    swallow(e);
    return;
  }
  if (onPageButton(e)) {
    if (go) {
      swallow(e);
      e.target.click();
    }
    return;
  }
  if (e.code === 'NumpadEnter') swallow(e);
}, true);

window.addEventListener('keyup', function (e) {
  if (e.key === 'Tab') e.stopImmediatePropagation();
  // No click from the release of a press that the button did not get.
  else if (onPageButton(e) && (e.key === ' ' || e.key === 'Enter')) e.preventDefault();
}, true);

window.addEventListener('keypress', function (e) {
  if (onPageButton(e) || isTurnShown() || failed()) e.stopImmediatePropagation();
}, true);

window.addEventListener('pointerdown', function () { keyboardInUse = false; }, true);

export function isKeyboardInUse() {
  return keyboardInUse;
}

// A key listener of another part of the page, in the same capture phase on
// window: it runs after the ones above, which decide first what reaches
// anything, and before the game's, which come with the game's script.
export function addKeyListener(type, listener) {
  window.addEventListener(type, listener, true);
}
