// Small helpers over the page's elements.

export function byId(id) {
  return document.getElementById(id);
}

// A record's value as text: '' for none.
export function text(value) {
  return typeof value === 'string' ? value : (value === undefined || value === null ? '' : String(value));
}

// A new element of tag with its class and its text, when given.
export function element(tag, className, content) {
  var el = document.createElement(tag);
  if (className) el.className = className;
  if (content !== undefined) el.textContent = content;
  return el;
}

// A page button of its label that calls action when pressed.
export function button(label, className, action) {
  var b = element('button', 'button ' + (className || ''), label);
  b.type = 'button';
  b.addEventListener('click', action);
  return b;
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
