// The host page of the browser build. The game draws the play area on the
// canvas; this script shows everything the player reads (menu, heads-up
// lines, answer texts, feedback message, dialogs) from the state record that
// the game hands over, and hands the page's button presses back as actions.
//
// It must run before ondari.js: the game looks up window.__veltGameUi and
// window.__veltCanvasMetrics while it runs.
'use strict';

(function () {
  var GAME_WIDTH = 1440;
  var GAME_HEIGHT = 900;
  var LOG_FILE = 'novari_53_emotion_recognition_sessions.csv';
  var DOWNLOAD_NAME = 'ondari_sessions.csv';
  var ANSWER_LOG_FILE = 'novari_53_emotion_recognition_answers.csv';
  var ANSWERS_DOWNLOAD_NAME = 'ondari_answers.csv';
  // Screens taller than wide ask to be turned: on a touch device always, in a
  // desktop window only when the picture would show at less than half its
  // size (a portrait window narrower than 720 pixels).
  var TURN_QUERY = '(orientation: portrait) and (pointer: coarse), (orientation: portrait) and (max-width: 719.98px)';
  // The dialogs' texts name keys; a touch device shows these words instead.
  var TOUCH_WORDING = {
    '다음 단계 버튼이나 스페이스바로 계속 진행할 수 있습니다.': '‘다음 단계’를 누르면 계속 진행합니다.',
    '버튼이나 스페이스바로 마무리 화면으로 넘어갑니다.': '버튼을 누르면 마무리 화면으로 넘어갑니다.',
    '메인으로 돌아가기 버튼이나 Esc 키로 빠져나올 수 있습니다.': '‘메인으로’를 누르면 빠져나옵니다.',
  };
  var MAX_WAITING_ACTIONS = 8;
  var COLOR_PATTERN = /^#[0-9a-fA-F]{3,8}$/;

  var canvas = document.getElementById('canvas');
  var layer = document.getElementById('layer');
  var hud = document.getElementById('hud');
  var hudLeft = document.getElementById('hud-left');
  var hudCenter = document.getElementById('hud-center');
  var hudRight = document.getElementById('hud-right');
  var blocks = document.getElementById('blocks');
  var toast = document.getElementById('toast');
  var loading = document.getElementById('loading');
  var menu = document.getElementById('menu');
  var startButton = document.getElementById('start');
  var guideButton = document.getElementById('guide');
  var hudMenuButton = document.getElementById('hud-menu');
  var downloadButton = document.getElementById('download-log');
  var downloadNote = document.getElementById('download-note');
  var downloadAnswersButton = document.getElementById('download-answers');
  var openReportButton = document.getElementById('open-report');
  var report = document.getElementById('report');
  var reportFrame = null;
  var reportSave = document.getElementById('report-save');
  var reportClose = document.getElementById('report-close');
  var dialog = document.getElementById('dialog');
  var dialogKicker = document.getElementById('dialog-kicker');
  var dialogTitle = document.getElementById('dialog-title');
  var dialogBody = document.getElementById('dialog-body');
  var dialogLines = document.getElementById('dialog-lines');
  var dialogButtons = document.getElementById('dialog-buttons');
  var app = document.getElementById('app');
  var turn = document.getElementById('turn');

  // ---- actions -----------------------------------------------------------

  var waiting = [];

  function queueAction(action) {
    if (waiting.length >= MAX_WAITING_ACTIONS) waiting.shift();
    waiting.push(action);
    // A game at rest asks for no frames until something wakes it.
    var game = window.Module;
    if (game && typeof game.ondariWake === 'function') game.ondariWake();
  }

  // ---- what tests may look at (kept small) ---------------------------------

  var probe = {
    payloads: 0,          // setState calls with a readable record
    lastPayload: '',      // the text of the latest one
    firstPayloadMs: null, // milliseconds from navigation to the first one
    focusCalls: 0,
    pendingActions: function () { return waiting.length; },
  };
  window.__ondariTest = probe;

  // ---- canvas placement and metrics ----------------------------------------

  // The page's own metrics object. It is only ever changed in place, so a
  // different object put on window by someone else stays there.
  var metrics = {
    left: 0, top: 0, width: GAME_WIDTH, height: GAME_HEIGHT,
    viewportWidth: window.innerWidth, viewportHeight: window.innerHeight,
  };
  window.__veltCanvasMetrics = metrics;
  var scale = 1;

  // Fits the canvas to the window with its aspect kept, centred.
  function placeCanvas() {
    var vw = document.documentElement.clientWidth || window.innerWidth;
    var vh = document.documentElement.clientHeight || window.innerHeight;
    scale = Math.max(0.05, Math.min(vw / GAME_WIDTH, vh / GAME_HEIGHT));
    var w = Math.floor(GAME_WIDTH * scale);
    var h = Math.floor(GAME_HEIGHT * scale);
    var left = Math.floor((vw - w) / 2);
    var top = Math.floor((vh - h) / 2);
    canvas.style.left = left + 'px';
    canvas.style.top = top + 'px';
    canvas.style.width = w + 'px';
    canvas.style.height = h + 'px';
    layer.style.left = left + 'px';
    layer.style.top = top + 'px';
    layer.style.transform = 'scale(' + w / GAME_WIDTH + ',' + h / GAME_HEIGHT + ')';
    updateMetrics();
  }

  function updateMetrics() {
    var r = canvas.getBoundingClientRect();
    metrics.left = r.left;
    metrics.top = r.top;
    metrics.width = r.width;
    metrics.height = r.height;
    metrics.viewportWidth = window.innerWidth;
    metrics.viewportHeight = window.innerHeight;
  }

  function notePointer(x, y) {
    if (typeof x !== 'number' || typeof y !== 'number' || !isFinite(x) || !isFinite(y)) return;
    updateMetrics();
    metrics.clientX = x;
    metrics.clientY = y;
  }

  // Capture phase on window: the position is set before SDL's own handlers run.
  window.addEventListener('pointerdown', function (e) {
    if (e.target === canvas) notePointer(e.clientX, e.clientY);
  }, { capture: true, passive: true });
  window.addEventListener('touchstart', function (e) {
    var t = e.changedTouches && e.changedTouches[0];
    if (t && e.target === canvas) notePointer(t.clientX, t.clientY);
  }, { capture: true, passive: true });
  window.addEventListener('resize', placeCanvas);
  window.addEventListener('scroll', updateMetrics, { passive: true });
  window.addEventListener('load', placeCanvas);
  placeCanvas();

  // ---- showing the state ---------------------------------------------------

  function texts(value) {
    return Array.isArray(value) ? value.map(function (v) { return String(v); }) : [];
  }
  function text(value) {
    return typeof value === 'string' ? value : (value === undefined || value === null ? '' : String(value));
  }
  function number(value, fallback, low, high) {
    var n = Number(value);
    if (!isFinite(n)) return fallback;
    return Math.min(high, Math.max(low, n));
  }

  function fillLines(parent, lines, tag) {
    parent.replaceChildren();
    lines.forEach(function (line) {
      var el = document.createElement(tag);
      el.textContent = line;
      parent.appendChild(el);
    });
  }

  function showBlocks(list) {
    blocks.replaceChildren();
    if (!Array.isArray(list)) return;
    list.forEach(function (b) {
      if (!b || typeof b !== 'object') return;
      var el = document.createElement('div');
      el.className = 'block';
      var s = el.style;
      s.left = number(b.x, 0, -GAME_WIDTH, 2 * GAME_WIDTH) + 'px';
      s.top = number(b.y, 0, -GAME_HEIGHT, 2 * GAME_HEIGHT) + 'px';
      s.width = number(b.w, 0, 0, 2 * GAME_WIDTH) + 'px';
      s.height = number(b.h, 0, 0, 2 * GAME_HEIGHT) + 'px';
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

  var dialogKey = '';

  // The body as the game gives it, and for touch devices the same without
  // keys (page.css shows one of the two).
  function showBody(body) {
    var forKeys = document.createElement('span');
    forKeys.className = 'for-keys';
    forKeys.textContent = body;
    var forTouch = document.createElement('span');
    forTouch.className = 'for-touch';
    forTouch.textContent = Object.prototype.hasOwnProperty.call(TOUCH_WORDING, body) ? TOUCH_WORDING[body] : body;
    dialogBody.replaceChildren(forKeys, forTouch);
  }

  function showDialog(p) {
    var actions = [
      { action: text(p.primaryAction), label: text(p.primaryLabel), primary: true },
      { action: text(p.secondaryAction), label: text(p.secondaryLabel), primary: false },
    ].filter(function (a) { return a.action !== ''; });
    var key = JSON.stringify([p.modalKicker, p.modalTitle, p.modalBody, p.modalLines, actions]);
    var wasOpen = !dialog.hidden;
    dialog.hidden = false;
    if (key === dialogKey && wasOpen) return;
    dialogKey = key;
    dialogKicker.textContent = text(p.modalKicker);
    dialogTitle.textContent = text(p.modalTitle);
    showBody(text(p.modalBody));
    fillLines(dialogLines, texts(p.modalLines), 'li');
    dialogButtons.replaceChildren();
    var first = null;
    actions.forEach(function (a) {
      var button = document.createElement('button');
      button.type = 'button';
      button.className = 'button ' + (a.primary ? 'primary' : 'secondary');
      button.textContent = a.label || a.action;
      button.dataset.action = a.action;
      button.addEventListener('click', function () { queueAction(a.action); });
      dialogButtons.appendChild(button);
      if (!first) first = button;
    });
    if (first) first.focus({ preventScroll: true });
  }

  function hideDialog() {
    dialog.hidden = true;
    dialogKey = '';
  }

  // The game's first state record: the start control works from now on.
  var ready = false;
  function markReady() {
    if (ready) return;
    ready = true;
    startButton.disabled = false;
    startButton.textContent = '시작하기';
    var nothingFocused = document.activeElement === null || document.activeElement === document.body;
    if (!menu.hidden && keyboardInUse && nothingFocused) {
      startButton.focus({ preventScroll: true });
    }
  }

  function render(p) {
    markReady();
    var blockPointer = p.blockPointer === true;
    document.body.classList.toggle('block-pointer', blockPointer);

    var menuWasHidden = menu.hidden;
    menu.hidden = p.menuVisible !== true;
    // A keyboard player lands on the start button; for a finger it would only
    // look chosen.
    if (!menu.hidden && menuWasHidden && keyboardInUse && document.activeElement !== canvas) {
      startButton.focus({ preventScroll: true });
    }

    hud.hidden = p.hudVisible !== true;
    fillLines(hudLeft, texts(p.leftLines), 'div');
    hudCenter.textContent = text(p.centerLine);
    fillLines(hudRight, texts(p.rightLines), 'div');

    showBlocks(p.contentBlocks);

    var toastText = text(p.toastText);
    toast.textContent = toastText;
    toast.classList.toggle('shown', toastText !== '');

    if (p.modalVisible === true) showDialog(p);
    else hideDialog();

    // The menu's player and their unfinished game (residents_page.js).
    var peoplePage = window.__ondariPeoplePage;
    if (peoplePage) peoplePage.showMenu(p);
  }

  // ---- the bridge the game calls -------------------------------------------

  window.__veltGameUi = {
    // Answers whether the player was last using the keyboard: the game then
    // shows its focus ring, as :focus-visible would.
    focusCanvas: function () {
      probe.focusCalls += 1;
      canvas.focus({ preventScroll: true });
      return keyboardInUse;
    },
    // The one action waiting (oldest first), or null; it is forgotten.
    consumeAction: function () {
      return waiting.length ? waiting.shift() : null;
    },
    setState: function (payloadText) {
      var p;
      try {
        p = JSON.parse(payloadText);
      } catch (e) {
        return;
      }
      if (!p || typeof p !== 'object') return;
      if (probe.payloads === 0) {
        probe.firstPayloadMs = performance.now();
        addScalableIcon();
      }
      probe.payloads += 1;
      probe.lastPayload = String(payloadText);
      render(p);
    },
    // The page's own buttons go through here, as may anything else on the page.
    queueAction: queueAction,
  };

  // The browser draws an SVG icon by building a whole document for it, on
  // the page's main thread: on a slow tablet that held up the menu's first
  // paint, so the scalable icon comes once the game is ready (the PNG one
  // serves until then).
  function addScalableIcon() {
    var icon = document.createElement('link');
    icon.rel = 'icon';
    icon.type = 'image/svg+xml';
    icon.href = 'ondari.svg';
    document.head.insertBefore(icon, document.querySelector('link[rel="icon"]'));
  }

  // ---- page controls -------------------------------------------------------

  startButton.addEventListener('click', function () { queueAction('start'); });
  guideButton.addEventListener('click', function () { queueAction('guide'); });
  hudMenuButton.addEventListener('click', function () { queueAction('menu'); });

  // ---- keys ----------------------------------------------------------------
  //
  // The game listens to the whole window. These listeners come first (capture
  // phase on window, added before the game starts), so they decide what the
  // game sees:
  // - Tab is the page's: it moves between the page's controls and the canvas
  //   (the game would swallow it, trapping the focus on the canvas);
  // - a held key is one press: the browser's repeats reach neither the game
  //   nor a page button;
  // - Space and Return on a page button press that button, and only it;
  // - the keypad's Enter does nothing in the game;
  // - a release always reaches the game, so it never takes the next press of
  //   that key for a repeat.

  var keyboardInUse = false;

  function onPageButton(e) {
    return !!(e.target && e.target.tagName === 'BUTTON' && e.target !== canvas);
  }
  function swallow(e) {
    e.stopImmediatePropagation();
    e.preventDefault();
  }

  window.addEventListener('keydown', function (e) {
    if (!e.ctrlKey && !e.metaKey && !e.altKey) keyboardInUse = true;
    if (e.key === 'Tab') {
      e.stopImmediatePropagation();
      return;
    }
    if (turnShown || e.repeat) {
      swallow(e);
      return;
    }
    var go = e.key === ' ' || e.key === 'Enter';
    if (onPageButton(e)) {
      if (go) {
        swallow(e);
        e.target.click();
      }
      return;
    }
    if (e.code === 'NumpadEnter') swallow(e);
  }, true);

  window.addEventListener('keyup', function (e) {
    if (e.key === 'Tab') e.stopImmediatePropagation();
    // No click from the release of a press that the button did not get.
    else if (onPageButton(e) && (e.key === ' ' || e.key === 'Enter')) e.preventDefault();
  }, true);

  window.addEventListener('keypress', function (e) {
    if (onPageButton(e) || turnShown) e.stopImmediatePropagation();
  }, true);

  window.addEventListener('pointerdown', function () { keyboardInUse = false; }, true);

  // ---- turn the device sideways ---------------------------------------------

  var turnShown = false;
  var turnQuery = window.matchMedia ? window.matchMedia(TURN_QUERY) : null;

  function showTurnMessage() {
    turnShown = !!(turnQuery && turnQuery.matches);
    turn.hidden = !turnShown;
    // While it shows, the game waits: nothing behind it takes input or focus.
    app.inert = turnShown;
    probe.turnShown = turnShown;
    holdGame();
  }
  // The game holds behind the message: it runs no frames, so an answer's
  // message and the next question wait too; turned back, it goes on where it
  // was.
  function holdGame() {
    var game = window.Module;
    if (!game || !!game.ondariHeld === turnShown) return;
    game.ondariHeld = turnShown;
    if (!turnShown && typeof game.ondariWake === 'function') game.ondariWake();
  }
  if (turnQuery) {
    if (turnQuery.addEventListener) turnQuery.addEventListener('change', showTurnMessage);
    else if (turnQuery.addListener) turnQuery.addListener(showTurnMessage);
  }
  window.addEventListener('resize', showTurnMessage);
  showTurnMessage();

  // ---- the logs as files ----------------------------------------------------

  // A log's CSV text as this browser kept it, from every tab and visit
  // (log_store.js); '' when it has no rows. The downloads and the report read
  // the logs through this one function.
  function readLog(file) {
    var logs = window.__ondariLogStore;
    if (!logs) return Promise.resolve('');
    return logs.csvText(file).catch(function () { return ''; });
  }

  function saveFile(textToSave, fileName, type) {
    var url = URL.createObjectURL(new Blob([textToSave], { type: type || 'text/csv;charset=utf-8' }));
    var a = document.createElement('a');
    a.href = url;
    a.download = fileName;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 0);
  }

  function downloadLog(file, fileName) {
    downloadNote.textContent = '';
    readLog(file).then(function (csv) {
      if (!csv) {
        downloadNote.textContent = '아직 기록이 없습니다.';
        return;
      }
      saveFile(csv, fileName);
      downloadNote.textContent = '기록을 ‘' + fileName + '’ 파일로 내려받았습니다.';
    }).catch(function () {
      downloadNote.textContent = '기록을 내려받지 못했습니다. 잠시 뒤에 다시 눌러 주세요.';
    });
  }

  downloadButton.addEventListener('click', function () { downloadLog(LOG_FILE, DOWNLOAD_NAME); });
  downloadAnswersButton.addEventListener('click', function () { downloadLog(ANSWER_LOG_FILE, ANSWERS_DOWNLOAD_NAME); });

  // ---- the staff report ("기록 보기") --------------------------------------------

  var reportHtml = '';

  // Made when the report first opens, not with the page: a frame made while
  // the page is read holds up the menu's first paint.
  function makeReportFrame() {
    var frame = document.createElement('iframe');
    frame.id = 'report-frame';
    frame.className = 'report-frame';
    frame.setAttribute('sandbox', '');
    frame.title = '훈련 기록';
    report.querySelector('.report-card').appendChild(frame);
    return frame;
  }

  // The game makes the page from the stored logs. The frame is sandboxed
  // without scripts or same origin: nothing in the page can run, reach this
  // page or fetch anything, whatever the logs hold.
  function showReport(html) {
    reportHtml = html;
    if (!reportHtml) {
      downloadNote.textContent = '기록을 보여 드리지 못했습니다.';
      return;
    }
    downloadNote.textContent = '';
    if (!reportFrame) reportFrame = makeReportFrame();
    reportFrame.setAttribute('sandbox', '');
    reportFrame.srcdoc = reportHtml;
    report.hidden = false;
    reportClose.focus({ preventScroll: true });
  }

  function openReport() {
    var M = window.Module;
    if (!M || typeof M.ondariReportPage !== 'function') {
      downloadNote.textContent = '게임을 불러온 뒤에 볼 수 있습니다.';
      return;
    }
    Promise.all([readLog(LOG_FILE), readLog(ANSWER_LOG_FILE)]).then(function (logs) {
      var html = '';
      try {
        html = String(M.ondariReportPage(logs[0], logs[1]) || '');
      } catch (e) {
        html = '';
      }
      showReport(html);
    });
  }

  function closeReport() {
    report.hidden = true;
    if (reportFrame) reportFrame.srcdoc = '';
    openReportButton.focus({ preventScroll: true });
  }

  openReportButton.addEventListener('click', openReport);
  reportClose.addEventListener('click', closeReport);
  reportSave.addEventListener('click', function () {
    if (reportHtml) saveFile(reportHtml, 'ondari_report.html', 'text/html;charset=utf-8');
  });
  report.addEventListener('keydown', function (e) {
    if (e.key === 'Escape') closeReport();
  });

  // ---- the Emscripten module -----------------------------------------------

  window.Module = window.Module || {};
  window.Module.canvas = canvas;
  window.Module.ondariHeld = turnShown;
  window.Module.print = function (line) { console.log(line); };
  window.Module.printErr = function (line) { console.warn(line); };
  // A game that cannot start leaves a plain message instead of an endless wait.
  window.Module.onAbort = function () {
    loading.hidden = false;
    loading.querySelector('.loading-text').textContent = '게임을 시작하지 못했습니다. 페이지를 새로 고쳐 주세요.';
  };
  // The faces go to the game's own PNG decoder; the browser need not decode them too.
  window.Module.noImageDecoding = true;
})();
