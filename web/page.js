// The host page of the browser build. The game draws the play area on the
// canvas; the page shows everything the player reads (menu, heads-up lines,
// answer texts, feedback message, dialogs) from the state record that the
// game hands over, and hands the page's button presses back as actions.
//
// The page is ES modules, one job each, each importing what it uses; this
// one brings them all in. index.html runs it before the game's script,
// which reads what they leave on window: the bridge, the canvas metrics,
// the stores, the voice and the settings on its module.
//   page_config.js    the page's settings and wording, the test probe
//                     (window.__ondariTest)
//   page_dom.js       small helpers over the page's elements
//   page_texts.js     the game's texts record, and the markup's words from it
//   csv.js            CSV read and written as the game does
//   log_store.js      the logs in the browser's storage (window.__ondariLogStore)
//   resident_store.js the residents' list (window.__ondariResidentStore)
//   page_failure.js   the message when the game cannot go on, with its way back
//   page_stage.js     the canvas placed in the window, its metrics for the game
//                     (window.__veltCanvasMetrics), the turn-sideways message
//                     that holds the game
//   page_keys.js      which keys reach the game, and whether the keyboard is in use
//   page_actions.js   the actions waiting for the game
//   page_dialog.js    the dialogs, the guide among them
//   page_people.js    who is playing: the menu's player line, the continue
//                     button, and the chooser over the menu
//   page_show.js      one state record: the menu, heads-up lines, answer texts
//                     and message
//   page_logs.js      the logs as files, and the staff report
//   page_bridge.js    window.__veltGameUi (the game's link to the page), the
//                     page's buttons as actions, the game's module (window.Module)
//   read_aloud.js     the "소리로 듣기" switch and the voice the game speaks
//                     through (window.__ondariSpeech)
//   offline.js        the offline copy, once the game is ready

import './page_bridge.js';
import './page_logs.js';
import './read_aloud.js';
import './offline.js';
