// The game's texts record (guide, dialogs, menu, the residents' chooser),
// which the game leaves on its module before its first frame and the page
// takes in with the first state record (page_bridge.js).

let record = null;

// The record, or null while it is not in.
export function gameTexts() {
  return record;
}

export function setGameTexts(texts) {
  record = texts;
}

// The record's text at path ('title', 'residents.guest'); '' while the
// record is not in, or where it has none.
export function gameText(path) {
  var value = record;
  String(path).split('.').forEach(function (name) {
    value = value !== null && typeof value === 'object' ? value[name] : undefined;
  });
  return typeof value === 'string' ? value : '';
}

// Elements with data-text="path" show the texts record's member at path
// ("title", "residents.guest"). The page's markup holds the same words for
// its first paint, before the game is there; from the record on, the game's
// table is what shows. It runs once, before the first state record is
// shown, so what the state writes later into a keyed element (the player's
// name, the continue button's level) stands.
export function applyGameTexts() {
  document.querySelectorAll('[data-text]').forEach(function (el) {
    var value = gameText(el.dataset.text);
    if (value !== '' && el.textContent !== value) el.textContent = value;
  });
}
