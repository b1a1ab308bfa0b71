// Shows one state record: the menu, the heads-up lines, the answer texts at
// their places over the canvas, the feedback message, the dialog
// (page_dialog.js) and who is playing (page_people.js).

import { config } from './page_config.js';
import { hideDialog, showDialog } from './page_dialog.js';
import { byId, fillLines, text } from './page_dom.js';
import { isKeyboardInUse } from './page_keys.js';
import { showPeople } from './page_people.js';
import { canvas } from './page_stage.js';

var menu = byId('menu');
var startButton = byId('start');
var hud = byId('hud');
var hudLeft = byId('hud-left');
var hudCenter = byId('hud-center');
var hudRight = byId('hud-right');
var blocks = byId('blocks');
var toast = byId('toast');
var COLOR_PATTERN = /^#[0-9a-fA-F]{3,8}$/;

function number(value, fallback, low, high) {
  var n = Number(value);
  if (!isFinite(n)) return fallback;
  return Math.min(high, Math.max(low, n));
}

function showBlocks(list) {
  var w = config.GAME_WIDTH;
  var h = config.GAME_HEIGHT;
  blocks.replaceChildren();
  if (!Array.isArray(list)) return;
  list.forEach(function (b) {
    if (!b || typeof b !== 'object') return;
    var el = document.createElement('div');
    el.className = 'block';
    var s = el.style;
    s.left = number(b.x, 0, -w, 2 * w) + 'px';
    s.top = number(b.y, 0, -h, 2 * h) + 'px';
    s.width = number(b.w, 0, 0, 2 * w) + 'px';
    s.height = number(b.h, 0, 0, 2 * h) + 'px';
    s.fontSize = number(b.fontSize, 40, 4, 400) + 'px';
    s.fontWeight = String(Math.round(number(b.fontWeight, 700, 100, 900) / 100) * 100);
    s.color = COLOR_PATTERN.test(text(b.color)) ? b.color : '';
    s.padding = number(b.paddingY, 0, 0, 200) + 'px ' + number(b.paddingX, 0, 0, 200) + 'px';
    s.lineHeight = String(number(b.lineHeight, 1.25, 0.5, 4));
    var inner = document.createElement('span');
    inner.textContent = text(b.text);
    el.appendChild(inner);
    blocks.appendChild(el);
  });
}

// onAction receives the action of a dialog button that is pressed.
export function render(p, onAction) {
  document.body.classList.toggle('block-pointer', p.blockPointer === true);

  var menuWasHidden = menu.hidden;
  menu.hidden = p.menuVisible !== true;
  // A keyboard player lands on the start button; for a finger it would only
  // look chosen.
  if (!menu.hidden && menuWasHidden && isKeyboardInUse() && document.activeElement !== canvas) {
    startButton.focus({ preventScroll: true });
  }

  hud.hidden = p.hudVisible !== true;
  fillLines(hudLeft, p.leftLines, 'div');
  hudCenter.textContent = text(p.centerLine);
  fillLines(hudRight, p.rightLines, 'div');

  showBlocks(p.contentBlocks);

  var toastText = text(p.toastText);
  toast.textContent = toastText;
  toast.classList.toggle('shown', toastText !== '');

  if (p.modalVisible === true) showDialog(p, onAction);
  else hideDialog();

  // The menu's player and their unfinished game.
  showPeople(p);
}
