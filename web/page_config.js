// The page's settings and wording in one place, and the test probe.

// The game's name in its logs' file names (content/identity.h).
const GAME_KEY = 'novari_53_emotion_recognition';

// The game's screen in its own pixels: the canvas and the layer of texts
// over it. The logs, by the names the game writes them under, and the
// names they are downloaded as.
export const config = {
  GAME_KEY: GAME_KEY,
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
  // "센터에 연결" (centre_link.js): the staff pair this device with the
  // centre's service, which then keeps every device's rows.
  centre: {
    title: '센터에 연결',
    ask: '센터 직원 화면의 여섯 자리 숫자를 넣어 주세요.',
    codeLabel: '여섯 자리 숫자',
    connect: '연결하기',
    close: '닫기',
    connecting: '연결하는 중입니다…',
    connected: '센터에 연결되어 있습니다.',
    device: function (id) { return '이 기기의 번호: ' + id; },
    allSent: '기록은 모두 센터에 보냈습니다.',
    sending: function (n) { return '센터로 보낼 기록이 ' + n + '개 있습니다. 차례로 보냅니다.'; },
    waiting: function (n) { return '센터에 닿지 않아 기록 ' + n + '개가 이 기기에서 기다립니다. 연결되면 보냅니다.'; },
    refused: '센터가 이 기기의 연결을 끊었습니다. 기록은 이 기기에 남아 있습니다. 직원 화면의 새 숫자로 다시 연결해 주세요.',
    disconnect: '연결 끊기',
    disconnectQuestion: '센터와의 연결을 끊을까요?',
    disconnectExplained: '이 기기의 기록은 그대로 남습니다. 다시 연결하려면 직원 화면의 새 숫자가 필요합니다.',
    keep: '그대로 두기',
    notSix: '숫자 여섯 개를 넣어 주세요.',
    wrongCode: '숫자가 맞지 않거나 시간이 지났습니다. 직원 화면에서 새 숫자를 만들어 주세요.',
    tooMany: '여러 번 틀렸습니다. 1분 뒤에 다시 해 주세요.',
    unreachable: '센터에 닿지 못했습니다. 센터의 주소로 게임을 열었는지, 인터넷 연결을 확인해 주세요.',
    notSecure: '이 주소에서는 센터에 연결할 수 없습니다. 센터의 https 주소로 게임을 열어 주세요.',
  },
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
