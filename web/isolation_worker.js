// The service worker of the game's folder. Two jobs:
// - It makes the game's pages cross-origin isolated (and so gives them shared memory for the
//   game's threads) on a host that does not send the headers itself: it adds the two headers to
//   the game's own files, and to nothing else the folder's pages fetch.
// - It keeps the game's files, so that the site opens without the network after one visit (and
//   installed as an app). They are kept as one build: the build writes the list of the site's
//   files with the SHA-256 of each into this file, a new build makes a new worker, which fills
//   a cache of its own with exactly those files (or fails to install, and the old one stays),
//   takes over once no page of the old build is open, and deletes the old build's cache. A page
//   gets all its files from one build, never old code with a new program.
// It is registered from the game's folder and so controls only the pages of that folder. When the
// game's page itself is gone from the host, or another page has taken its place, the worker
// removes itself and its files, and the folder's pages are loaded again from the host.
'use strict';

// The site's files (the folder itself is its page, index.html) with the SHA-256 of each, and
// the build's name made from them; written in by the build (site_worker.cmake).
const SITE_FILES = {/* @SITE_FILES@ */};
const BUILD = '@SITE_BUILD@';

const FOLDER = new URL('./', self.location).href;
const PAGE = 'index.html';
// Caches are per origin: the name says which folder's game and which build.
const CACHE_PREFIX = `zubro ${FOLDER} `;
const CACHE = `${CACHE_PREFIX}${BUILD}`;

self.addEventListener('install', (event) => event.waitUntil(install()));
self.addEventListener('activate', (event) => event.waitUntil(activate()));

// --- the game's files, kept as one build -----------------------------------------------------

async function sha256(response) {
  const digest = await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer());
  return Array.from(new Uint8Array(digest), (byte) => byte.toString(16).padStart(2, '0')).join('');
}

// Fetches every file of the build from the host itself (past the browser's HTTP cache) and keeps
// them only when each is the one this build names: a host that is half way through a new build
// gives no mixture, and the worker that would have kept it is not installed.
async function fillCache() {
  const names = Object.keys(SITE_FILES);
  const responses = await Promise.all(names.map(async (name) => {
    const response = await fetch(FOLDER + name, { cache: 'reload' });
    if (response.status !== 200) throw new Error(`${name}: ${response.status}`);
    if (await sha256(response) !== SITE_FILES[name]) throw new Error(`${name} is of another build`);
    return response;
  }));
  await caches.delete(CACHE); // what an earlier, failed try of this build left
  const cache = await caches.open(CACHE);
  await Promise.all(names.map((name, i) => cache.put(FOLDER + name, responses[i].clone())));
  await cache.put(FOLDER, responses[names.indexOf(PAGE)]);
}

// The first worker takes over at once (no page has files of another build then); a new build's
// waits until the pages of the old one are closed.
async function install() {
  await fillCache();
  if (!self.registration.active) await self.skipWaiting();
}

async function deleteCaches(keep) {
  const names = await caches.keys();
  await Promise.all(names.filter((name) => name.startsWith(CACHE_PREFIX) && name !== keep)
    .map((name) => caches.delete(name)));
}

async function activate() {
  await deleteCaches(CACHE);
  await self.clients.claim();
}

