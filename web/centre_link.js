// "센터에 연결": this browser paired with the centre's own service, which
// serves the game (so the centre is the page's own address), and what that
// pairing does while the page is open:
// - the staff type the six-digit code the centre gives once; the centre
//   trades it for this device's token, kept in localStorage and never shown;
// - every row of the page's logs goes to the centre (/api/rows), in the
//   batches the desktop sends, players first, then answers, then sessions.
//   The logs stay as they are; what the centre has acknowledged is kept
//   beside them by row id (IndexedDB), so a row is sent until the centre
//   has taken it, and again when an answer was lost: the centre takes it
//   once. While the centre cannot be reached the rows wait, tried again
//   after a growing wait;
// - the centre's residents' list is this page's list: a resident added,
//   renamed or removed on any device, and where their game goes on, reach
//   every paired device. A resident from the centre keeps the centre's id
//   here; one added here is added there by name, and their rows go under
//   the centre's id. Names go only to the residents' endpoint, never in a
//   row.

import { logStore } from './log_store.js';
import { config, probe, words as pageWords } from './page_config.js';
import { button, element, textFieldForm } from './page_dom.js';
import { addKeyListener } from './page_keys.js';
import { residentStore } from './resident_store.js';

const words = pageWords.centre;

const LINK_KEY = 'ondari-centre-link';         // { device, token, refused }
const ORIGIN_KEY = 'ondari-centre-origin';     // this browser's own id, for the session rows' ids
const RESIDENTS_KEY = 'ondari-centre-residents';  // residentsState()
const SENT_DB = 'ondari-centre-sent';
const SENT_STORE = 'sent';
const SENT_LOCK = 'ondari-centre-send';
// The centre takes up to 5000 rows a batch.
export const BATCH_ROWS = 2000;
// While nothing fails: a round this long after the last one, and this soon
// after a session's row (its answers and players row are written before
// it). The answers of a game under way wait for one or the other, so a
// round never reads the logs after each answer.
const IDLE_SECONDS = 60;
const AFTER_SESSION_SECONDS = 2;
const REQUEST_MS = 15000;
const CODE_PATTERN = /^[0-9]{6}$/;
const HEX = /^[0-9a-f]+$/;
const ANSWER_PLAYER_FIELD = 11;
const ANSWER_SESSION_FIELD = 12;
const ANSWER_FIELDS = 15;
const SESSION_FIELDS = 12;

// ---- what is kept ---------------------------------------------------------------

function readJson(key) {
  try {
    const value = JSON.parse(localStorage.getItem(key));
    return value && typeof value === 'object' ? value : null;
  } catch (e) {
    return null;
  }
}

function writeJson(key, value) {
  try {
    localStorage.setItem(key, JSON.stringify(value));
    return true;
  } catch (e) {
    return false;
  }
}

// The pairing, or null.
export function link() {
  const kept = readJson(LINK_KEY);
  return kept && typeof kept.token === 'string' && kept.token !== '' ? kept : null;
}

function hex(bytes) {
  return Array.from(bytes, (b) => (b + 256).toString(16).slice(1)).join('');
}

function origin() {
  let kept = '';
  try {
    kept = localStorage.getItem(ORIGIN_KEY) || '';
  } catch (e) {
    kept = '';
  }
  if (kept) return kept;
  kept = hex(crypto.getRandomValues(new Uint8Array(16)));
  try {
    localStorage.setItem(ORIGIN_KEY, kept);
  } catch (e) {
    // Unkept, a session row would get another id on the next visit: no pairing then.
    return '';
  }
  return kept;
}

function openSent() {
  return new Promise((resolve, reject) => {
    const req = indexedDB.open(SENT_DB, 1);
    req.onupgradeneeded = () => req.result.createObjectStore(SENT_STORE);
    req.onsuccess = () => resolve(req.result);
    req.onerror = () => reject(req.error);
  });
}

async function sentIds(db) {
  const keys = await new Promise((resolve, reject) => {
    const req = db.transaction([SENT_STORE], 'readonly').objectStore(SENT_STORE).getAllKeys();
    req.onsuccess = () => resolve(req.result);
    req.onerror = () => reject(req.error);
  });
  return new Set(keys);
}

