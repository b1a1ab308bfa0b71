// The actions waiting for the game: the page's buttons, and anything else on
// the page, queue them here; the game takes one a frame (page_bridge.js).

import { config, probe } from './page_config.js';

var waiting = [];

export function queueAction(action) {
  if (waiting.length >= config.MAX_WAITING_ACTIONS) waiting.shift();
  waiting.push(action);
  // A game at rest asks for no frames until something wakes it.
  var game = window.Module;
  if (game && typeof game.ondariWake === 'function') game.ondariWake();
}

// The one action waiting (oldest first), or null; it is forgotten.
export function takeAction() {
  return waiting.length ? waiting.shift() : null;
}

probe.pendingActions = function () { return waiting.length; };
