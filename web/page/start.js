// The choice and start of a build of the program. Two builds: with threads (zubro.js), where the
// page is cross-origin isolated and so has shared memory; without (zubro-single.js, everything
// in one file) everywhere else, also in the offline file, where it is part of the page itself.
import { note, offlineLink } from './elements.js';
import { sayOnTextScreen, startRepainting } from './frame.js';
import { connect, markEnded } from './program.js';
import { language, say } from './words.js';

const RECORD_FILE = '/zubro.pgn'; // in the program's memory: the session's games

let started = false;

// Loads the program (the build given, or the one in the page itself when src is null).
function start(src) {
  if (started) return;
  started = true;
  if (src !== 'zubro.js') note.textContent = say('no_shared');
  window.Module = {
    arguments: ['--pgn', RECORD_FILE, ...(language === 'cs' ? [] : ['--lang', language])],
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

// Shared memory needs cross-origin isolation, which the service worker gives a page of a host
// that does not send the headers itself. Once it is ready the page is loaded once more, now
// through it; where it cannot be, does not answer soon or did not help after that one
// reload, the game starts without threads.
const RELOADED = 'zubro-reloaded-for-isolation';
const SERVICE_WORKER_WAIT_MS = 4000;
const RELOAD_DELAY_MS = 300; // a reload asked for at once, while the worker takes over, is lost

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

function startIsolated() {
  setTimeout(startUnthreaded, SERVICE_WORKER_WAIT_MS);
  navigator.serviceWorker.register('isolation_worker.js')
    .then(() => navigator.serviceWorker.ready)
    .then(() => {
      if (started || reloadedBefore()) {
        startUnthreaded();
        return;
      }
      // Loaded anew as a navigation, not a reload: a reload can inherit the bypass of the
      // service worker from the one before.
      setTimeout(() => window.location.replace(window.location.href), RELOAD_DELAY_MS);
    })
    .catch(startUnthreaded);
}

export function startBuild() {
  if (document.documentElement.hasAttribute('data-offline')) {
    offlineLink.hidden = true;
    start(null);
  } else if (window.crossOriginIsolated) {
    forgetReload();
    start('zubro.js');
  } else if (!window.isSecureContext || !('serviceWorker' in navigator)) {
    startUnthreaded();
  } else {
    startIsolated();
  }
}