function markSent(db, ids) {
  return new Promise((resolve, reject) => {
    const tx = db.transaction([SENT_STORE], 'readwrite');
    const store = tx.objectStore(SENT_STORE);
    ids.forEach((id) => store.put(1, id));
    tx.oncomplete = () => resolve();
    tx.onerror = () => reject(tx.error);
    tx.onabort = () => reject(tx.error);
  });
}

// ---- talking to the centre ----------------------------------------------------------

class CentreProblem extends Error {
  constructor(kind, status) {
    super(kind);
    this.kind = kind;      // 'unreachable', 'refused' (the token), 'answer'
    this.status = status;
  }
}

async function ask(path, { token = '', method = 'GET', body = null, type = '' } = {}) {
  const headers = {};
  if (token) headers.Authorization = 'Bearer ' + token;
  if (type) headers['Content-Type'] = type;
  const stop = new AbortController();
  const timer = setTimeout(() => stop.abort(), REQUEST_MS);
  try {
    return await fetch(path, { method, headers, body, cache: 'no-store', signal: stop.signal });
  } catch (e) {
    throw new CentreProblem('unreachable', 0);
  } finally {
    clearTimeout(timer);
  }
}

async function askJson(path, options) {
  const res = await ask(path, options);
  if (res.status === 401) throw new CentreProblem('refused', 401);
  let body = null;
  try {
    body = await res.json();
  } catch (e) {
    body = null;
  }
  if (res.status !== 200 || !body) throw new CentreProblem(res.status >= 500 || !body ? 'unreachable' : 'answer', res.status);
  return body;
}

// A change to the centre's list: the resident as the centre now has them,
// or null when it would not make it (a name taken, a resident gone).
async function changeResident(token, fields) {
  try {
    return (await askJson('/api/residents', { token, method: 'POST', body: new URLSearchParams(fields) })).resident || null;
  } catch (e) {
    if (e.kind === 'answer') return null;
    throw e;
  }
}

// Trades the code for a token. Nothing, or the words of the problem.
export async function pair(code) {
  code = String(code).trim();
  if (!CODE_PATTERN.test(code)) return words.notSix;
  if (!window.isSecureContext || !crypto.subtle || !origin()) return words.notSecure;
  let res;
  try {
    res = await ask('/api/pair', { method: 'POST', body: new URLSearchParams({ code }) });
  } catch (e) {
    return words.unreachable;
  }
  if (res.status === 429) return words.tooMany;
  if (res.status === 403) return words.wrongCode;
  let answer = null;
  try {
    answer = await res.json();
  } catch (e) {
    answer = null;
  }
  if (res.status !== 200 || !answer || typeof answer.token !== 'string' || answer.token.length !== 64) {
    return words.unreachable;
  }
  if (!writeJson(LINK_KEY, { device: String(answer.device || ''), token: answer.token, refused: false })) {
    return words.unreachable;
  }
  return null;
}

// Forgets the token; the rows stay, and so does what the centre acknowledged.
export function disconnect() {
  try {
    localStorage.removeItem(LINK_KEY);
  } catch (e) {
    // Blocked storage: there was no pairing to forget.
  }
}

// ---- the rows ---------------------------------------------------------------------------

const LOGS = [
  [config.PLAYERS_LOG.file, 'player'],
  [config.ANSWER_LOG.file, 'answer'],
  [config.SESSION_LOG.file, 'session'],
];

// A session row's id at the centre: the same every time this row is sent,
// and no other device's.
async function sessionId(originId, file, rowId) {
  const text = new TextEncoder().encode(originId + '/' + file + '/' + rowId);
  return hex(new Uint8Array(await crypto.subtle.digest('SHA-256', text)).slice(0, 16));
}

// The batch line of one log row, or null for a row the centre would not
// take (from before session ids, damaged). centreId maps a resident's id
// here to the centre's, '' for someone the centre never knew.
export function batchLine(kind, line, id, centreId) {
  line = String(line).replace(/\r?\n$/, '');
  // The rows the centre takes hold no quoted field: ids, times, numbers, keys.
  if (line === '' || line.indexOf('"') >= 0) return null;
  const f = line.split(',');
  if (kind === 'session') {
    return f.length === SESSION_FIELDS && HEX.test(id) && id.length === 32 ? 'session,' + id + ',' + line + '\r\n' : null;
  }
  if (kind === 'answer') {
    if (f.length <= ANSWER_SESSION_FIELD || f.length > ANSWER_FIELDS || f[ANSWER_SESSION_FIELD] === '') return null;
    if (f[ANSWER_PLAYER_FIELD] !== '') f[ANSWER_PLAYER_FIELD] = centreId(f[ANSWER_PLAYER_FIELD]);
    return 'answer,' + f.join(',') + '\r\n';
  }
  if (f.length !== 3 || f[2] === '') return null;
  f[1] = centreId(f[1]);
  return f[1] === '' ? null : 'player,' + f.join(',') + '\r\n';
}

