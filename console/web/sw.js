// The site's service worker: the files of one build kept in one cache, so that once loaded the
// page reloads and starts without a network. A new build is a new cache; the old one is removed
// when the new one takes over.
'use strict';
var CACHE = 'tsbox-@VERSION@';
var FILES = @FILES@;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return cache.addAll(FILES);
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(self.clients.claim().then(function () {
    return caches.keys();
  }).then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf('tsbox-') === 0 && name !== CACHE;
    }).map(function (name) { return caches.delete(name); }));
  }));
});

// The site's own files from the cache (an address's query, such as ?slice=0, does not make
// another file); anything else from the network as usual. Looking a file up never makes a cache
// (a worker that is being replaced must not bring its removed cache back).
self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.match(request, { cacheName: CACHE, ignoreSearch: true }).then(
    function (kept) { return kept || fetch(request); }));
});
