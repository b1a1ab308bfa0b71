// The stage: the canvas fitted to the window with the layer of texts over
// it, the canvas metrics that the game reads for its pointer positions
// (window.__veltCanvasMetrics), and the turn-sideways message that holds the
// game on a screen taller than wide.

import { config, probe } from './page_config.js';
import { byId } from './page_dom.js';

export const canvas = byId('canvas');
var layer = byId('layer');
var app = byId('app');
var turn = byId('turn');

// The game's screen size is the canvas's and the layer's.
canvas.width = config.GAME_WIDTH;
canvas.height = config.GAME_HEIGHT;
layer.style.width = config.GAME_WIDTH + 'px';
layer.style.height = config.GAME_HEIGHT + 'px';

// ---- canvas placement and metrics ----------------------------------------

// The page's own metrics object. It is only ever changed in place, so a
// different object put on window by someone else stays there.
var metrics = {
  left: 0, top: 0, width: config.GAME_WIDTH, height: config.GAME_HEIGHT,
  viewportWidth: window.innerWidth, viewportHeight: window.innerHeight,
};
window.__veltCanvasMetrics = metrics;

function updateMetrics() {
  var r = canvas.getBoundingClientRect();
  metrics.left = r.left;
  metrics.top = r.top;
  metrics.width = r.width;
  metrics.height = r.height;
  metrics.viewportWidth = window.innerWidth;
  metrics.viewportHeight = window.innerHeight;
}

// Fits the canvas to the window with its aspect kept, centred.
function placeCanvas() {
  var vw = document.documentElement.clientWidth || window.innerWidth;
  var vh = document.documentElement.clientHeight || window.innerHeight;
  var scale = Math.max(0.05, Math.min(vw / config.GAME_WIDTH, vh / config.GAME_HEIGHT));
  var w = Math.floor(config.GAME_WIDTH * scale);
  var h = Math.floor(config.GAME_HEIGHT * scale);
  var left = Math.floor((vw - w) / 2);
  var top = Math.floor((vh - h) / 2);
  canvas.style.left = left + 'px';
  canvas.style.top = top + 'px';
  canvas.style.width = w + 'px';
  canvas.style.height = h + 'px';
  layer.style.left = left + 'px';
  layer.style.top = top + 'px';
  layer.style.transform = 'scale(' + w / config.GAME_WIDTH + ',' + h / config.GAME_HEIGHT + ')';
  // The layer's texts and buttons keep a least size in window pixels
  // however small the game is shown (page.css).
  layer.style.setProperty('--layer-scale', String(Math.min(w / config.GAME_WIDTH, h / config.GAME_HEIGHT)));
  updateMetrics();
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

// ---- turn the device sideways ---------------------------------------------

var turnShown = false;

// Whether the message shows, and the game holds.
export function isTurnShown() {
  return turnShown;
}

var turnQuery = window.matchMedia ? window.matchMedia(config.TURN_QUERY) : null;

// The game holds behind the message: it runs no frames, so an answer's
// message and the next question wait too; turned back, it goes on where it
// was.
function holdGame() {
  var game = window.Module;
  if (!game || !!game.ondariHeld === turnShown) return;
  game.ondariHeld = turnShown;
  if (!turnShown && typeof game.ondariWake === 'function') game.ondariWake();
}

function showTurnMessage() {
  turnShown = !!(turnQuery && turnQuery.matches);
  turn.hidden = !turnShown;
  // While it shows, the game waits: nothing behind it takes input or focus.
  app.inert = turnShown;
  probe.turnShown = turnShown;
  holdGame();
}

if (turnQuery) {
  if (turnQuery.addEventListener) turnQuery.addEventListener('change', showTurnMessage);
  else if (turnQuery.addListener) turnQuery.addListener(showTurnMessage);
}
window.addEventListener('resize', showTurnMessage);
showTurnMessage();
