// The game's logs in the browser's storage. Every row is a record of its own
// in IndexedDB, so rows written by several tabs, or before a reload, all
// stay; a log's CSV text is built from all of its records when it is asked
// for. A row is also put in localStorage at once, synchronously: a row written
// while the page goes away (pagehide) survives there even when its IndexedDB
// write never finishes, and the next visit folds it into the database. A row
// that the database does not take (its quota is full, or it cannot be opened)
// stays there, and one that neither store takes stays in this visit's memory:
// the game goes on either way, and the report says how many wait.
//
// While a session is open, its row as it would read if the tab ended now is
// kept in localStorage as well, one per tab. The tab holds a Web Lock of its
// own for as long as it lives; a visit that finds the open row of a tab whose
// lock is free (the browser was killed, the machine lost power) turns it into
// that session's row.
//
// logStore, for the page, and window.__ondariLogStore, the same for the
// game, which reads and writes its logs through it:
//   append(file, header, line, closesOpenRow) -> true when the row was taken into storage
//   keepOpenRow(file, header, line)  the open session's row now; null: the tab has none
//   csvText(file)              -> Promise of the log's CSV text ('' without rows)
//   storedText(file)           -> the same at once, from the rows read as the
//                                 visit began and those written since
//   waitingRows()              -> rows of this profile not (yet) in the database
//   rewrite(file, edit)        -> edit(line) for every row of the file (line
//                                 without its CR LF): a new line, the same, or
//                                 null to drop the row; a resident renamed or
//                                 removed reaches the side files this way

import { csvRows } from './csv.js';

var DB_NAME = 'ondari-logs';
var STORE = 'rows';
var JOURNAL_PREFIX = 'ondari-log-row:';
var OPEN_PREFIX = 'ondari-open-row:';
var TAB_LOCK_PREFIX = 'ondari-tab:';
// Where an earlier version kept each log as one file (Emscripten's IDBFS).
var OLD_DB_NAME = '/session_logs';
var OLD_STORE = 'FILE_DATA';

var madeThisVisit = [];  // every row of this visit, whatever storage did with it
var inDatabase = {};     // ids of this visit's rows the database has taken
var counter = 0;

function newId() {
  counter += 1;
  return Date.now().toString(36) + '-' + Math.random().toString(36).slice(2, 10) + '-' + counter;
}

var tabId = newId();
var openIds = {};  // file -> id of this tab's open row, which its final row takes over

function storage() {
  try {
    return window.localStorage || null;
  } catch (e) {
    return null;  // blocked: reading the property throws
  }
}

// Held until the tab goes away, whichever way it goes.
function holdTabLock() {
  try {
    if (navigator.locks) {
      navigator.locks.request(TAB_LOCK_PREFIX + tabId, function () {
        return new Promise(function () {});
      }).catch(function () {});
    }
  } catch (e) {
    // No locks here: this tab's open rows are taken over by no other.
  }
}
holdTabLock();

function request(req) {
  return new Promise(function (resolve, reject) {
    req.onsuccess = function () { resolve(req.result); };
    req.onerror = function () { reject(req.error); };
  });
}

function finished(tx) {
  return new Promise(function (resolve, reject) {
    tx.oncomplete = function () { resolve(); };
    tx.onerror = function () { reject(tx.error); };
    tx.onabort = function () { reject(tx.error); };
  });
}

function openDatabase() {
  return new Promise(function (resolve, reject) {
    if (typeof indexedDB === 'undefined' || !indexedDB) {
      reject(new Error('no IndexedDB'));
      return;
    }
    var req = indexedDB.open(DB_NAME, 1);
    req.onupgradeneeded = function () {
      if (!req.result.objectStoreNames.contains(STORE)) req.result.createObjectStore(STORE, { keyPath: 'id' });
    };
    req.onsuccess = function () { resolve(req.result); };
    req.onerror = function () { reject(req.error); };
    req.onblocked = function () { reject(new Error('IndexedDB blocked')); };
  });
}

// ---- the journal in localStorage ----------------------------------------

function journal(record) {
  try {
    storage().setItem(JOURNAL_PREFIX + record.id, JSON.stringify(record));
    return true;
  } catch (e) {
    return false;  // no localStorage, or it is full
  }
}

// The records under keys with prefix, as [key, record].
function entries(prefix) {
  var found = [];
  try {
    var local = storage();
    for (var i = 0; i < local.length; i += 1) {
      var key = local.key(i);
      if (key && key.indexOf(prefix) === 0) {
        try {
          var record = JSON.parse(local.getItem(key));
          if (record && typeof record.id === 'string' && typeof record.line === 'string') found.push([key, record]);
        } catch (e) {
          // A damaged entry is left where it is.
        }
      }
    }
  } catch (e) {
    // No localStorage.
  }
  return found;
}