// Sends the lines; a batch the centre refuses for a bad row is halved
// until that row alone is refused, which is passed over.
async function deliver(token, lines) {
  if (!lines.length) return;
  const res = await ask('/api/rows', { token, method: 'POST', body: lines.join(''), type: 'text/csv' });
  if (res.status === 200) return;
  if (res.status === 401) throw new CentreProblem('refused', 401);
  if (res.status === 400 && lines.length > 1) {
    const half = Math.ceil(lines.length / 2);
    await deliver(token, lines.slice(0, half));
    await deliver(token, lines.slice(half));
    return;
  }
  if (res.status !== 400) throw new CentreProblem('unreachable', res.status);
}

// The rows of each log the centre has not acknowledged, in the order sent.
async function unsent(db) {
  const sent = await sentIds(db);
  const found = [];
  for (const [file, kind] of LOGS) found.push([file, kind, (await logStore.rows(file)).filter((r) => !sent.has(r.id))]);
  return found;
}

const count = (logs) => logs.reduce((n, [, , rows]) => n + rows.length, 0);

// Every row not yet acknowledged, batch by batch, each batch marked sent
// once the centre has taken it; how many were sent.
async function sendRows(token, ids) {
  const db = await openSent();
  try {
    const logs = await unsent(db);
    const total = count(logs);
    status.waiting = total;
    showStatus();
    const originId = origin();
    const centreId = (local) => (typeof ids[local] === 'string' ? ids[local] : '');
    for (const [file, kind, rows] of logs) {
      for (let at = 0; at < rows.length; at += BATCH_ROWS) {
        const batch = rows.slice(at, at + BATCH_ROWS);
        const lines = [];
        for (const r of batch) {
          const session = kind === 'session' ? await sessionId(originId, file, r.id) : '';
          const line = batchLine(kind, r.line, session, centreId);
          if (line !== null) lines.push(line);
        }
        await deliver(token, lines);
        await markSent(db, batch.map((r) => r.id));
        status.waiting -= batch.length;
        showStatus();
      }
    }
    return total;
  } finally {
    db.close();
  }
}

// ---- the residents ----------------------------------------------------------------------

// Kept between rounds (and visits), so the game goes on with a resident
// while the centre is away too:
//   ids    each resident's id here -> the centre's id
//   seen   each resident (centre id) as both sides last agreed: { name, adapt },
//          which tells which side changed what since
//   there  what the centre made of each one's rows from every device:
//          { strengths, upTo, checkup }
function residentsState() {
  const kept = readJson(RESIDENTS_KEY) || {};
  const part = (name) => (kept[name] && typeof kept[name] === 'object' ? kept[name] : {});
  return { ids: part('ids'), seen: part('seen'), there: part('there') };
}

// One resident on both sides: the name, the staff's switch and where the
// game goes on, each from the side that changed it; what both now hold.
async function settle(token, store, person, there, before) {
  let name = String(person.name);
  if (there.name !== name) {
    const renamed = before && before.name === there.name
      ? await changeResident(token, { action: 'rename', id: there.id, name }) : null;
    if (renamed) there = renamed;
    else if (store.rename(name, there.name) === 'none') {
      name = there.name;
    }
  }
  let adapt = person.adaptStrength !== false;
  if (typeof there.adapt_strength === 'boolean' && there.adapt_strength !== adapt) {
    if (before && before.adapt === there.adapt_strength) {
      await changeResident(token, { action: 'adapt', id: there.id, on: adapt ? '1' : '0' });
    } else if (store.setAdaptStrength(name, there.adapt_strength) === 'none') {
      adapt = there.adapt_strength;
    }
  }
  const playedHere = String(person.lastPlayed || '');
  const playedThere = String(there.last_played || '');
  if (playedHere > playedThere) {
    await changeResident(token, {
      action: 'progress', id: there.id, last_played: playedHere, continue_level: String(Number(person.continueLevel) || 0),
    });
  } else if (playedThere > playedHere) {
    store.saveProgress(name, playedThere, Number(there.continue_level) || 0);
  }
  return { name, adapt };
}