function gameFile(url) {
  if (!url.startsWith(FOLDER)) return null;
  const name = url.slice(FOLDER.length).split(/[?#]/)[0];
  return name === '' || name in SITE_FILES ? name : null;
}

// The file from this build's cache; from the host when the cache has lost it.
async function kept(request, name) {
  const cache = await caches.open(CACHE);
  return await cache.match(FOLDER + name) ?? fetch(request);
}

// --- the game gone from the host ----------------------------------------------------------

const CLIENT_WAIT_MS = 5000;

// The page that a navigation being answered is to become, once it is there (not before the
// answer has begun to arrive); nothing after CLIENT_WAIT_MS.
async function pageToBe(clientId) {
  for (let waited = 0; clientId && waited < CLIENT_WAIT_MS; waited += 100) {
    const page = await self.clients.get(clientId);
    if (page) return page;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  return null;
}

// Set once the game is known to be gone: from then on the folder's pages come from the host,
// past the browser's own cache too, which may still hold the game's page under the folder's
// address (a page loaded again after the worker had gone could be that one, with none of its
// files left).
let leaving = false;
const loadsFromHost = new Map(); // address -> the pages loaded there from the host since

const LOAD_AGAIN_TRIES = 10;
const LOAD_AGAIN_WAIT_MS = 500;

// A page is loaded again from the host. A page still loading may take no notice of being sent
// to its own address (the navigation then ends at once, and nothing is asked of the host): it
// is sent again, a little later, until it has been, or is gone (closed, or gone elsewhere).
async function loadAgain(page) {
  const url = page.url;
  const before = loadsFromHost.get(url) ?? 0;
  for (let tries = 0; tries < LOAD_AGAIN_TRIES; ++tries) {
    try {
      await page.navigate(url);
    } catch {
      return;
    }
    if ((loadsFromHost.get(url) ?? 0) > before) return;
    await new Promise((resolve) => setTimeout(resolve, LOAD_AGAIN_WAIT_MS));
  }
}

// The folder's pages shown meanwhile came from the cache, the one being opened too: each is
// loaded again, now from the host, and the worker goes once they have been.
async function removeSelf(openingId) {
  leaving = true;
  try {
    await deleteCaches(null);
    const pages = (await self.clients.matchAll({ type: 'window', includeUncontrolled: true }))
      .filter((page) => page.url.startsWith(FOLDER));
    const opening = await pageToBe(openingId);
    if (opening && !pages.some((page) => page.id === opening.id)) pages.push(opening);
    await Promise.all(pages.map(loadAgain));
  } finally {
    await self.registration.unregister();
  }
}

// A page of the folder asked for once the game is gone: from the host, past every cache. A
// redirect is passed on as one, for the browser to follow, as a navigation's must be.
function fromHost(url) {
  loadsFromHost.set(url, (loadsFromHost.get(url) ?? 0) + 1);
  return fetch(url, { cache: 'reload', redirect: 'manual' });
}

// What only the game's page has: the script that starts the game (and registers this worker).
const GAME_PAGE_MARK = 'page/main.js';

// Whether the host's answer for the folder's page says that the game is not there: gone (404,
// 410), or another page in its place, whatever its status. Any other answer (a server error, say)
// tells nothing, and the game stays.
async function gameGone(response) {
  if (response.status === 404 || response.status === 410) return true;
  if (!response.ok) return false;
  return !(await response.text()).includes(GAME_PAGE_MARK);
}

// The page is asked for afresh (a 304 when unchanged) beside each answer from the cache, so that
// the worker learns when the game has gone. Without the network nothing is learnt.
async function checkGameHosted(openingId) {
  let gone = false;
  try {
    gone = await gameGone(await fetch(FOLDER, { cache: 'no-cache' }));
  } catch { /* offline: the game stays */ }
  if (gone) await removeSelf(openingId);
}

// --- cross-origin isolation ---------------------------------------------------------------

// The game's file with the two headers; any answer that is not the file (a 404, a redirect)
// passes as it is.
function isolated(response) {
  if (response.status !== 200 || response.type !== 'basic') return response;
  const headers = new Headers(response.headers);
  headers.set('Cross-Origin-Opener-Policy', 'same-origin');
  headers.set('Cross-Origin-Embedder-Policy', 'require-corp');
  return new Response(response.body, { status: response.status,
                                       statusText: response.statusText, headers });
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  if (request.cache === 'only-if-cached' && request.mode !== 'same-origin') return; // unfetchable
  if (leaving) {
    if (request.mode === 'navigate') event.respondWith(fromHost(request.url));
    return;
  }
  const name = gameFile(request.url);
  if (name === null) return;
  if (name === '' || name === PAGE) event.waitUntil(checkGameHosted(event.resultingClientId));
  event.respondWith(kept(request, name).then(isolated));
});
