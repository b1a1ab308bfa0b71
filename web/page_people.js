// Who is playing, on the page: the menu's line "오늘 하시는 분: …", its
// "하시는 분 고르기" and "이어서 하기 (N단계부터)" buttons, and the chooser
// over the menu: everyone in big buttons (last players first, twelve a
// page), a guest, adding a name, renaming and removing. The game keeps the
// list (Module.ondariResidents, answered in JSON); the page only shows it.
// page_show.js calls showPeople with every state record. While the chooser
// is open, keys go to it and not to the game.

import { csvFields, csvRows } from './csv.js';
import { logStore } from './log_store.js';
import { queueAction } from './page_actions.js';
import { config, words } from './page_config.js';
import { lastCheckupElsewhere } from './centre_link.js';
import { button, byId, element, textFieldForm } from './page_dom.js';
import { addKeyListener } from './page_keys.js';
import { gameText } from './page_texts.js';
import { residentStore } from './resident_store.js';

var PER_PAGE = 12;
// The game's words for these screens (its texts record's "residents"):
// the chooser opens only once the game is there, and with it the record.
function word(name) { return gameText('residents.' + name); }

var menu = byId('menu');
var playerName = byId('player-name');
var chooseButton = byId('choose-player');
var continueButton = byId('continue');
var checkupButton = byId('checkup');
var checkupLine = byId('checkup-line');
var people = byId('people');
var card = byId('people-card');

// What the chooser shows: 'choose', 'edit' (the list, to rename or
// remove), 'add', 'rename' or 'ask' (remove this person?).
var view = { mode: 'choose', page: 0, person: '', typed: '', problem: '' };
var known = { player: '', residents: [] };

function ask(command, name, other) {
  var M = window.Module;
  if (!M || typeof M.ondariResidents !== 'function') return null;
  try {
    var answer = JSON.parse(String(M.ondariResidents(command, name || '', other || '')));
    if (!answer || typeof answer !== 'object') return null;
    known.player = typeof answer.player === 'string' ? answer.player : '';
    known.residents = Array.isArray(answer.residents) ? answer.residents : [];
    return answer;
  } catch (e) {
    return null;
  }
}

// ---- the menu --------------------------------------------------------------

function continueLabel(level) {
  return word('continueGame') + ' (' + level + word('continueFrom') + ')';
}

// Called by page_show.js with every state record.
export function showPeople(p) {
  if (p.menuVisible !== true) {
    askedCheckupOf = null;
    if (!people.hidden) close(false);
    return;
  }
  chooseButton.disabled = false;
  var player = typeof p.player === 'string' && p.player !== '' ? p.player : '';
  playerName.textContent = player || word('guest');
  var level = Math.floor(Number(p.continueLevel)) || 0;
  continueButton.hidden = !(player && level > 0);
  if (!continueButton.hidden) continueButton.textContent = continueLabel(level);
  // The check-up is for a named resident only; the game says when.
  checkupButton.hidden = !(player && p.checkup === true);
  if (!checkupButton.hidden && p.checkupLine === '' && askedCheckupOf !== player) askLastCheckup(player);
  var line = typeof p.checkupLine === 'string' ? p.checkupLine : '';
  checkupLine.hidden = checkupButton.hidden || line === '';
  checkupLine.textContent = checkupLine.hidden ? '' : line;
}

// When the resident's last check-up began, from the answer log's rows of
// mode checkup; the game words the line. Asked once a menu visit.
var askedCheckupOf = null;
function askLastCheckup(player) {
  askedCheckupOf = player;
  var id = residentStore.idOf(player);
  if (!id) return;
  logStore.csvText(config.ANSWER_LOG.file).then(function (text) {
    var last = '';
    csvRows(text).forEach(function (line) {
      var f = csvFields(line);
      if (f && f[14] === 'checkup' && f[11] === id && f[1] > last) last = f[1];
    });
    // One taken on another device, as the centre has it.
    var elsewhere = lastCheckupElsewhere(id);
    if (elsewhere > last) last = elsewhere;
    queueAction('last_checkup:' + last);
  }, function () {});
}

