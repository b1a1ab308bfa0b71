// The page's dialogs (level complete, game complete, guide), built from the
// state record's dialog fields. The record names each dialog by an ASCII
// word (modalKicker); by that name the page finds, in the game's texts
// record, the Korean heading it shows and the hint for a finger. The guide
// dialog also shows the game's guide text, the same text as the desktop's
// guide screen, scrolling inside the dialog when it is taller than the window.

import { byId, fillLines, text } from './page_dom.js';
import { addKeyListener } from './page_keys.js';
import { gameTexts } from './page_texts.js';

var dialog = byId('dialog');
var card = dialog.querySelector('.dialog-card');
var kicker = byId('dialog-kicker');
var title = byId('dialog-title');
var body = byId('dialog-body');
var lines = byId('dialog-lines');
var guide = byId('dialog-guide');
var buttons = byId('dialog-buttons');

var shownKey = '';
var guideFilledFrom = null;

// What the game's texts record says of the dialog named name.
function dialogTexts(name) {
  var texts = gameTexts();
  var dialogs = texts && texts.dialogs;
  var own = dialogs && Object.prototype.hasOwnProperty.call(dialogs, name) ? dialogs[name] : null;
  return { kicker: text(own && own.kicker), touchBody: text(own && own.touchBody) };
}

// The hint as the game gives it, and for touch devices the same without
// keys (page.css shows one of the two).
function showBody(forKeysText, forTouchText) {
  var forKeys = document.createElement('span');
  forKeys.className = 'for-keys';
  forKeys.textContent = forKeysText;
  var forTouch = document.createElement('span');
  forTouch.className = 'for-touch';
  forTouch.textContent = forTouchText || forKeysText;
  body.replaceChildren(forKeys, forTouch);
}

// The research note's file name in the guide's text opens the note's own
// page (research.html, made from that file by the build); the words stay.
var NOTE_FILE = 'RESEARCH_BASIS.md';
function linkNote(el, row) {
  var at = row.indexOf(NOTE_FILE);
  if (at < 0) {
    el.textContent = row;
    return;
  }
  var link = document.createElement('a');
  link.href = 'research.html';
  link.className = 'note-link';
  link.textContent = NOTE_FILE;
  el.append(row.slice(0, at), link, row.slice(at + NOTE_FILE.length));
}

// The guide text in the page's forms. Its first line is the guide's
// heading; a line followed by "- " lines heads a section, whose "- " lines
// are a list; other lines are paragraphs; an empty line parts two groups.
function guideElements(guideText) {
  var rows = guideText.split('\n');
  if (rows.length > 0 && rows[rows.length - 1] === '') rows.pop();
  var made = [];
  var list = null;
  var afterGap = false;
  rows.forEach(function (row, i) {
    var item = row.indexOf('- ') === 0;
    if (row === '') {
      list = null;
      afterGap = true;
      return;
    }
    var el;
    if (item) {
      if (!list) {
        list = document.createElement('ul');
        made.push(list);
      }
      el = document.createElement('li');
      el.textContent = row.slice(2);
      list.appendChild(el);
      return;
    }
    list = null;
    var next = i + 1 < rows.length ? rows[i + 1] : '';
    el = document.createElement(i === 0 ? 'h3' : (next.indexOf('- ') === 0 ? 'h4' : 'p'));
    linkNote(el, row);
    if (afterGap) el.className = 'after-gap';
    afterGap = false;
    made.push(el);
  });
  return made;
}

function showGuide(shown) {
  var texts = gameTexts();
  var guideText = shown && texts ? text(texts.guideText) : '';
  guide.hidden = guideText === '';
  card.classList.toggle('with-guide', !guide.hidden);
  if (guideText === '') return;
  if (guideFilledFrom !== guideText) {
    guide.replaceChildren.apply(guide, guideElements(guideText));
    guide.setAttribute('aria-label', text(texts.guideTitle));
    guideFilledFrom = guideText;
  }
  guide.scrollTop = 0;
}

// Shows the dialog of state record p; a press of one of its buttons calls
// onAction with the button's action.
export function showDialog(p, onAction) {
  var actions = [
    { action: text(p.primaryAction), label: text(p.primaryLabel), primary: true },
    { action: text(p.secondaryAction), label: text(p.secondaryLabel), primary: false },
  ].filter(function (a) { return a.action !== ''; });
  var key = JSON.stringify([p.modalKicker, p.modalTitle, p.modalBody, p.modalLines, actions]);
  var wasOpen = !dialog.hidden;
  dialog.hidden = false;
  if (key === shownKey && wasOpen) return;
  shownKey = key;

  var name = text(p.modalKicker);
  var own = dialogTexts(name);
  // A dialog the texts record does not know shows no heading rather
  // than the record's ASCII name.
  kicker.textContent = own.kicker;
  kicker.hidden = own.kicker === '';
  title.textContent = text(p.modalTitle);
  showGuide(gameTexts() !== null && name === text(gameTexts().guideDialog));
  showBody(text(p.modalBody), own.touchBody);
  fillLines(lines, p.modalLines, 'li');

  buttons.replaceChildren();
  var first = null;
  actions.forEach(function (a) {
    var button = document.createElement('button');
    button.type = 'button';
    button.className = 'button ' + (a.primary ? 'primary' : 'secondary');
    button.textContent = a.label || a.action;
    button.dataset.action = a.action;
    button.addEventListener('click', function () { onAction(a.action); });
    buttons.appendChild(button);
    if (!first) first = button;
  });
  if (first) first.focus({ preventScroll: true });
}

export function hideDialog() {
  dialog.hidden = true;
  shownKey = '';
}

// How far a key scrolls the guide, or null for a key that does not.
function scrollStep(key, height) {
  switch (key) {
    case 'ArrowDown': return 40;
    case 'ArrowUp': return -40;
    case 'PageDown': return height * 0.9;
    case 'PageUp': return -height * 0.9;
    case 'End': return Infinity;
    case 'Home': return -Infinity;
    default: return null;
  }
}

// The arrow and page keys scroll the guide: the game's own key handling
// would otherwise keep them from the page.
addKeyListener('keydown', function (e) {
  if (dialog.hidden || guide.hidden) return;
  var step = scrollStep(e.key, guide.clientHeight);
  if (step === null) return;
  e.stopImmediatePropagation();
  e.preventDefault();
  guide.scrollTo({ top: isFinite(step) ? guide.scrollTop + step : (step > 0 ? guide.scrollHeight : 0) });
});
