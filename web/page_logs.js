// The logs as files ("기록 내려받기", "답 기록 내려받기") and the staff report
// ("기록 보기"), which the game makes from the stored logs and the page shows
// in a sandboxed frame.

import { logStore } from './log_store.js';
import { config, words } from './page_config.js';
import { byId } from './page_dom.js';

var downloadButton = byId('download-log');
var downloadAnswersButton = byId('download-answers');
var downloadNote = byId('download-note');
var openReportButton = byId('open-report');
var report = byId('report');
var reportSave = byId('report-save');
var reportClose = byId('report-close');
var reportPeriods = Array.prototype.slice.call(report.querySelectorAll('[data-period]'));
var reportFrame = null;
var reportHtml = '';
// The period the staff chose: "this-month", "last-month" or "all".
var reportPeriod = 'all';

// ---- the logs as files ----------------------------------------------------

// A log's CSV text as this browser kept it, from every tab and visit
// (log_store.js); '' when it has no rows. The downloads and the report read
// the logs through this one function.
function readLog(file) {
  return logStore.csvText(file).catch(function () { return ''; });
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

function downloadLog(log) {
  downloadNote.textContent = '';
  readLog(log.file).then(function (csv) {
    if (!csv) {
      downloadNote.textContent = words.noRowsYet;
      return;
    }
    saveFile(csv, log.download);
    downloadNote.textContent = words.downloaded(log.download);
  }).catch(function () {
    downloadNote.textContent = words.downloadFailed;
  });
}

downloadButton.addEventListener('click', function () { downloadLog(config.SESSION_LOG); });
downloadAnswersButton.addEventListener('click', function () { downloadLog(config.ANSWER_LOG); });

// ---- the staff report -------------------------------------------------------

// Made when the report first opens, not with the page: a frame made while
// the page is read holds up the menu's first paint.
function makeReportFrame() {
  var frame = document.createElement('iframe');
  frame.id = 'report-frame';
  frame.className = 'report-frame';
  frame.setAttribute('sandbox', '');
  frame.title = words.reportFrameTitle;
  report.querySelector('.report-card').appendChild(frame);
  return frame;
}

// The game makes the page from the stored logs. The frame is sandboxed
// without scripts or same origin: nothing in the page can run, reach this
// page or fetch anything, whatever the logs hold.
function showReport(html) {
  reportHtml = html;
  if (!reportHtml) {
    downloadNote.textContent = words.reportFailed;
    return;
  }
  downloadNote.textContent = '';
  if (!reportFrame) reportFrame = makeReportFrame();
  reportFrame.setAttribute('sandbox', '');
  // A document given as srcdoc resolves its links against this page's
  // address, so a link to one of the report's own sections would load this
  // page into the frame: the frame's copy is given its own address as base.
  reportFrame.srcdoc = reportHtml.replace('<head>', '<head><base href="about:srcdoc">');
  var wasHidden = report.hidden;
  report.hidden = false;
  if (wasHidden) reportClose.focus({ preventScroll: true });
}

function showPeriod() {
  reportPeriods.forEach(function (button) {
    button.setAttribute('aria-pressed', button.dataset.period === reportPeriod ? 'true' : 'false');
  });
}

// The two logs and who played which session, as this browser keeps them,
// made into the report for the chosen period.
function openReport() {
  var game = window.Module;
  if (!game || typeof game.ondariReportPage !== 'function') {
    downloadNote.textContent = words.reportNeedsGame;
    return;
  }
  showPeriod();
  var period = reportPeriod;
  Promise.all([readLog(config.SESSION_LOG.file), readLog(config.ANSWER_LOG.file),
               readLog(config.PLAYERS_LOG.file)]).then(function (logs) {
    var html = '';
    try {
      html = String(game.ondariReportPage(logs[0], logs[1], logs[2], period) || '');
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
reportPeriods.forEach(function (button) {
  button.addEventListener('click', function () {
    reportPeriod = button.dataset.period;
    openReport();
  });
});
reportClose.addEventListener('click', closeReport);
reportSave.addEventListener('click', function () {
  if (reportHtml) saveFile(reportHtml, config.REPORT_DOWNLOAD, 'text/html;charset=utf-8');
});
report.addEventListener('keydown', function (e) {
  if (e.key === 'Escape') closeReport();
});
