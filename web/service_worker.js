// The game's offline copy. After one visit every file the game needs is kept
// in the browser's cache, one cache per version of the build, and served from
// there, so the game opens and plays with the network gone.
//
// offline_files.js, written by the build, names the version (a digest of all
// the files) and each file with its own digest. The browser looks at this
// script and that one on each start; when they changed, a new copy of this
// worker fetches the new files into a cache of their own and then waits: a
// game that is running keeps the files it started with, the next start after
// every window of the game has closed uses the new ones, and the old caches
// are deleted then. The session log is not here: it stays in IndexedDB.
'use strict';

importScripts('offline_files.js');

const OFFLINE = self.ondariOfflineFiles;
const CACHE_PREFIX = 'ondari-';
const CACHE_NAME = CACHE_PREFIX + OFFLINE.version;
const PAGE = 'index.html';

// Every file, fetched past the HTTP cache and checked against its digest: a
// server caught half-way through an update fails the install, and the old
// version stays until the next try.
async function fillCache() {
  const cache = await caches.open(CACHE_NAME);
  try {
    await Promise.all(OFFLINE.files.map(async ({ name, integrity }) => {
      const response = await fetch(new Request(name, { cache: 'no-cache', integrity }));
      if (!response.ok) throw new Error(`${name}: HTTP ${response.status}`);
      await cache.put(name, response);
    }));
  } catch (e) {
    await caches.delete(CACHE_NAME);
    throw e;
  }
}

async function deleteOldCaches() {
  const names = await caches.keys();
  await Promise.all(names.filter((n) => n.startsWith(CACHE_PREFIX) && n !== CACHE_NAME).map((n) => caches.delete(n)));
}

self.addEventListener('install', (event) => {
  event.waitUntil(fillCache());
});

self.addEventListener('activate', (event) => {
  event.waitUntil(deleteOldCaches());
});

// The page for the game's own address, whatever its query; the other files
// by name, a page kept here (the research note) also when navigated to.
// Anything not kept here goes to the network as usual.
function cachedName(request) {
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  const name = url.pathname.slice(scope.pathname.length);
  const kept = OFFLINE.files.some((f) => f.name === name);
  if (request.mode === 'navigate') {
    if (name === '' || name === PAGE) return PAGE;
    return kept && name.endsWith('.html') ? name : null;
  }
  return kept ? name : null;
}

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const name = cachedName(event.request);
  if (name === null) return;
  event.respondWith(caches.match(name, { cacheName: CACHE_NAME }).then((kept) => kept || fetch(event.request)));
});