checkupButton.addEventListener('click', function () { queueAction('checkup'); });
continueButton.addEventListener('click', function () { queueAction('continue'); });

// ---- the chooser -------------------------------------------------------------

function heading(title, hint) {
  var h = element('h2', 'dialog-title', title);
  h.id = 'people-title';
  card.appendChild(h);
  if (hint) card.appendChild(element('p', 'dialog-body', hint));
}

function showList() {
  var editing = view.mode === 'edit';
  if (editing) heading(word('editPlayersTitle'), word('editPlayersHint'));
  else heading(word('whoPlays'), word('whoPlaysHint'));
  var everyone = known.residents;
  var pages = Math.max(1, Math.ceil(everyone.length / PER_PAGE));
  view.page = Math.min(view.page, pages - 1);
  var grid = element('div', 'people-grid');
  everyone.slice(view.page * PER_PAGE, (view.page + 1) * PER_PAGE).forEach(function (person) {
    var name = String(person.name);
    var current = !editing && name === known.player;
    var b = button(name, 'person' + (current ? ' primary' : ''), function () {
      if (editing) go({ mode: 'rename', person: name, typed: name, problem: '' });
      else choose(name);
    });
    if (current) b.setAttribute('aria-current', 'true');
    grid.appendChild(b);
  });
  if (!everyone.length) grid.appendChild(element('p', 'people-empty', word('noPlayersYet')));
  card.appendChild(grid);

  if (pages > 1) {
    var paging = element('div', 'people-pages');
    var previous = button(word('previousPage'), 'secondary', function () { go({ page: view.page - 1 }); });
    previous.disabled = view.page === 0;
    var next = button(word('nextPage'), 'secondary', function () { go({ page: view.page + 1 }); });
    next.disabled = view.page + 1 >= pages;
    var where = (view.page + 1) + ' / ' + pages + ' ' + word('pageNumber');
    paging.append(previous, element('span', 'people-page', where), next);
    card.appendChild(paging);
  }

  var tools = element('div', 'people-tools');
  if (editing) {
    tools.appendChild(button(word('doneEditing'), 'secondary', function () { go({ mode: 'choose', page: 0 }); }));
  } else {
    tools.append(
      button(word('playAsGuest'), 'secondary', function () { choose(''); }),
      button(word('addPlayer'), 'secondary', function () { go({ mode: 'add', typed: '', problem: '' }); }),
      button(word('editPlayers'), 'secondary', function () { go({ mode: 'edit', page: 0 }); }),
      button(word('back'), 'secondary', function () { close(true); }));
  }
  card.appendChild(tools);
}

// The staff's switch "표정 세기 맞추기" of the person being changed: on, the
// faces' strength follows what they read; off, every face is full.
function adaptSwitch() {
  var person = known.residents.find(function (r) { return r && r.name === view.person; });
  var on = !person || person.adaptStrength !== false;
  var b = button(word('adaptStrength') + ' ' + word(on ? 'readAloudOn' : 'readAloudOff'), 'secondary people-adapt',
    function () {
      var answer = ask('adapt', view.person, on ? '0' : '1');
      if (!answer) return;
      if (answer.problem === 'busy') close(false);
      else go({ problem: String(answer.problemText || '') });
    });
  b.setAttribute('aria-pressed', on ? 'true' : 'false');
  var row = element('div', 'people-tools');
  row.appendChild(b);
  return row;
}

