// The residents of this browser: who may play, kept in localStorage, one
// entry per person under their name, so two tabs adding the same name make
// one person. Each person has an id, given when they are added and never
// given again (a removed person's id stays in an entry of its own): the
// players file and the answer log name people by it, so a rename or a
// removal changes this list alone. Rows written before ids name the person;
// those are renamed, or lose the name, in the log store (log_store.js) as
// before. The game reads and changes the list through this object (it must
// answer at once, which localStorage does). The session log is never changed.
//
// residentStore, for the page, and window.__ondariResidentStore, the same
// for the game:
//   listText()                        -> the list as CSV text
//   add(name, addedAt)                -> 'none' (also when the name is there already)
//   rename(from, to)                  -> 'none', 'missing' or 'taken'
//   remove(name)                      -> 'none' or 'missing'
//   saveProgress(name, lastPlayed, n) -> 'none' or 'missing'
// Each throws when storage cannot be written; the game takes that as not saved.

import { csvField, csvFields } from './csv.js';
import { logStore } from './log_store.js';
import { config } from './page_config.js';

var PREFIX = 'ondari-resident:';
var REMOVED_PREFIX = 'ondari-resident-removed:';
var HEADER = 'player,added_at,last_played,continue_level,id,adapt_strength';
var PLAYERS_FILE = config.PLAYERS_LOG.file;
var ANSWER_LOG_FILE = config.ANSWER_LOG.file;
// The rows that name a person are those from before the session column:
// twelve fields (rows from before the player column have eleven, whose
// last one, the seconds, is never taken for a name such as the code "12").
var ANSWER_FIELDS = 12;
var ID_DIGITS = 8;

function read(name) {
  var text = localStorage.getItem(PREFIX + name);
  if (text === null) return null;
  try {
    var person = JSON.parse(text);
    return person && typeof person === 'object' ? person : null;
  } catch (e) {
    return null;
  }
}

function write(person) {
  localStorage.setItem(PREFIX + person.name, JSON.stringify(person));
}

function idTaken(id) {
  if (localStorage.getItem(REMOVED_PREFIX + id) !== null) return true;
  for (var i = 0; i < localStorage.length; i += 1) {
    var key = localStorage.key(i);
    if (!key || key.indexOf(PREFIX) !== 0) continue;
    var person = read(key.slice(PREFIX.length));
    if (person && person.id === id) return true;
  }
  return false;
}

// Random hex digits, none another person has or had.
function newId() {
  for (;;) {
    var bytes = new Uint8Array(ID_DIGITS / 2);
    crypto.getRandomValues(bytes);
    var id = Array.prototype.map.call(bytes, function (b) { return (b + 256).toString(16).slice(1); }).join('');
    if (!idTaken(id)) return id;
  }
}

function everyone() {
  var people = [];
  for (var i = 0; i < localStorage.length; i += 1) {
    var key = localStorage.key(i);
    if (!key || key.indexOf(PREFIX) !== 0) continue;
    var person = read(key.slice(PREFIX.length));
    if (person) people.push(person);
  }
  // People stored before ids get one now.
  people.forEach(function (person) {
    if (typeof person.id === 'string' && person.id) return;
    person.id = newId();
    try {
      write(person);
    } catch (e) {
      person.id = '';
    }
  });
  // The order they were added in; the game sorts for its chooser.
  people.sort(function (a, b) { return String(a.addedAt) < String(b.addedAt) ? -1 : 1; });
  return people;
}

function listText() {
  return HEADER + '\r\n' + everyone().map(function (p) {
    // adaptStrength: the staff's "표정 세기 맞추기", on unless turned off.
    return [p.name, p.addedAt || '', p.lastPlayed || '', Number(p.continueLevel) || 0, p.id,
      p.adaptStrength === false ? 0 : 1].map(csvField).join(',') + '\r\n';
  }).join('');
}

function add(name, addedAt) {
  name = String(name);
  if (!read(name)) write({ name: name, addedAt: String(addedAt), lastPlayed: '', continueLevel: 0, id: newId() });
  return 'none';
}

// The side files' rows from before ids naming `from`: renamed to `to`, or
// for a removal (to null) the players rows dropped and the answers left
// without a name. Rows with ids are never changed.
function editSideFiles(from, to) {
  logStore.rewrite(PLAYERS_FILE, function (line) {
    var f = csvFields(line);
    if (!f || f.length !== 2 || f[1] !== from) return line;
    return to === null ? null : csvField(f[0]) + ',' + csvField(to);
  });
  logStore.rewrite(ANSWER_LOG_FILE, function (line) {
    var f = csvFields(line);
    if (!f || f.length !== ANSWER_FIELDS || f[ANSWER_FIELDS - 1] !== from) return line;
    f[ANSWER_FIELDS - 1] = to === null ? '' : to;
    return f.map(csvField).join(',');
  });
}

function rename(from, to) {
  from = String(from);
  to = String(to);
  var person = read(from);
  if (!person) return 'missing';
  if (read(to)) return 'taken';
  person.name = to;
  write(person);
  localStorage.removeItem(PREFIX + from);
  editSideFiles(from, to);
  return 'none';
}

function remove(name) {
  name = String(name);
  var person = read(name);
  if (!person) return 'missing';
  // The id stays taken, with nothing of the person.
  if (person.id) localStorage.setItem(REMOVED_PREFIX + person.id, '{}');
  localStorage.removeItem(PREFIX + name);
  editSideFiles(name, null);
  return 'none';
}

function saveProgress(name, lastPlayed, level) {
  var person = read(String(name));
  if (!person) return 'missing';
  person.lastPlayed = String(lastPlayed);
  person.continueLevel = Number(level) || 0;
  write(person);
  return 'none';
}

function setAdaptStrength(name, on) {
  var person = read(String(name));
  if (!person) return 'missing';
  person.adaptStrength = !!on;
  write(person);
  return 'none';
}

export const residentStore = {
  listText: listText, add: add, rename: rename, remove: remove, saveProgress: saveProgress,
  setAdaptStrength: setAdaptStrength,
  // The id the logs know the person by; '' for a name not on the list.
  idOf: function (name) { var person = read(String(name)); return person && person.id ? person.id : ''; },
};
window.__ondariResidentStore = residentStore;
