// The residents of this browser: who may play, kept in localStorage, one
// entry per person under their name, so two tabs adding the same name make
// one person. The game reads and changes the list through this object (it
// must answer at once, which localStorage does); a rename or a removal also
// reaches the side files in the log store (log_store.js): the players file
// and the answer log's last column. The session log is never changed.
//
// window.__ondariResidentStore:
//   listText()                        -> the list as CSV text
//   add(name, addedAt)                -> 'none' (also when the name is there already)
//   rename(from, to)                  -> 'none', 'missing' or 'taken'
//   remove(name)                      -> 'none' or 'missing'
//   saveProgress(name, lastPlayed, n) -> 'none' or 'missing'
// Each throws when storage cannot be written; the game takes that as not saved.
//
// It runs after page_config.js, which names the side files.
'use strict';

(function () {
  var PREFIX = 'ondari-resident:';
  var HEADER = 'player,added_at,last_played,continue_level';
  var config = window.__ondariPage.config;
  var PLAYERS_FILE = config.PLAYERS_LOG.file;
  var ANSWER_LOG_FILE = config.ANSWER_LOG.file;
  // Rows from before the player column have eleven fields: their last one
  // (the seconds) is never taken for a name such as the code "12".
  var ANSWER_FIELDS = 12;

  // A cell a spreadsheet would run as a formula ('=', '+', '-', '@', a tab or
  // CR first, after any single quotes; a plain negative number excepted) is
  // written quoted after one more single quote, as the game's own files are.
  function guarded(text) {
    var rest = text.replace(/^'+/, '');
    return /^[=+\-@\t\r]/.test(rest) && !/^-[0-9]+(\.[0-9]+)?$/.test(rest);
  }

  function field(value) {
    var text = String(value);
    if (guarded(text)) return '"\'' + text.replace(/"/g, '""') + '"';
    return /[",\r\n]/.test(text) ? '"' + text.replace(/"/g, '""') + '"' : text;
  }

  // The fields of one CSV line, or null when its quotes do not close.
  function fields(line) {
    var out = [];
    var at = 0;
    for (;;) {
      var value = '';
      if (line[at] === '"') {
        at += 1;
        for (;;) {
          var close = line.indexOf('"', at);
          if (close < 0) return null;
          value += line.slice(at, close);
          at = close + 1;
          if (line[at] !== '"') break;
          value += '"';
          at += 1;
        }
        if (value[0] === "'" && guarded(value.slice(1))) value = value.slice(1);
      } else {
        var comma = line.indexOf(',', at);
        var end = comma < 0 ? line.length : comma;
        value = line.slice(at, end);
        at = end;
      }
      out.push(value);
      if (at >= line.length) return out;
      if (line[at] !== ',') return null;
      at += 1;
    }
  }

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

  function everyone() {
    var people = [];
    for (var i = 0; i < localStorage.length; i += 1) {
      var key = localStorage.key(i);
      if (!key || key.indexOf(PREFIX) !== 0) continue;
      var person = read(key.slice(PREFIX.length));
      if (person) people.push(person);
    }
    // The order they were added in; the game sorts for its chooser.
    people.sort(function (a, b) { return String(a.addedAt) < String(b.addedAt) ? -1 : 1; });
    return people;
  }

  function listText() {
    return HEADER + '\r\n' + everyone().map(function (p) {
      return [p.name, p.addedAt || '', p.lastPlayed || '', Number(p.continueLevel) || 0].map(field).join(',') + '\r\n';
    }).join('');
  }

  function add(name, addedAt) {
    name = String(name);
    if (!read(name)) write({ name: name, addedAt: String(addedAt), lastPlayed: '', continueLevel: 0 });
    return 'none';
  }

  // The side files' rows naming `from`: renamed to `to`, or for a removal
  // (to null) the players rows dropped and the answers left without a name.
  function editSideFiles(from, to) {
    var logs = window.__ondariLogStore;
    if (!logs || typeof logs.rewrite !== 'function') return;
    logs.rewrite(PLAYERS_FILE, function (line) {
      var f = fields(line);
      if (!f || f.length !== 2 || f[1] !== from) return line;
      return to === null ? null : field(f[0]) + ',' + field(to);
    });
    logs.rewrite(ANSWER_LOG_FILE, function (line) {
      var f = fields(line);
      if (!f || f.length !== ANSWER_FIELDS || f[ANSWER_FIELDS - 1] !== from) return line;
      f[ANSWER_FIELDS - 1] = to === null ? '' : to;
      return f.map(field).join(',');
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
    if (!read(name)) return 'missing';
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

  window.__ondariResidentStore = {
    listText: listText, add: add, rename: rename, remove: remove, saveProgress: saveProgress,
  };
})();
