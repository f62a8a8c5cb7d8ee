// The service worker that makes the game's pages cross-origin isolated (and so gives them shared
// memory for the game's threads) on a host that does not send the headers itself. It is
// registered from the game's folder and so controls only the pages of that folder, and it adds
// the two headers only to the game's own files as they come from the host: anything else the
// folder's pages fetch, and any answer that is not the file (a 404, a redirect), passes as it is.
// When the game's page itself is gone from the host, the worker removes itself.
'use strict';

const PAGE_MODULES = ['elements', 'words', 'program', 'layout', 'board_pointer', 'frame', 'keys',
                      'record', 'start', 'main', 'commands', 'glance', 'position_text', 'speech',
                      'move_list', 'last_move', 'view_switch']
  .map((name) => `page/${name}.js`);
const GAME_FILES = ['', 'index.html', ...PAGE_MODULES, 'page.css', 'zubro.js', 'zubro.worker.js',
                    'zubro.wasm', 'zubro-single.js'];
const FOLDER = new URL('./', self.location).href;

self.addEventListener('install', () => self.skipWaiting());
self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

function gameFile(url) {
  if (!url.startsWith(FOLDER)) return null;
  const name = url.slice(FOLDER.length).split(/[?#]/)[0];
  return GAME_FILES.includes(name) ? name : null;
}

// The page itself is asked for afresh each time (a 304 when unchanged), so that the worker learns
// when the game has gone.
async function isolated(request, name) {
  const page = name === '' || name === 'index.html';
  const response = await fetch(request, page ? { cache: 'no-cache' } : undefined);
  if (page && response.status === 404) {
    self.registration.unregister();
    return response;
  }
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
  const name = gameFile(request.url);
  if (name === null) return;
  event.respondWith(isolated(request, name));
});