// Adding or renaming: an ordinary input, so the device's own keyboard and
// input method type the name (Korean included).
function showForm() {
  var adding = view.mode === 'add';
  if (adding) heading(word('addPlayer'), word('addPlayerHint'));
  else heading(word('renamePlayer'), word('renamePlayerHint'));
  var field = textFieldForm({
    fieldId: 'people-name', fieldClass: 'people-input', label: words.nameLabel, typed: view.typed,
    onType: function (typed) { view.typed = typed; }, problemId: 'people-problem', problem: view.problem,
  });
  var form = field.form;
  var input = field.input;
  input.autocomplete = 'off';
  if (view.problem) input.setAttribute('aria-describedby', 'people-problem');
  var submit = element('button', 'button primary', adding ? word('addConfirm') : word('renameConfirm'));
  submit.type = 'submit';
  var buttons = element('div', 'people-tools');
  buttons.appendChild(submit);
  if (!adding) {
    buttons.appendChild(button(word('removePlayer'), 'danger', function () { go({ mode: 'ask', problem: '' }); }));
  }
  var adapt = adding ? null : adaptSwitch();
  buttons.appendChild(button(word('cancel'), 'secondary', function () { go({ mode: adding ? 'choose' : 'edit' }); }));
  form.append(buttons);
  if (adapt) form.append(adapt);
  form.addEventListener('submit', function (e) {
    e.preventDefault();
    var answer = adding ? ask('add', input.value) : ask('rename', view.person, input.value);
    if (!answer) return;
    if (answer.problem === 'busy') close(false);
    else if (answer.problem) go({ problem: String(answer.problemText || '') });
    else if (adding) close(true);
    else go({ mode: 'edit' });
  });
  card.appendChild(form);
}

function showQuestion() {
  heading(view.person + word('removeQuestion'), '');
  card.appendChild(element('p', 'dialog-body', word('removeExplained') + ' ' + word('removeKeepsGames')));
  if (view.problem) card.appendChild(element('p', 'people-problem', view.problem));
  var buttons = element('div', 'people-tools');
  buttons.append(
    button(word('removePlayer'), 'danger', function () {
      var answer = ask('remove', view.person);
      if (!answer) return;
      if (answer.problem === 'busy') close(false);
      else if (answer.problem && answer.problem !== 'missing') go({ problem: String(answer.problemText || '') });
      else go({ mode: 'edit', problem: '' });
    }),
    button(word('keepPlayer'), 'secondary', function () { go({ mode: 'edit' }); }));
  card.appendChild(buttons);
}

// Shows the chooser as view says, after the changes given; the first
// control (or the input) takes the focus.
function go(changes) {
  Object.keys(changes).forEach(function (k) { view[k] = changes[k]; });
  card.replaceChildren();
  if (view.mode === 'add' || view.mode === 'rename') showForm();
  else if (view.mode === 'ask') showQuestion();
  else showList();
  var first = card.querySelector('input') || card.querySelector('.person[aria-current]') ||
      card.querySelector('button:not([disabled])');
  if (first) first.focus({ preventScroll: true });
}

function open() {
  if (!ask('list')) {
    var note = byId('download-note');
    if (note) note.textContent = words.notReady;
    return;
  }
  people.hidden = false;
  menu.inert = true;
  go({ mode: 'choose', page: 0, problem: '', typed: '' });
}

function close(backToMenu) {
  people.hidden = true;
  menu.inert = false;
  card.replaceChildren();
  if (backToMenu) chooseButton.focus({ preventScroll: true });
}

function choose(name) {
  var answer = ask('choose', name);
  if (answer) close(true);
}

// One step back: from a form or question to the list, from the list to the menu.
function back() {
  if (view.mode === 'add') go({ mode: 'choose' });
  else if (view.mode === 'rename' || view.mode === 'ask') go({ mode: 'edit' });
  else if (view.mode === 'edit') go({ mode: 'choose' });
  else close(true);
}

chooseButton.addEventListener('click', open);

// While the chooser is open the game hears no keys: a name typed in the
// input must not start a game or go on with one. page_keys.js's own listener
// (Tab, Space and Return on a button) has run before this one.
function keepFromGame(e) {
  if (people.hidden) return;
  if (e.type === 'keydown' && e.key === 'Escape' && !e.isComposing) {
    e.preventDefault();
    back();
  }
  e.stopImmediatePropagation();
}
addKeyListener('keydown', keepFromGame);
addKeyListener('keypress', keepFromGame);
