// The game's logs in the browser's storage. Every row is a record of its own
// in IndexedDB, so rows written by several tabs, or before a reload, all
// stay; a log's CSV text is built from all of its records when it is asked
// for. A row is also put in localStorage at once, synchronously: a row written
// while the page goes away (pagehide) survives there even when its IndexedDB
// write never finishes, and the next visit folds it into the database.
//
// window.__ondariLogStore:
//   append(file, header, line) -> true when the row was taken into storage
//   csvText(file)              -> Promise of the log's CSV text ('' without rows)
//   rewrite(file, edit)        -> edit(line) for every row of the file (line
//                                 without its CR LF): a new line, the same, or
//                                 null to drop the row; a resident renamed or
//                                 removed reaches the side files this way
'use strict';

(function () {
  var DB_NAME = 'ondari-logs';
  var STORE = 'rows';
  var JOURNAL_PREFIX = 'ondari-log-row:';
  // Where an earlier version kept each log as one file (Emscripten's IDBFS).
  var OLD_DB_NAME = '/session_logs';
  var OLD_STORE = 'FILE_DATA';

  var madeThisVisit = [];  // every row of this visit, whatever storage did with it
  var counter = 0;

  function newId() {
    counter += 1;
    return Date.now().toString(36) + '-' + Math.random().toString(36).slice(2, 10) + '-' + counter;
  }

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
      localStorage.setItem(JOURNAL_PREFIX + record.id, JSON.stringify(record));
      return true;
    } catch (e) {
      return false;  // no localStorage, or it is full
    }
  }

  function journalled() {
    var records = [];
    try {
      for (var i = 0; i < localStorage.length; i += 1) {
        var key = localStorage.key(i);
        if (key && key.indexOf(JOURNAL_PREFIX) === 0) {
          try {
            var record = JSON.parse(localStorage.getItem(key));
            if (record && typeof record.id === 'string' && typeof record.line === 'string') records.push(record);
          } catch (e) {
            // A damaged entry is left where it is.
          }
        }
      }
    } catch (e) {
      // No localStorage.
    }
    return records;
  }

  function forget(record) {
    try {
      localStorage.removeItem(JOURNAL_PREFIX + record.id);
    } catch (e) {
      // It is folded in again next time; the same id makes that harmless.
    }
  }

  // ---- the database --------------------------------------------------------

  // Puts records into the database; their ids make a second put of the same
  // row change nothing. Journal entries are dropped once the rows are safe.
  function store(db, records) {
    if (!records.length) return Promise.resolve();
    var tx = db.transaction([STORE], 'readwrite');
    var rows = tx.objectStore(STORE);
    records.forEach(function (r) { rows.put(r); });
    return finished(tx).then(function () { records.forEach(forget); });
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
              var lines = new TextDecoder().decode(contents).split('\r\n').filter(Boolean);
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
  var ready = openDatabase().then(function (db) {
    return oldFileRows()
      .then(function (old) { return store(db, old.concat(journalled())); })
      .catch(function () {})
      .then(function () { return db; });
  });
  ready.catch(function () {});

  function append(file, header, line) {
    var record = { id: newId(), file: String(file), header: String(header), line: String(line), at: Date.now() };
    madeThisVisit.push(record);
    var kept = journal(record);
    ready.then(function (db) { return store(db, [record]); }).catch(function () {});
    return kept || typeof indexedDB !== 'undefined';
  }

  function stored() {
    return ready.then(function (db) {
      return request(db.transaction([STORE], 'readonly').objectStore(STORE).getAll());
    }).catch(function () { return []; });
  }

  function csvText(file) {
    return stored().then(function (records) {
      var byId = {};
      records.concat(journalled(), madeThisVisit).forEach(function (r) { byId[r.id] = r; });
      var rows = Object.keys(byId).map(function (id) { return byId[id]; }).filter(function (r) {
        return r.file === file;
      });
      if (!rows.length) return '';
      rows.sort(function (a, b) {
        return (a.at - b.at) || ((a.n || 0) - (b.n || 0)) || (a.id < b.id ? -1 : a.id > b.id ? 1 : 0);
      });
      return rows[0].header + '\r\n' + rows.map(function (r) { return r.line; }).join('');
    });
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

  window.__ondariLogStore = { append: append, csvText: csvText, rewrite: rewrite };
})();
