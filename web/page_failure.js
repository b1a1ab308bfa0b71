// When the game cannot go on: its module did not load, or a frame failed. (A browser that keeps no log is
// not one: the game goes on and its rows wait, log_store.js.) The page then shows one calm message in front of everything with a button that
// opens the game again. Reopening is a reload: the session that was open ends
// as stopped on the way out (the game writes its row as the page goes), so
// no row is lost.
//
// page.fail(kind) shows the message for kind ('module' or 'frame'; the
// first one shown stays); page.failed() says whether it shows.
'use strict';

(function (page) {
  var screen = page.byId('failure');
  var title = page.byId('failure-title');
  var body = page.byId('failure-text');
  var reopen = page.byId('failure-reopen');
  var app = page.byId('app');
  var shownKind = '';

  function fail(kind) {
    if (shownKind !== '') return;
    var words = page.words.failures[kind] || page.words.failures.frame;
    shownKind = kind;
    page.probe.failure = kind;
    title.textContent = words.title;
    body.textContent = words.text;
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
    if (el === window && page.probe.payloads > 0) fail('frame');
  }, true);

  page.fail = fail;
  page.failed = function () { return shownKind !== ''; };
})(window.__ondariPage);