function journalled() {
  return entries(JOURNAL_PREFIX).map(function (e) { return e[1]; });
}

function drop(key) {
  try {
    storage().removeItem(key);
  } catch (e) {
    // Left for later; the same id makes a second fold harmless.
  }
}

function forget(record) {
  drop(JOURNAL_PREFIX + record.id);
}

function keepOpenRow(file, header, line) {
  file = String(file);
  var key = OPEN_PREFIX + tabId + ':' + file;
  if (line === null || line === undefined) {
    delete openIds[file];
    drop(key);
    return;
  }
  if (!openIds[file]) openIds[file] = newId();
  var record = { id: openIds[file], file: file, header: String(header), line: String(line), at: Date.now() };
  try {
    storage().setItem(key, JSON.stringify(record));
  } catch (e) {
    // Full or blocked: a tab that is killed now loses this session's row.
  }
}

// Open rows of tabs that have ended become journal entries (under the same
// id, which a finished row already stored keeps: put only where none is).
function takeOverOpenRows() {
  var open = entries(OPEN_PREFIX).filter(function (e) { return e[0].indexOf(OPEN_PREFIX + tabId + ':') !== 0; });
  if (!open.length) return Promise.resolve([]);
  var query;
  try {
    if (!navigator.locks || !navigator.locks.query) return Promise.resolve([]);
    query = navigator.locks.query();
  } catch (e) {
    return Promise.resolve([]);
  }
  return query.then(function (state) {
    var held = {};
    (state.held || []).forEach(function (l) { held[l.name] = true; });
    var taken = [];
    open.forEach(function (e) {
      var owner = e[0].slice(OPEN_PREFIX.length).split(':')[0];
      if (held[TAB_LOCK_PREFIX + owner]) return;  // that tab is still open
      var record = e[1];
      record.leftOpen = true;
      if (entries(JOURNAL_PREFIX + record.id).length === 0) journal(record);
      taken.push(record);
      drop(e[0]);
    });
    return taken;
  }).catch(function () { return []; });
}

// ---- the database --------------------------------------------------------

// Puts records into the database; their ids make a second put of the same
// row change nothing. Journal entries are dropped once the rows are safe.
// A row taken over from a tab's open row goes in only where its finished
// row is not already stored.
function store(db, records) {
  if (!records.length) return Promise.resolve();
  var tx = db.transaction([STORE], 'readwrite');
  var rows = tx.objectStore(STORE);
  records.forEach(function (r) {
    if (!r.leftOpen) {
      rows.put(r);
      return;
    }
    var kept = {};
    Object.keys(r).forEach(function (k) { if (k !== 'leftOpen') kept[k] = r[k]; });
    var req = rows.add(kept);
    req.onerror = function (e) {
      if (req.error && req.error.name === 'ConstraintError') e.preventDefault();
    };
  });
  return finished(tx).then(function () {
    records.forEach(function (r) {
      inDatabase[r.id] = true;
      forget(r);
    });
  });
}

// Rows of the logs an earlier version kept as whole files, each taken once
// (its id names the file and line), the old database left as it was.
function oldFileRows() {
  var listing = (indexedDB.databases ? indexedDB.databases() : Promise.resolve([]));
  return listing.then(function (dbs) {
    if (!dbs.some(function (d) { return d.name === OLD_DB_NAME; })) return [];
    return new Promise(function (resolve) {
      var req = indexedDB.open(OLD_DB_NAME);
      req.onerror = function () { resolve([]); };
      req.onsuccess = function () {
        var old = req.result;
        if (!old.objectStoreNames.contains(OLD_STORE)) {
          old.close();
          resolve([]);
          return;
        }
        var files = old.transaction([OLD_STORE], 'readonly').objectStore(OLD_STORE);
        var all = files.openCursor();
        var records = [];
        all.onsuccess = function () {
          var cursor = all.result;
          if (!cursor) {
            old.close();
            resolve(records);
            return;
          }
          var path = String(cursor.key);
          var contents = cursor.value && cursor.value.contents;
          if (/\.csv$/.test(path) && contents) {
            var lines = csvRows(new TextDecoder().decode(contents));
            var file = path.slice(path.lastIndexOf('/') + 1);
            lines.slice(1).forEach(function (line, n) {
              records.push({ id: 'old:' + path + ':' + n, file: file, header: lines[0], line: line + '\r\n', at: 0, n: n });
            });
          }
          cursor.continue();
        };
        all.onerror = function () {
          old.close();
          resolve(records);
        };
      };
    });
  }).catch(function () { return []; });
}

