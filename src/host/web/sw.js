// The page's service worker: keeps one build of the game (the page, its
// hashed files, the manifest and icons) so that it starts without a
// network after the first visit. The page itself is asked of the network
// first, so a new build is played as soon as it is served; the worker of
// that build then fills its own cache (taking the hashed files an older
// build already kept, which are the same files) and drops the old one.
// scripts/package-web.py writes BUILD in.
"use strict";
const BUILD = {{BUILD}};
const CACHE = "bayline-" + BUILD.id;
const PREFIX = "bayline-";
const PAGE_TIMEOUT_MS = 6000;

const scoped = (file) => new URL(file, self.registration.scope).href;

async function fill() {
  const cache = await caches.open(CACHE);
  const older = (await caches.keys()).filter((name) => name.startsWith(PREFIX) && name !== CACHE);
  for (const file of BUILD.files) {
    const url = scoped(file);
    if (await cache.match(url)) continue;
    const hashed = BUILD.hashed.includes(file);
    let response;
    for (const name of hashed ? older : []) {
      response = await (await caches.open(name)).match(url);
      if (response) break;
    }
    if (!response) {
      response = await fetch(url, { cache: hashed ? "default" : "no-cache" });
      if (!response.ok) throw new Error(`${file}: ${response.status}`);
      // The server may already hold a newer build than this worker: then
      // this one does not install, and the newer worker will.
      if (file === "./" && !(await response.clone().text()).includes(`"id":"${BUILD.id}"`)) {
        throw new Error("the page served is another build");
      }
    }
    await cache.put(url, response);
  }
}

self.addEventListener("install", (event) => {
  event.waitUntil(fill().then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

async function page(request) {
  const abort = new AbortController();
  const timer = setTimeout(() => abort.abort(), PAGE_TIMEOUT_MS);
  try {
    const response = await fetch(request, { signal: abort.signal });
    if (response.status < 500) return response;
    throw new Error(`the page: ${response.status}`);
  } catch (e) {
    const kept = await caches.match(scoped("./"), { cacheName: CACHE });
    if (kept) return kept;
    throw e;
  } finally {
    clearTimeout(timer);
  }
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === "navigate") {
    event.respondWith(page(request));
    // Browsers look for a new worker only now and then: every visit asks,
    // while the page is still loading (a page busy with the game may hold
    // a new worker's start back), so a new build replaces this copy.
    event.waitUntil(self.registration.update().catch(() => {}));
    return;
  }
  event.respondWith(caches.match(request, { cacheName: CACHE }).then((kept) => kept || fetch(request)));
});