// The one list on every device: the centre's. A change here since the last
// round (a resident added, renamed, removed, the staff's switch, a game
// played) goes to the centre; one made there comes here. Answers the ids.
async function syncResidents(token) {
  const store = residentStore;
  const remote = (await askJson('/api/residents', { token })).residents;
  const byId = new Map((Array.isArray(remote) ? remote : []).map((r) => [String(r.id), r]));
  const { ids, seen, there } = residentsState();
  const save = () => writeJson(RESIDENTS_KEY, { ids, seen, there });
  const matched = new Set();
  for (const person of store.people()) {
    if (!person.id) continue;
    let centre = ids[person.id];
    if (centre && !byId.has(centre)) {
      if (seen[centre]) {
        // Removed at the centre.
        store.remove(String(person.name));
        delete seen[centre];
        save();
        continue;
      }
      centre = undefined;
    }
    if (!centre) {
      const added = await changeResident(token, { action: 'add', name: String(person.name) });
      // A name the centre will not take stays on this device alone.
      if (!added) continue;
      centre = String(added.id);
      byId.set(centre, added);
      ids[person.id] = centre;
      save();
    }
    matched.add(centre);
    seen[centre] = await settle(token, store, person, byId.get(centre), seen[centre]);
    save();
  }
  for (const [centre, r] of byId) {
    if (matched.has(centre)) continue;
    if (seen[centre]) {
      // Removed here.
      await changeResident(token, { action: 'remove', id: centre });
      delete seen[centre];
      byId.delete(centre);
      save();
      continue;
    }
    const name = String(r.name);
    store.add(name, String(r.added_at || ''), centre);
    const local = store.idOf(name);
    if (!local) continue;
    ids[local] = centre;
    const person = store.people().find((p) => p.id === local);
    seen[centre] = await settle(token, store, person, r, null);
    save();
  }
  Object.keys(there).forEach((centre) => { if (!byId.has(centre)) delete there[centre]; });
  for (const [centre, r] of byId) {
    there[centre] = {
      strengths: r.strengths && typeof r.strengths === 'object' ? r.strengths : {},
      upTo: String(r.strengths_up_to || ''),
      checkup: String(r.last_checkup || ''),
    };
  }
  save();
  return ids;
}

// ---- going on with a resident who played elsewhere -----------------------------------

// What the centre made of the rows of the resident known here by localId,
// or null.
function elsewhere(localId) {
  if (!link()) return null;
  const { ids, there } = residentsState();
  const centre = ids[localId];
  return centre && there[centre] ? there[centre] : null;
}

// The start of the resident's last check-up on any device ('' for none).
export function lastCheckupElsewhere(localId) {
  const known = elsewhere(localId);
  return known ? known.checkup : '';
}

// Answer rows that leave a mood's staircase where the centre has it
// (strength in percent, right answers in a row there): three right answers
// at each step from full strength down, then the run. Each row is its own
// (the question counts up), answered at the time the centre counted up to.
export function staircaseRows(playerId, strengths, upTo) {
  const rows = [];
  let question = 0;
  Object.keys(strengths).sort().forEach((mood) => {
    if (!/^[a-z_]+$/.test(mood)) return;
    const target = Math.round(Number(strengths[mood].strength) / 10) * 10;
    const run = Math.min(2, Math.max(0, Math.floor(Number(strengths[mood].run)) || 0));
    if (!(target >= 10 && target <= 100)) return;
    const right = (strength) => {
      question += 1;
      rows.push([config.GAME_KEY, upTo, upTo, 1, question, 'centre', mood, mood, mood, 1, '0.0', playerId,
        'centre', strength, 'training'].join(',') + '\r\n');
    };
    for (let strength = 100; strength > target; strength -= 10) for (let i = 0; i < 3; i += 1) right(strength);
    for (let i = 0; i < run; i += 1) right(target);
  });
  return rows;
}