// Opened once per visit; the journal left by earlier visits (or by other
// tabs) and the old files are folded in before anything is read.
var leftOpen = takeOverOpenRows();
var ready = openDatabase().then(function (db) {
  return leftOpen.then(function (taken) {
    return oldFileRows().then(function (old) {
      var byId = {};
      journalled().forEach(function (r) { byId[r.id] = r; });
      taken.forEach(function (r) { byId[r.id] = r; });  // marked: added only where none is
      return store(db, old.concat(Object.keys(byId).map(function (id) { return byId[id]; })));
    });
  })
    .catch(function () {})
    .then(function () { return db; });
});
ready.catch(function () {});

function databaseWorks() {
  try {
    return typeof indexedDB !== 'undefined' && !!indexedDB;
  } catch (e) {
    return false;
  }
}

function append(file, header, line, closesOpenRow) {
  file = String(file);
  var id = closesOpenRow && openIds[file] ? openIds[file] : newId();
  var record = { id: id, file: file, header: String(header), line: String(line), at: Date.now() };
  madeThisVisit.push(record);
  // The finished row is in the journal before the open one goes.
  var kept = journal(record);
  if (closesOpenRow) keepOpenRow(file, header, null);
  ready.then(function (db) { return store(db, [record]); }).catch(function () {});
  return kept || databaseWorks();
}

// Rows in the journal that the database has not taken, and rows of this
// visit that neither store took.
function waitingRows() {
  var waiting = {};
  journalled().forEach(function (r) { waiting[r.id] = true; });
  madeThisVisit.forEach(function (r) { if (!inDatabase[r.id]) waiting[r.id] = true; });
  return Object.keys(waiting).length;
}

function stored() {
  return ready.then(function (db) {
    return request(db.transaction([STORE], 'readonly').objectStore(STORE).getAll());
  }).catch(function () { return []; });
}

// A log's CSV text from the records at hand.
function textOf(records, file) {
  var byId = {};
  records.forEach(function (r) {
    // A tab's open row never stands in for its finished row.
    if (!(r.leftOpen && byId[r.id])) byId[r.id] = r;
  });
  var rows = Object.keys(byId).map(function (id) { return byId[id]; }).filter(function (r) {
    return r.file === file;
  });
  if (!rows.length) return '';
  rows.sort(function (a, b) {
    return (a.at - b.at) || ((a.n || 0) - (b.n || 0)) || (a.id < b.id ? -1 : a.id > b.id ? 1 : 0);
  });
  return rows[0].header + '\r\n' + rows.map(function (r) { return r.line; }).join('');
}

function csvText(file) {
  return stored().then(function (records) {
    return textOf(records.concat(journalled(), madeThisVisit), file);
  });
}

// The database's rows as this visit first read them: with the journal and
// this visit's own rows they give a log's text at once, which the game
// reads as a session begins.
var storedAtStart = [];
stored().then(function (records) { storedAtStart = records; });

function storedText(file) {
  return textOf(storedAtStart.concat(journalled(), madeThisVisit), String(file));
}

// The row as edit leaves it: null when it goes, else a record (the same
// one when nothing changed).
function edited(record, edit) {
  var line = record.line.replace(/\r\n$/, '');
  var changed = edit(line);
  if (changed === null) return null;
  if (changed === line) return record;
  var copy = {};
  Object.keys(record).forEach(function (k) { copy[k] = record[k]; });
  copy.line = changed + '\r\n';
  return copy;
}

// Changes the rows this visit holds and the journal at once, and the
// database in one transaction. That transaction is made after those of
// the rows appended before it and before those of any later read, so a
// read sees every row changed.
function rewrite(file, edit) {
  file = String(file);
  madeThisVisit = madeThisVisit.reduce(function (kept, r) {
    var after = r.file === file ? edited(r, edit) : r;
    if (after) kept.push(after);
    return kept;
  }, []);
  journalled().forEach(function (r) {
    if (r.file !== file) return;
    var after = edited(r, edit);
    if (!after) forget(r);
    else if (after !== r) journal(after);
  });
  return ready.then(function (db) {
    var tx = db.transaction([STORE], 'readwrite');
    var rows = tx.objectStore(STORE);
    var all = rows.getAll();
    all.onsuccess = function () {
      all.result.forEach(function (r) {
        if (r.file !== file) return;
        var after = edited(r, edit);
        if (!after) rows.delete(r.id);
        else if (after !== r) rows.put(after);
      });
    };
    return finished(tx);
  }).catch(function () {});
}

export const logStore = {
  append: append, keepOpenRow: keepOpenRow, csvText: csvText, storedText: storedText, waitingRows: waitingRows,
  rewrite: rewrite,
};
window.__ondariLogStore = logStore;
