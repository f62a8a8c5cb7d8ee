// The choice and start of a build of the program. Two builds: with threads (zubro.js), where the
// page has shared memory; without (zubro-single.js, everything in one file) everywhere else,
// also in the offline file, where it is part of the page itself.
import { note, offlineLink } from './elements.js';
import { sayOnTextScreen, startRepainting } from './frame.js';
import { RECORD_FILE, SAVE_FILE, putBackKeptGame } from './kept_game.js';
import { connect, markEnded } from './program.js';
import { language, say } from './words.js';

let started = false;

// Loads the program (the build given, or the one in the page itself when src is null).
function start(src) {
  if (started) return;
  started = true;
  if (src !== 'zubro.js') note.textContent = say('no_shared');
  window.Module = {
    arguments: ['--pgn', RECORD_FILE, '--resume', SAVE_FILE,
      ...(language === 'cs' ? [] : ['--lang', language])],
    preRun: [() => putBackKeptGame(window.Module)],
    onRuntimeInitialized() {
      connect(window.Module);
      startRepainting();
    },
    onAbort(what) {
      markEnded();
      sayOnTextScreen(`${say('crashed')}: ${what}`);
    },
  };
  if (src === null) return;
  const script = document.createElement('script');
  script.src = src;
  document.body.appendChild(script);
}

// Threads need shared memory, which a browser gives only to a cross-origin isolated page, and
// not every browser even then: WebKitGTK reports the page isolated and has no SharedArrayBuffer.
// So the build with threads starts only where both are there.
const hasSharedMemory = () =>
  typeof SharedArrayBuffer !== 'undefined' && window.crossOriginIsolated;

// Shared memory needs cross-origin isolation, which the service worker gives a page of a host
// that does not send the headers itself. Once the worker controls the page (its activation
// claims the folder's pages), the page is loaded once more, now through it; where it cannot be,
// does not answer soon or did not help after that one reload, the game starts without threads.
const RELOADED = 'zubro-reloaded-for-isolation';
const SERVICE_WORKER_WAIT_MS = 4000;

function reloadedBefore() {
  try {
    if (window.sessionStorage.getItem(RELOADED) !== null) return true;
    window.sessionStorage.setItem(RELOADED, '1');
    return false;
  } catch {
    return true; // no storage to count in: no reload that could loop
  }
}

function forgetReload() {
  try {
    window.sessionStorage.removeItem(RELOADED);
  } catch { /* nothing counted */ }
}

const startUnthreaded = () => start('zubro-single.js');

// Resolves once the worker has taken the page over: it controls the page, or it is activated
// (its activation claims the folder's pages, so a page it does not control by then, one whose
// loads bypass workers, has only its reload left to try), or it failed.
function takenOver(registration) {
  const workers = navigator.serviceWorker;
  return new Promise((resolve) => {
    workers.addEventListener('controllerchange', resolve, { once: true });
    const worker = registration.installing || registration.waiting || registration.active;
    const check = () => {
      if (workers.controller || !worker || ['activated', 'redundant'].includes(worker.state)) {
        resolve();
      }
    };
    worker?.addEventListener('statechange', check);
    check();
  });
}

function startIsolated() {
  setTimeout(startUnthreaded, SERVICE_WORKER_WAIT_MS);
  navigator.serviceWorker.register('isolation_worker.js')
    .then(takenOver)
    .then(() => {
      if (started || reloadedBefore()) {
        startUnthreaded();
        return;
      }
      // Loaded anew as a navigation, not a reload: a reload can inherit the bypass of the
      // service worker from the one before.
      window.location.replace(window.location.href);
    })
    .catch(startUnthreaded);
}

export function startBuild() {
  if (document.documentElement.hasAttribute('data-offline')) {
    offlineLink.hidden = true;
    start(null);
  } else if (hasSharedMemory()) {
    forgetReload();
    start('zubro.js');
  } else if (window.crossOriginIsolated) {
    forgetReload(); // isolated already: another load would bring no shared memory either
    startUnthreaded();
  } else if (!window.isSecureContext || !('serviceWorker' in navigator)) {
    startUnthreaded();
  } else {
    startIsolated();
  }
}