// The answer log as the game reads it when a session begins: for each
// resident the centre knows, their training rows up to what the centre
// counted give way to rows that rebuild the centre's staircases, so the
// faces go on from every device's answers. The log itself is unchanged.
function answerLogView(file, text) {
  if (file !== config.ANSWER_LOG.file || !link()) return text;
  const { ids, there } = residentsState();
  const known = Object.keys(ids).filter((local) => there[ids[local]] && there[ids[local]].upTo);
  if (!known.length) return text;
  const upTo = Object.fromEntries(known.map((local) => [local, there[ids[local]].upTo]));
  const lines = text === '' ? [] : text.split('\r\n').filter(Boolean).map((line) => line + '\r\n');
  const kept = lines.filter((line, n) => {
    const f = line.replace(/\r\n$/, '').split(',');
    const until = n > 0 ? upTo[f[ANSWER_PLAYER_FIELD]] : undefined;
    const training = f.length < ANSWER_FIELDS || f[ANSWER_FIELDS - 1] === 'training';
    return until === undefined || !training || f[2] > until;
  });
  const added = known.flatMap((local) => staircaseRows(local, there[ids[local]].strengths, upTo[local]));
  return kept.join('') + added.join('');
}

// ---- the rounds -------------------------------------------------------------------------------

// What the dialog's line says: 'none' (not paired), 'sent', 'sending',
// 'waiting' (the centre away), 'refused' (the token no longer taken).
const status = { phase: 'none', waiting: 0, failures: 0 };
let timer = null;
let running = null;

// The wait after the given number of failed rounds in a row: 5 s, doubled
// each time, at most an hour.
export function retrySeconds(failures) {
  let seconds = 5;
  for (let i = 1; i < failures && seconds < 3600; i += 1) seconds *= 2;
  return Math.min(seconds, 3600);
}

function later(seconds) {
  clearTimeout(timer);
  timer = setTimeout(sendNow, seconds * 1000);
}

async function round() {
  const paired = link();
  if (!paired) {
    status.phase = 'none';
    return;
  }
  if (paired.refused) {
    status.phase = 'refused';
    return;
  }
  status.phase = 'sending';
  showStatus();
  try {
    // The residents first, for their ids at the centre; again after rows
    // went, for what the centre now makes of them.
    const ids = await syncResidents(paired.token);
    if (await sendRows(paired.token, ids) > 0) await syncResidents(paired.token);
    status.phase = 'sent';
    status.waiting = 0;
    status.failures = 0;
    later(IDLE_SECONDS);
  } catch (e) {
    if (e && e.kind === 'refused') {
      // The staff revoked this device: nothing more is sent until it is paired again.
      writeJson(LINK_KEY, Object.assign({}, paired, { refused: true }));
      status.phase = 'refused';
    } else {
      status.phase = 'waiting';
      status.failures += 1;
      later(retrySeconds(status.failures));
    }
    try {
      const db = await openSent();
      status.waiting = count(await unsent(db));
      db.close();
    } catch (err) {
      // The count stays as it was.
    }
  }
}

// One round now (or the one under way); one tab of this browser at a time.
export function sendNow() {
  if (running) return running;
  const go = () => round().finally(showStatus);
  const locked = navigator.locks ? navigator.locks.request(SENT_LOCK, go) : go();
  running = locked.catch(() => {}).finally(() => { running = null; });
  return running;
}

// ---- the dialog ----------------------------------------------------------------------------

let screen = null;
let card = null;
let view = 'main';   // 'main' or 'ask' (disconnect?)
let problem = '';
let typed = '';
let busy = false;

function statusLine() {
  switch (status.phase) {
    case 'sending': return status.waiting > 0 ? words.sending(status.waiting) : '';
    case 'waiting': return words.waiting(status.waiting);
    case 'sent': return words.allSent;
    default: return '';
  }
}

function showCodeForm(lines) {
  const { form, input } = textFieldForm({
    fieldId: 'centre-code', fieldClass: 'people-input centre-code', label: words.codeLabel, typed,
    onType: (now) => { typed = now; }, problemId: 'centre-problem', problem,
  });
  input.inputMode = 'numeric';
  input.autocomplete = 'one-time-code';
  input.maxLength = 6;
  const connect = element('button', 'button primary', busy ? words.connecting : words.connect);
  connect.type = 'submit';
  connect.disabled = busy;
  const tools = element('div', 'people-tools');
  tools.append(connect, button(words.close, 'secondary', close));
  form.append(tools);
  form.addEventListener('submit', async (e) => {
    e.preventDefault();
    if (busy) return;
    busy = true;
    problem = '';
    show();
    const failed = await pair(typed);
    busy = false;
    problem = failed || '';
    if (!failed) typed = '';
    if (!failed) sendNow();
    show();
  });
  card.append(...lines, form);
}

