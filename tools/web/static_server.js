// A tiny static file server for the browser build: serves one directory on
// 127.0.0.1, with the MIME types the game needs (application/wasm for
// streaming compilation), no directory listings and no path traversal.
//
// Command line: node tools/web/static_server.js DIR [PORT]   (port 0: any free port)
// The line "serving DIR on http://127.0.0.1:PORT/" is printed once it listens.
// As a module: const { startServer } = require('./static_server.js');
//              const { server, url } = await startServer(dir, 0);
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');

const MIME_TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json; charset=utf-8',
  '.webmanifest': 'application/manifest+json; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.txt': 'text/plain; charset=utf-8',
  '.csv': 'text/csv; charset=utf-8',
  '.ttf': 'font/ttf',
};

function mimeType(file) {
  return MIME_TYPES[path.extname(file).toLowerCase()] || 'application/octet-stream';
}

function reply(res, status, text) {
  res.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8' });
  res.end(`${text}\n`);
}

// The file under root that a request path names, or null when it would leave
// root. A path ending in "/" names that folder's index.html.
function resolveRequest(root, urlPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(urlPath);
  } catch {
    return null;
  }
  if (decoded.includes('\0') || decoded.includes('\\')) return null;
  // Any ".." segment is refused outright, even one that would stay inside.
  if (decoded.split('/').includes('..')) return null;
  if (decoded.endsWith('/')) decoded += 'index.html';
  const file = path.resolve(root, `.${path.posix.normalize(`/${decoded}`)}`);
  if (file !== root && !file.startsWith(root + path.sep)) return null;
  return file;
}

function makeHandler(rootDir) {
  const root = path.resolve(rootDir);
  return (req, res) => {
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.setHeader('Allow', 'GET, HEAD');
      reply(res, 405, 'method not allowed');
      return;
    }
    // The raw path, not a parsed URL: parsing would quietly drop ".." segments
    // that this server refuses outright.
    const urlPath = String(req.url || '/').replace(/[?#].*$/s, '');
    if (!urlPath.startsWith('/')) {
      reply(res, 400, 'bad request');
      return;
    }
    const file = resolveRequest(root, urlPath);
    if (file === null) {
      reply(res, 403, 'forbidden');
      return;
    }
    fs.stat(file, (err, stat) => {
      // Folders are never listed; only regular files are served.
      if (err || !stat.isFile()) {
        reply(res, 404, 'not found');
        return;
      }
      res.writeHead(200, {
        'Content-Type': mimeType(file),
        'Content-Length': stat.size,
        'Cache-Control': 'no-store',
        'X-Content-Type-Options': 'nosniff',
      });
      if (req.method === 'HEAD') {
        res.end();
        return;
      }
      const stream = fs.createReadStream(file);
      stream.on('error', () => res.destroy());
      stream.pipe(res);
    });
  };
}

// Starts serving dir on 127.0.0.1:port; resolves to { server, url, port }.
function startServer(dir, port = 0) {
  const server = http.createServer(makeHandler(dir));
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      const actual = server.address().port;
      resolve({ server, port: actual, url: `http://127.0.0.1:${actual}/` });
    });
  });
}

module.exports = { startServer, resolveRequest, mimeType };

if (require.main === module) {
  const [dir, portText] = process.argv.slice(2);
  if (!dir || !fs.existsSync(dir) || !fs.statSync(dir).isDirectory()) {
    console.error('usage: node static_server.js DIR [PORT]');
    process.exit(2);
  }
  const port = portText === undefined ? 8080 : Number(portText);
  if (!Number.isInteger(port) || port < 0 || port > 65535) {
    console.error(`static_server: bad port "${portText}"`);
    process.exit(2);
  }
  startServer(dir, port).then(
    ({ url }) => console.log(`serving ${path.resolve(dir)} on ${url}`),
    (e) => {
      console.error(`static_server: ${e.message}`);
      process.exit(1);
    },
  );
}
