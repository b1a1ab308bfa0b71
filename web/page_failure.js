// When the game cannot go on: its module did not load, or a frame failed. (A browser that keeps no log is
// not one: the game goes on and its rows wait, log_store.js.) The page then shows one calm message in front of everything with a button that
// opens the game again. Reopening is a reload: the session that was open ends
// as stopped on the way out (the game writes its row as the page goes), so
// no row is lost.
//
// fail(kind) shows the message for kind ('module' or 'frame'; the first
// one shown stays); failed() says whether it shows.

import { probe, words } from './page_config.js';
import { byId } from './page_dom.js';

var screen = byId('failure');
var title = byId('failure-title');
var body = byId('failure-text');
var reopen = byId('failure-reopen');
var app = byId('app');
var shownKind = '';

export function fail(kind) {
  if (shownKind !== '') return;
  var said = words.failures[kind] || words.failures.frame;
  shownKind = kind;
  probe.failure = kind;
  title.textContent = said.title;
  body.textContent = said.text;
  screen.hidden = false;
  // Nothing behind the message takes a press any more.
  app.inert = true;
  reopen.focus({ preventScroll: true });
}

reopen.addEventListener('click', function () { window.location.reload(); });

// A script of the page or the game that does not arrive: resource errors
// do not bubble, so they are caught on the way down.
window.addEventListener('error', function (e) {
  var el = e.target;
  if (el && el.tagName === 'SCRIPT' && /(^|\/)ondari\.js$/.test(el.src)) {
    fail('module');
    return;
  }
  // An error that nothing caught, once the game runs, came out of one of
  // its frames or events: its loop has stopped.
  if (el === window && probe.payloads > 0) fail('frame');
}, true);

export function failed() {
  return shownKind !== '';
}
