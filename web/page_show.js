// Shows one state record: the menu, the heads-up lines, the answer texts at
// their places over the canvas, the feedback message, and the dialog
// (page_dialog.js). Also puts the game's texts into the elements that name
// one by data-text.
'use strict';

(function (page) {
  var config = page.config;
  var canvas = page.canvas;
  var menu = page.byId('menu');
  var startButton = page.byId('start');
  var hud = page.byId('hud');
  var hudLeft = page.byId('hud-left');
  var hudCenter = page.byId('hud-center');
  var hudRight = page.byId('hud-right');
  var blocks = page.byId('blocks');
  var toast = page.byId('toast');
  var COLOR_PATTERN = /^#[0-9a-fA-F]{3,8}$/;

  var text = page.text;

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

  // Elements with data-text="path" show the texts record's member at path
  // ("title", "residents.guest"). The page's markup holds the same words for
  // its first paint, before the game is there; from the record on, the game's
  // table is what shows. It runs once, before the first state record is
  // shown, so what the state writes later into a keyed element (the player's
  // name, the continue button's level) stands.
  function applyGameTexts() {
    document.querySelectorAll('[data-text]').forEach(function (el) {
      var value = page.gameText(el.dataset.text);
      if (value !== '' && el.textContent !== value) el.textContent = value;
    });
  }

  // onAction receives the action of a dialog button that is pressed.
  function render(p, onAction) {
    document.body.classList.toggle('block-pointer', p.blockPointer === true);

    var menuWasHidden = menu.hidden;
    menu.hidden = p.menuVisible !== true;
    // A keyboard player lands on the start button; for a finger it would only
    // look chosen.
    if (!menu.hidden && menuWasHidden && page.keyboardInUse() && document.activeElement !== canvas) {
      startButton.focus({ preventScroll: true });
    }

    hud.hidden = p.hudVisible !== true;
    page.fillLines(hudLeft, p.leftLines, 'div');
    hudCenter.textContent = text(p.centerLine);
    page.fillLines(hudRight, p.rightLines, 'div');

    showBlocks(p.contentBlocks);

    var toastText = text(p.toastText);
    toast.textContent = toastText;
    toast.classList.toggle('shown', toastText !== '');

    if (p.modalVisible === true) page.showDialog(p, onAction);
    else page.hideDialog();

    // The menu's player and their unfinished game (page_people.js).
    if (page.showPeople) page.showPeople(p);
  }

  page.render = render;
  page.applyGameTexts = applyGameTexts;
})(window.__ondariPage);
