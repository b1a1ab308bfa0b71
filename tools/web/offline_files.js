// Writes offline_files.js into the browser build: the list of files that the
// service worker (web/service_worker.js) keeps for playing offline, each with
// the SHA-256 digest the worker checks it against, and the version, a digest
// of them all. The same files give the same version; a change to any of them
// gives a new one, which the browser sees as a new worker.
//
// Usage: node tools/web/offline_files.js BUILD_DIR NAME...   (names relative to BUILD_DIR)
// As a module: writeOfflineFiles(dir, names), readOfflineFiles(dir)
'use strict';

const crypto = require('crypto');
const fs = require('fs');
const path = require('path');

const OUTPUT = 'offline_files.js';
const GLOBAL = 'self.ondariOfflineFiles';

function offlineFiles(dir, names) {
  const files = [...new Set(names)].sort().map((name) => {
    if (path.isAbsolute(name) || name.split('/').includes('..')) throw new Error(`${name}: not a name inside the build`);
    const digest = crypto.createHash('sha256').update(fs.readFileSync(path.join(dir, name))).digest('base64');
    return { name, integrity: `sha256-${digest}` };
  });
  const all = crypto.createHash('sha256');
  for (const f of files) all.update(`${f.name}\n${f.integrity}\n`);
  return { version: all.digest('hex').slice(0, 16), files };
}

function writeOfflineFiles(dir, names) {
  const list = offlineFiles(dir, names);
  const text = `// Written by tools/web/offline_files.js for web/service_worker.js; do not edit.\n`
    + `${GLOBAL} = ${JSON.stringify(list, null, 1)};\n`;
  fs.writeFileSync(path.join(dir, OUTPUT), text);
  return list;
}

// The version and the files that a build's offline_files.js names.
function readOfflineFiles(dir) {
  const text = fs.readFileSync(path.join(dir, OUTPUT), 'utf8');
  return JSON.parse(text.slice(text.indexOf(`${GLOBAL} = `) + GLOBAL.length + 3, text.lastIndexOf(';')));
}

module.exports = { writeOfflineFiles, readOfflineFiles };

if (require.main === module) {
  const [dir, ...names] = process.argv.slice(2);
  if (!dir || names.length === 0) {
    console.error('usage: node offline_files.js BUILD_DIR NAME...');
    process.exit(2);
  }
  const { version, files } = writeOfflineFiles(dir, names);
  console.log(`offline files: ${files.length}, version ${version}`);
}
