// The service worker: after one visit the game loads and plays without the network.
//
// At install it stores every file of this build (the list tools/web-stage.mjs writes into the
// line below, from files.json): the shell, the module, its data and the pictures. The page
// registers it only once the title has its pictures, and every file is revalidated rather than
// fetched again (cache: 'no-cache'), so what the game already downloaded costs a round trip, not a
// second download. Anything else of the site is stored the first time it is fetched. The cache is
// named after the build's version: a new build is a new service worker, which takes over once no
// tab runs the old one, and then deletes the old cache.
'use strict';

const BUILD = { version: 'dev', precache: ['./', 'index.html', 'page.js'] };  // filled in by tools/web-stage.mjs

const PREFIX = 'tatami-';
const CACHE = PREFIX + BUILD.version;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await cache.addAll(BUILD.precache.map((u) => new Request(u, { cache: 'no-cache' })));
    // The first install has no old version to wait for.
    if (!self.registration.active) await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    }
    // Take the page that installed us at once.
    await self.clients.claim();
  })());
});

function sameOrigin(url) {
  return new URL(url, self.location.href).origin === self.location.origin;
}

async function answer(request) {
  const cache = await caches.open(CACHE);
  // The page itself, whatever its query string: the stored shell of this build.
  if (request.mode === 'navigate') {
    const shell = await cache.match('./') || await cache.match('index.html');
    return shell || fetch(request);
  }
  const hit = await cache.match(request, { ignoreSearch: true });
  if (hit) return hit;
  const response = await fetch(request);
  if (response.ok && response.type === 'basic') await cache.put(request, response.clone());
  return response;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || !sameOrigin(request.url)) return;
  // Range requests go to the network untouched: a stored part would be a torn file.
  if (request.headers.has('range')) return;
  event.respondWith(answer(request));
});
