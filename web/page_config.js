// The page's settings and wording in one place, and the test probe.

// The game's name in its logs' file names (content/identity.h).
const GAME_KEY = 'novari_53_emotion_recognition';

// The game's screen in its own pixels: the canvas and the layer of texts
// over it. The logs, by the names the game writes them under, and the
// names they are downloaded as.
export const config = {
  GAME_WIDTH: 1440,
  GAME_HEIGHT: 900,
  SESSION_LOG: { file: GAME_KEY + '_sessions.csv', download: 'ondari_sessions.csv' },
  ANSWER_LOG: { file: GAME_KEY + '_answers.csv', download: 'ondari_answers.csv' },
  // Who played which session (a row per named session); the report reads
  // it, and a resident renamed or removed changes it (resident_store.js).
  PLAYERS_LOG: { file: GAME_KEY + '_players.csv' },
  REPORT_DOWNLOAD: 'ondari_report.html',
  // Screens taller than wide ask to be turned: on a touch device always,
  // in a desktop window only when the picture would show at less than
  // half its size (a portrait window narrower than 720 pixels).
  TURN_QUERY: '(orientation: portrait) and (pointer: coarse), (orientation: portrait) and (max-width: 719.98px)',
  MAX_WAITING_ACTIONS: 8,
  // A staff setting: a new question's face moves from rest to its
  // expression (as face_onset in the desktop's ondari_settings.txt). false
  // shows it still; the page's address may say so too: ?face_onset=off.
  FACE_ONSET: true,
};

// The page's own wording, for what its scripts write. The game's texts
// (guide, dialogs, the menu, the residents' chooser) come from the game:
// the state record and its texts record (page_bridge.js, page_texts.js).
export const words = {
  start: '시작하기',
  // The label of the name's input in the residents' chooser, and what the
  // menu says when the chooser is asked for before the game is there.
  nameLabel: '이름',
  notReady: '게임을 불러온 뒤에 고를 수 있습니다.',
  noRowsYet: '아직 기록이 없습니다.',
  downloaded: function (fileName) { return '기록을 ‘' + fileName + '’ 파일로 내려받았습니다.'; },
  downloadFailed: '기록을 내려받지 못했습니다. 잠시 뒤에 다시 눌러 주세요.',
  reportFailed: '기록을 보여 드리지 못했습니다.',
  reportNeedsGame: '게임을 불러온 뒤에 볼 수 있습니다.',
  reportFrameTitle: '훈련 기록',
  // When the game cannot go on; the button under each says '다시 열기'.
  failures: {
    module: {
      title: '게임을 불러오지 못했습니다',
      text: '인터넷 연결을 확인한 뒤 ‘다시 열기’를 눌러 주세요.',
    },
    frame: {
      title: '게임이 멈추었습니다',
      text: '‘다시 열기’를 누르면 처음 화면부터 다시 할 수 있습니다. 지금까지의 기록은 남아 있습니다.',
    },
  },
};

// What tests may look at (kept small), as window.__ondariTest.
export const probe = {
  payloads: 0,          // setState calls with a readable record
  lastPayload: '',      // the text of the latest one
  firstPayloadMs: null, // milliseconds from navigation to the first one
  focusCalls: 0,
  turnShown: false,
  failure: '',          // the kind of failure the page shows, if any
  pendingActions: function () { return 0; },
};
window.__ondariTest = probe;
