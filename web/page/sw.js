// The page's service worker, so that the page opens and plays offline once it has been opened:
// it keeps the page's own files, as the build made them, and serves them before the network.
//
// The cache holds the program, never the game: the same files the server sends, like the
// browser's own cache of them or the installed package on a desktop. Nothing of a game (board,
// colours, score, level, window) is ever written there or anywhere else; every load starts at
// the title view, as the desktop program does.
//
// BUILD is a hash of every file listed (web/tools/site_worker.cmake): a new build is a new
// worker, which fills a cache of its own and then drops the one before.

const BUILD = '@PIGMORA_BUILD@';
const FILES = [
@PIGMORA_FILES@];
const CACHE = `pigmora-${BUILD}`;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Past the browser's HTTP cache, so that the files are this build's.
    await cache.addAll(FILES.map((file) => new Request(file, { cache: 'no-cache' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) if (name !== CACHE) await caches.delete(name);
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    // The site has one page: every navigation is to it.
    const kept = await caches.match(request.mode === 'navigate' ? 'index.html' : request,
      { cacheName: CACHE, ignoreSearch: true });
    return kept ?? fetch(request);
  })());
});
