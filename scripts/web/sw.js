// The game's service worker: it keeps every file of one build in a cache of that build's
// version, so a second visit loads and plays without the network. A new build installs beside
// the running one and takes over only when the page says its game has started (offline.js):
// a page never mixes the files of two builds, and a game in progress never reloads.
// build-web.sh fills in the version and the file list.
var VERSION = "@VERSION@";
var FILES = @FILES@;
var CACHE = "blockpuzzle-" + VERSION;

self.addEventListener("install", function(event) {
  // Fetched past the HTTP cache, so the new build's cache holds the new build's files.
  event.waitUntil(caches.open(CACHE).then(function(cache) {
    return cache.addAll(FILES.map(function(file) { return new Request(file, {cache: "reload"}); }));
  }));
});

self.addEventListener("activate", function(event) {
  event.waitUntil(caches.keys().then(function(names) {
    return Promise.all(names.filter(function(name) {
      return name.indexOf("blockpuzzle-") === 0 && name !== CACHE;
    }).map(function(name) { return caches.delete(name); }));
  }).then(function() { return self.clients.claim(); }));
});

self.addEventListener("message", function(event) {
  if (event.data === "activate")
    self.skipWaiting();
});

self.addEventListener("fetch", function(event) {
  var request = event.request;
  if (request.method !== "GET")
    return;
  // The game's page also answers to its folder's address, and a page to any query.
  var navigate = request.mode === "navigate";
  var key = request;
  if (navigate && new URL(request.url).pathname === new URL(self.registration.scope).pathname)
    key = "index.html";
  event.respondWith(caches.open(CACHE).then(function(cache) {
    return cache.match(key, {ignoreSearch: navigate}).then(function(hit) {
      return hit || fetch(request);
    });
  }));
});
