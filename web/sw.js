// Keeps the game's files, so the game starts with no network once it was
// played here (the page keeps them on its first visit, index.html). Each
// file is asked of the network first (a new build is taken at once) and its
// answer kept; without a network the kept copy answers.
'use strict';
const store = 'kestrabo-files';
const files = ['./', 'index.html', 'kestrabo.js', 'kestrabo.wasm', 'kestrabo.data', 'kestrabo-late.json',
               'kestrabo-late.data', 'manifest.webmanifest', 'icon-256.png', 'icon-512.png'];

self.addEventListener('install', () => self.skipWaiting());
self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

function isGameFile(request) {
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return false;
  const scope = new URL(self.registration.scope);
  if (!url.pathname.startsWith(scope.pathname)) return false;
  return files.includes(url.pathname.slice(scope.pathname.length) || './');
}

self.addEventListener('fetch', (event) => {
  if (!isGameFile(event.request)) return;
  // The address's query (?autoplay=...) is the page's own; one copy serves all.
  const key = new URL(event.request.url);
  key.search = '';
  event.respondWith((async () => {
    const cache = await caches.open(store);
    try {
      const answer = await fetch(event.request);
      if (answer.ok) event.waitUntil(cache.put(key.href, answer.clone()));
      return answer;
    } catch (offline) {
      const kept = await cache.match(key.href);
      if (kept) return kept;
      throw offline;
    }
  })());
});
