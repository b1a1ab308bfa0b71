// Writes the research note (RESEARCH_BASIS.md) as a page of the browser build,
// research.html, in the page's own style: the guide's last line links to it,
// and the offline copy keeps it. The note's Markdown is the plain kind it is
// written in: "#" and "##" headings, paragraphs, "- " lists whose items go on
// over indented lines, and *emphasis*.
//
// Usage: node tools/web/research_page.js RESEARCH_BASIS.md OUTPUT.html
'use strict';

const fs = require('fs');

function escapeHtml(text) {
  return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
}

function inline(text) {
  return escapeHtml(text).replace(/\*([^*]+)\*/g, '<em>$1</em>');
}

// The note's body as HTML, and its first heading for the page's title.
function noteHtml(markdown) {
  const out = [];
  let title = '';
  let paragraph = [];
  let list = null;
  const flush = () => {
    if (paragraph.length > 0) out.push(`<p>${inline(paragraph.join(' '))}</p>`);
    paragraph = [];
    if (list) out.push(`<ul>\n${list.map((item) => `<li>${inline(item)}</li>`).join('\n')}\n</ul>`);
    list = null;
  };
  for (const raw of markdown.replace(/\r\n/g, '\n').split('\n')) {
    const line = raw.trimEnd();
    const heading = /^(#{1,2}) (.*)$/.exec(line);
    if (heading) {
      flush();
      const level = heading[1].length;
      if (level === 1 && title === '') title = heading[2];
      out.push(`<h${level}>${inline(heading[2])}</h${level}>`);
    } else if (line.startsWith('- ')) {
      if (paragraph.length > 0) flush();
      if (!list) list = [];
      list.push(line.slice(2));
    } else if (line === '') {
      flush();
    } else if (list && /^\s+/.test(raw)) {
      list[list.length - 1] += ` ${line.trim()}`;
    } else {
      if (list) flush();
      paragraph.push(line.trim());
    }
  }
  flush();
  return { title, body: out.join('\n') };
}

function researchPage(markdown) {
  const { title, body } = noteHtml(markdown);
  return `<!doctype html>
<html lang="ko" class="research">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1, viewport-fit=cover">
<meta name="color-scheme" content="light">
<title>${escapeHtml(title)}</title>
<link rel="icon" href="ondari_32.png" sizes="32x32" type="image/png">
<link rel="stylesheet" href="page.css">
</head>
<body>
<main class="research-page">
<p class="research-back"><a class="button" href="./">처음 화면으로</a></p>
<article class="card research-card" lang="en">
${body}
</article>
</main>
</body>
</html>
`;
}

if (require.main === module) {
  const [source, output] = process.argv.slice(2);
  if (!source || !output) {
    console.error('usage: node research_page.js RESEARCH_BASIS.md OUTPUT.html');
    process.exit(2);
  }
  fs.writeFileSync(output, researchPage(fs.readFileSync(source, 'utf8')));
}

module.exports = { noteHtml, researchPage };
