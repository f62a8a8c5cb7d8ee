// The running program as the page sees it: its Module once the runtime is up, whether the game
// has ended, the keys handed to it and the texts read out of its memory.

const ENTER_CODE = 13;

export let program = null; // the Module, once its runtime is up
export let ended = false;

export function connect(module) {
  program = module;
}

export function markEnded() {
  ended = true;
}

// Up and not ended: the game takes keys and presses.
export function running() {
  return program !== null && !ended;
}

export function send(key) {
  if (running()) program._zubro_key(key);
}

export function sendText(text) {
  for (const character of text) send(character.charCodeAt(0));
}

// An entry as typed at a prompt: its keys and Enter.
export function sendEntry(text) {
  sendText(text);
  send(ENTER_CODE);
}

export function sendBreak() {
  if (running()) program._zubro_break();
}

// A text at an address of the program's memory: one byte a character code.
export function textAt(start, length) {
  const bytes = program.HEAPU8;
  let text = '';
  for (let i = 0; i < length; ++i) text += String.fromCharCode(bytes[start + i]);
  return text;
}

export function handedOut(length) {
  return textAt(program._zubro_handed_out(), length);
}
