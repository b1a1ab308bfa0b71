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

// A form of one labelled text field, as the page's dialogs ask for a name or
// a code: the form with its label, field and problem line (read out when it
// changes), each of the ids given; the caller adds its buttons.
export function textFieldForm({ fieldId, fieldClass, label, typed, onType, problemId, problem }) {
  var form = element('form', 'people-form');
  form.noValidate = true;
  var caption = element('label', 'people-label', label);
  caption.htmlFor = fieldId;
  var input = element('input', fieldClass);
  input.id = fieldId;
  input.type = 'text';
  input.spellcheck = false;
  input.value = typed;
  input.addEventListener('input', function () { onType(input.value); });
  var said = element('p', 'people-problem', problem);
  said.id = problemId;
  said.setAttribute('role', 'alert');
  form.append(caption, input, said);
  return { form: form, input: input };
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
