// The game kept in the browser's storage (IndexedDB), so that a reload, a closed tab, the
// language switch and the installed page all come back to the game in progress: the program's
// saved game (--resume) and the session's game record (--pgn), two files of its memory, stored
// together whenever the program has kept the game (after every command, and at its end), and
// put back before the program starts.

import { textAt } from './program.js';

export const SAVE_FILE = '/zubro.sav'; // in the program's memory: the game in progress
export const RECORD_FILE = '/zubro.pgn'; // and the session's games
const KEPT_FILES = [SAVE_FILE, RECORD_FILE];
const KEPT_DATABASE = 'zubro';
const KEPT_STORE = 'files';
const SET_ASIDE = '/zubro.sav.refused'; // a saved game the program refused, kept, not lost

let keptDatabase = null; // a promise of the database, opened once
let keptCount = 0; // the program's count of games kept, as last stored

function openKeptDatabase() {
  keptDatabase ??= new Promise((resolve, reject) => {
    const request = window.indexedDB.open(KEPT_DATABASE, 1);
    request.onupgradeneeded = () => request.result.createObjectStore(KEPT_STORE);
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
  return keptDatabase;
}

// The files stored, by name; none where the browser keeps nothing (storage refused or gone).
async function readKeptFiles() {
  const database = await openKeptDatabase();
  return new Promise((resolve, reject) => {
    const files = new Map();
    const transaction = database.transaction(KEPT_STORE, 'readonly');
    for (const name of KEPT_FILES) {
      const request = transaction.objectStore(KEPT_STORE).get(name);
      request.onsuccess = () => {
        if (request.result instanceof Uint8Array) files.set(name, request.result);
      };
    }
    transaction.oncomplete = () => resolve(files);
    transaction.onerror = () => reject(transaction.error);
  });
}

// Both files in one transaction, so that a closed tab leaves the pair as stored before or after.
function storeKeptFiles(files) {
  openKeptDatabase().then((database) => {
    const transaction = database.transaction(KEPT_STORE, 'readwrite');
    for (const [name, bytes] of files) transaction.objectStore(KEPT_STORE).put(bytes, name);
  }).catch(() => { /* a browser that keeps nothing: the game still plays */ });
}

// For Module.preRun: the program waits for the stored files to be put in its memory. Persistent
// storage is asked for, so that the browser does not clear the game when it runs short of room.
export function putBackKeptGame(module) {
  navigator.storage?.persist?.().catch(() => {});
  module.addRunDependency('kept game');
  readKeptFiles()
    .then((files) => {
      for (const [name, bytes] of files) module.FS.writeFile(name, bytes);
    })
    .catch(() => { /* nothing stored, or no storage: a new game */ })
    .finally(() => module.removeRunDependency('kept game'));
}

// Once a frame: when the program has kept the game since, its files go into the storage.
export function storeKeptGame(module) {
  const count = module._zubro_games_kept();
  if (count === keptCount) return;
  keptCount = count;
  const files = new Map();
  for (const name of KEPT_FILES) {
    try {
      files.set(name, module.FS.readFile(name));
    } catch { /* not written yet */ }
  }
  storeKeptFiles(files);
}

// A saved game the program refused at its start (one of another build of the site, or damaged)
// is set aside in the storage, not lost, and no longer given to the program: the next start is
// a new game, the session's record kept. The reason; empty when the game was not refused.
export function setAsideRefusedGame(module) {
  const length = module._zubro_refused_save();
  if (length === 0) return '';
  openKeptDatabase().then((database) => {
    const store = database.transaction(KEPT_STORE, 'readwrite').objectStore(KEPT_STORE);
    const request = store.get(SAVE_FILE);
    request.onsuccess = () => {
      if (request.result instanceof Uint8Array) store.put(request.result, SET_ASIDE);
      store.delete(SAVE_FILE);
    };
  }).catch(() => {});
  return textAt(module._zubro_refused_text(), length);
}
