// CSV as the game writes its logs and lists (support/csv), read and written
// the same way by every part of the page: fields joined by commas, rows
// ended by CR LF, a field in double quotes when it holds a comma, a quote,
// CR or LF, or when a spreadsheet would run it as a formula.

// A cell a spreadsheet would run as a formula ('=', '+', '-', '@', a tab or
// CR first, after any single quotes; a plain negative number excepted) is
// written quoted after one more single quote, as the game's own files are.
function guarded(text) {
  var rest = text.replace(/^'+/, '');
  return /^[=+\-@\t\r]/.test(rest) && !/^-[0-9]+(\.[0-9]+)?$/.test(rest);
}

// One field as it is written.
export function csvField(value) {
  var text = String(value);
  if (guarded(text)) return '"\'' + text.replace(/"/g, '""') + '"';
  return /[",\r\n]/.test(text) ? '"' + text.replace(/"/g, '""') + '"' : text;
}

// The fields of one row (without its line end), the guarding quote taken
// away again; null when its quotes do not close.
export function csvFields(line) {
  var out = [];
  var at = 0;
  for (;;) {
    var value = '';
    if (line[at] === '"') {
      at += 1;
      for (;;) {
        var close = line.indexOf('"', at);
        if (close < 0) return null;
        value += line.slice(at, close);
        at = close + 1;
        if (line[at] !== '"') break;
        value += '"';
        at += 1;
      }
      if (value[0] === "'" && guarded(value.slice(1))) value = value.slice(1);
    } else {
      var comma = line.indexOf(',', at);
      var end = comma < 0 ? line.length : comma;
      value = line.slice(at, end);
      at = end;
    }
    out.push(value);
    if (at >= line.length) return out;
    if (line[at] !== ',') return null;
    at += 1;
  }
}

// The rows of a CSV text as they are written, each without its CR LF (a CR
// LF inside quotes belongs to its field); empty rows are left out.
export function csvRows(text) {
  var rows = [];
  var start = 0;
  var quoted = false;
  for (var i = 0; i < text.length; i += 1) {
    var c = text[i];
    if (c === '"') {
      quoted = !quoted;
    } else if (!quoted && c === '\r' && text[i + 1] === '\n') {
      if (i > start) rows.push(text.slice(start, i));
      start = i + 2;
      i += 1;
    }
  }
  if (start < text.length) rows.push(text.slice(start));
  return rows;
}