function show() {
  card.replaceChildren();
  const title = element('h2', 'dialog-title', view === 'ask' ? words.disconnectQuestion : words.title);
  title.id = 'centre-title';
  card.appendChild(title);
  const paired = link();
  if (view === 'ask') {
    card.appendChild(element('p', 'dialog-body', words.disconnectExplained));
    const tools = element('div', 'people-tools');
    tools.append(
      button(words.disconnect, 'danger', () => {
        disconnect();
        status.phase = 'none';
        view = 'main';
        show();
      }),
      button(words.keep, 'secondary', () => { view = 'main'; show(); }));
    card.appendChild(tools);
  } else if (!paired || paired.refused) {
    const lines = [element('p', 'dialog-body', words.ask)];
    if (paired) lines.unshift(element('p', 'people-problem', words.refused));
    showCodeForm(lines);
  } else {
    card.appendChild(element('p', 'dialog-body centre-connected', words.connected));
    const line = element('p', 'dialog-body centre-status', statusLine());
    line.id = 'centre-status';
    line.setAttribute('role', 'status');
    card.appendChild(line);
    if (paired.device) card.appendChild(element('p', 'dialog-body centre-device', words.device(paired.device)));
    const tools = element('div', 'people-tools');
    tools.append(button(words.close, 'primary', close),
      button(words.disconnect, 'danger', () => { view = 'ask'; show(); }));
    card.appendChild(tools);
  }
  const first = card.querySelector('input') || card.querySelector('button:not([disabled])');
  if (first) first.focus({ preventScroll: true });
}

// After a round: the line of the connected view, or that view for the
// form when the centre refused this device (never while a code is typed).
function showStatus() {
  if (!screen || screen.hidden || view !== 'main' || busy) return;
  const paired = link();
  const line = document.getElementById('centre-status');
  if (paired && !paired.refused && line) line.textContent = statusLine();
  else if (paired && paired.refused && line) show();
}

function open() {
  view = 'main';
  problem = '';
  typed = '';
  screen.hidden = false;
  document.getElementById('menu').inert = true;
  show();
  if (link()) sendNow();
}

function close() {
  screen.hidden = true;
  card.replaceChildren();
  document.getElementById('menu').inert = false;
  const opener = document.getElementById('centre-link');
  if (opener) opener.focus({ preventScroll: true });
}

function install() {
  const opener = document.getElementById('centre-link');
  if (!opener || screen) return;
  screen = element('section', 'screen people-screen centre-screen');
  screen.id = 'centre';
  screen.hidden = true;
  screen.setAttribute('role', 'dialog');
  screen.setAttribute('aria-modal', 'true');
  screen.setAttribute('aria-labelledby', 'centre-title');
  card = element('div', 'card people-card centre-card');
  screen.appendChild(card);
  document.getElementById('app').appendChild(screen);
  opener.addEventListener('click', open);
  // While the dialog is open the game hears no keys; Escape closes it.
  const keepFromGame = (e) => {
    if (screen.hidden) return;
    if (e.type === 'keydown' && e.key === 'Escape' && !busy) {
      e.preventDefault();
      if (view === 'ask') {
        view = 'main';
        show();
      } else {
        close();
      }
    }
    e.stopImmediatePropagation();
  };
  addKeyListener('keydown', keepFromGame);
  addKeyListener('keypress', keepFromGame);
  window.addEventListener('ondari-row', (e) => {
    const file = e.detail && e.detail.file;
    if (file === config.SESSION_LOG.file && status.failures === 0 && link()) later(AFTER_SESSION_SECONDS);
  });
  window.addEventListener('online', () => { if (link()) sendNow(); });
  document.addEventListener('visibilitychange', () => { if (!document.hidden && link()) sendNow(); });
  probe.centre = { sendNow, status: () => Object.assign({}, status) };
  logStore.setView(answerLogView);
  if (link()) sendNow();
}

install();
