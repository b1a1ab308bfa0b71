// Small helpers over the page's elements.

export function byId(id) {
  return document.getElementById(id);
}

// A record's value as text: '' for none.
export function text(value) {
  return typeof value === 'string' ? value : (value === undefined || value === null ? '' : String(value));
}

// Puts one element of tag under parent for each line, in place of what was there.
export function fillLines(parent, lines, tag) {
  parent.replaceChildren();
  (Array.isArray(lines) ? lines : []).forEach(function (line) {
    var el = document.createElement(tag);
    el.textContent = text(line);
    parent.appendChild(el);
  });
}
