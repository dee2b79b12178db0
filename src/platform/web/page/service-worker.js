// The page's shell kept for use without network. Only the shell's own files
// are answered here: the content server's files (the version file, the
// videos) always go to the network, so the version check is a real one when
// online and fails as "no network" when not. The shell comes from the
// network first, so a new build is used as soon as it is reachable; the
// stored copy serves when the network does not answer.
'use strict';

const kCache = 'aed360-shell';
const kShell = ['./', 'index.html', 'aed360.js', 'aed360.wasm', 'aed360.data', 'manifest.webmanifest',
  'icon-192.png', 'icon-512.png'];

const scopeUrl = new URL(self.registration.scope);
const shellUrls = new Set(kShell.map((name) => new URL(name, scopeUrl).href));

// The key a shell request is stored under: the query (?server=...) is the
// loader's, not another file.
function shellKey(request) {
  if (request.method !== 'GET') return null;
  const url = new URL(request.url);
  if (url.origin !== scopeUrl.origin) return null;
  url.search = '';
  url.hash = '';
  if (url.href === scopeUrl.href) return new URL('index.html', scopeUrl).href;
  return shellUrls.has(url.href) ? url.href : null;
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(kCache);
    // Fetched past the HTTP cache: the shell stored is the one served now.
    await cache.addAll(kShell.filter((name) => name !== './').map((name) => new Request(name, { cache: 'reload' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

async function fromNetworkElseStored(request, key) {
  const cache = await caches.open(kCache);
  try {
    const answer = await fetch(request);
    // Only a whole, good answer replaces the stored copy.
    if (answer.ok && answer.status === 200) await cache.put(key, answer.clone());
    return answer;
  } catch (error) {
    const stored = await cache.match(key);
    if (stored) return stored;
    throw error;
  }
}

self.addEventListener('fetch', (event) => {
  const key = shellKey(event.request);
  if (key) event.respondWith(fromNetworkElseStored(event.request, key));
});
