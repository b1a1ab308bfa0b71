// The static server that serves the browser build: types, traversal, listings.
'use strict';

const assert = require('node:assert/strict');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const { after, before, describe, test } = require('node:test');
const { startServer, resolveRequest } = require('../../tools/web/static_server.js');

// Raw GET, so that paths reach the server exactly as written (no client-side
// normalisation of "..").
function get(port, rawPath) {
  return new Promise((resolve, reject) => {
    const req = http.request({ host: '127.0.0.1', port, path: rawPath, method: 'GET' }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, type: res.headers['content-type'],
        body: Buffer.concat(chunks).toString('utf8') }));
    });
    req.on('error', reject);
    req.end();
  });
}

describe('static server', () => {
  let dir;
  let outside;
  let served;

  before(async () => {
    const base = fs.mkdtempSync(path.join(os.tmpdir(), 'ondari-static-'));
    dir = path.join(base, 'root');
    outside = path.join(base, 'secret.txt');
    fs.mkdirSync(path.join(dir, 'sub'), { recursive: true });
    fs.writeFileSync(outside, 'outside the root');
    fs.writeFileSync(path.join(dir, 'index.html'), '<p>home</p>');
    fs.writeFileSync(path.join(dir, 'ondari.wasm'), Buffer.from([0, 0x61, 0x73, 0x6d]));
    fs.writeFileSync(path.join(dir, 'ondari.js'), 'var x;');
    fs.writeFileSync(path.join(dir, 'ondari.data'), 'data');
    fs.writeFileSync(path.join(dir, 'page.css'), 'body{}');
    fs.writeFileSync(path.join(dir, 'manifest.webmanifest'), '{}');
    fs.writeFileSync(path.join(dir, 'sub', 'file.txt'), 'in sub');
    served = await startServer(dir, 0);
  });

  after(() => {
    served.server.close();
    fs.rmSync(path.dirname(dir), { recursive: true, force: true });
  });

  test('serves files with the types the browser needs', async () => {
    const cases = [
      ['/', 200, 'text/html'],
      ['/index.html', 200, 'text/html'],
      ['/ondari.wasm', 200, 'application/wasm'],
      ['/ondari.js', 200, 'text/javascript'],
      ['/ondari.data', 200, 'application/octet-stream'],
      ['/page.css', 200, 'text/css'],
      ['/manifest.webmanifest', 200, 'application/manifest+json'],
      ['/sub/file.txt?v=1', 200, 'text/plain'],
    ];
    for (const [url, status, type] of cases) {
      const res = await get(served.port, url);
      assert.equal(res.status, status, url);
      assert.ok(res.type.startsWith(type), `${url}: ${res.type}`);
    }
  });

  test('refuses traversal and never lists a folder', async () => {
    const cases = [
      ['/../secret.txt', 403],
      ['/sub/../../secret.txt', 403],
      ['/%2e%2e/secret.txt', 403],
      ['/sub/%2e%2e/%2e%2e/secret.txt', 403],
      ['/..%2fsecret.txt', 403],
      ['/..%5csecret.txt', 403],
      ['/%00index.html', 403],
      ['/%zz', 403],
      ['/sub', 404], // a folder without index.html: no listing
      ['/sub/', 404],
      ['/missing.js', 404],
    ];
    for (const [url, status] of cases) {
      const res = await get(served.port, url);
      assert.equal(res.status, status, url);
      assert.ok(!res.body.includes('outside the root'), url);
      assert.ok(!res.body.includes('file.txt'), `${url} listed a folder`);
    }
  });

  test('resolves only paths inside the root', () => {
    const root = path.resolve('/srv/game');
    assert.equal(resolveRequest(root, '/a/b.js'), path.join(root, 'a', 'b.js'));
    assert.equal(resolveRequest(root, '/'), path.join(root, 'index.html'));
    assert.equal(resolveRequest(root, '//etc/passwd'), path.join(root, 'etc', 'passwd'));
    assert.equal(resolveRequest(root, '/../game2/x'), null);
  });
});
