// Keys to the game as the window hands them over: characters as typed, after the keyboard
// layout, dead keys and on-screen keyboards have made them, the keys without a character by
// their PC scan codes, and Ctrl-Break (or Ctrl-C) as a break. On touch screens, until a real
// keyboard is used, the key bar stands in for the keyboard.
import { commands, hint, keybar, keys, transcript } from './elements.js';
import { fit } from './layout.js';
import { ended, send, sendBreak, sendEntry, sendText } from './program.js';
import { say } from './words.js';

const EXTENDED = 0x100; // a key without a character: 0x100 | its PC scan code
// Tab is left to the browser: it moves the focus from the screen to the page's buttons and back,
// so that every control is in reach of the keyboard (the game has no use for it).
const CONTROL_KEYS = { Enter: 13, Backspace: 8, Escape: 27 };
const SCAN_CODES = {
  ArrowUp: 72, ArrowDown: 80, ArrowLeft: 75, ArrowRight: 77,
  Home: 71, End: 79, PageUp: 73, PageDown: 81, Insert: 82, Delete: 83,
  F1: 59, F2: 60, F3: 61, F4: 62, F5: 63, F6: 64, F7: 65, F8: 66, F9: 67, F10: 68, F12: 134,
}; // F11 is left to the browser (full screen), as the window keeps it for its own

// The key bar: the ten commands (each with its Enter), the digits, the letters of moves and of
// the position editor's entries and answers, and the editing keys.
const COMMANDS = ['AN', 'EN', 'PB', 'SP', 'ZL', 'TI', 'MZ', 'ZU', 'BE', 'BD'];
const BAR_KEYS = [...'1234567890', ...'ABCDEFGH.', ...'JKLNPQRSTVWY'];

// Ctrl-C copies while text of the panel is selected; otherwise it is a break.
function panelTextSelected() {
  const selection = document.getSelection();
  return selection !== null && !selection.isCollapsed &&
         transcript.contains(selection.anchorNode);
}

function isCtrlBreak(event) {
  return event.key === 'Cancel' || (event.ctrlKey && event.key === 'Pause');
}

// The C of the layout; on a layout without Latin letters, the key where C would be, as the
// browser's own copy takes it.
function isC(event) {
  if (/^[a-z]$/i.test(event.key)) return event.key.toLowerCase() === 'c';
  return event.code === 'KeyC';
}

// What the game reads of the characters typed: the letters, the digits and the editor's '.'.
const GAME_READS = /^[A-Za-z0-9.]$/;
// The digit of the number row's key pressed last (by its place, whatever the layout prints on
// it), for the character it types: where the layout puts one there that the game does not read
// (the Czech and Slovak + ě š č ..., the French & é " ...), the key gives its digit, as in the
// window, so that a move needs no Shift.
let numberRowDigit = null;

// Keys without a character are sent here; characters come through the input event, after the
// keyboard layout, dead keys and on-screen keyboards have made them.
function takeKey(event) {
  const digit = /^Digit([0-9])$/.exec(event.code);
  numberRowDigit = digit !== null ? digit[1] : null;
  if (isCtrlBreak(event)) return;
  const altGraph = event.getModifierState && event.getModifierState('AltGraph');
  if (event.ctrlKey && !altGraph && !event.altKey && isC(event)) {
    if (panelTextSelected()) return;
    event.preventDefault();
    sendBreak();
    return;
  }
  if ((event.ctrlKey || event.metaKey || event.altKey) && !altGraph) return;
  const control = CONTROL_KEYS[event.key];
  const scan = SCAN_CODES[event.key];
  if (control === undefined && scan === undefined) return;
  event.preventDefault();
  send(control !== undefined ? control : EXTENDED | scan);
}

// The characters typed, one key each; those beyond the 255 codes of the program are dropped.
// A character being composed (a dead key, an input method) is taken once it is complete.
function takeTyped() {
  const text = keys.value;
  keys.value = '';
  const digit = numberRowDigit;
  numberRowDigit = null;
  for (const typed of text) {
    const character = digit !== null && !GAME_READS.test(typed) ? digit : typed;
    const code = character.codePointAt(0);
    if (code === 10) send(CONTROL_KEYS.Enter);
    else if (code > 0 && code < 256) send(code);
  }
}

export function followKeys() {
  // Ctrl-Break anywhere on the page; and a key of a real keyboard hides the key bar.
  window.addEventListener('keydown', (event) => {
    if (event.key !== 'Unidentified' && event.key !== 'Process') keyboardSeen();
    if (!isCtrlBreak(event)) return;
    event.preventDefault();
    sendBreak();
  }, true);
  keys.addEventListener('keydown', takeKey);
  keys.addEventListener('input', (event) => {
    if (!event.isComposing) takeTyped();
  });
  keys.addEventListener('compositionend', takeTyped);
  keys.addEventListener('focus', () => { hint.hidden = true; });
  keys.addEventListener('blur', () => { hint.hidden = ended; });
}

// --- the key bar, on touch screens until a keyboard is used ---------------------------------

function barButton(label, press, wide = 1) {
  const button = document.createElement('button');
  button.textContent = label;
  button.title = label;
  if (wide > 1) button.style.gridColumn = `span ${wide}`;
  // Pressed without taking the focus, so that no on-screen keyboard comes up.
  button.addEventListener('pointerdown', (event) => event.preventDefault());
  button.addEventListener('click', press);
  keybar.appendChild(button);
}

export function buildKeyBar() {
  for (const command of COMMANDS) barButton(command, () => sendEntry(command));
  for (const key of BAR_KEYS) barButton(key, () => sendText(key));
  barButton('Esc', () => send(CONTROL_KEYS.Escape));
  barButton('\u232b', () => send(CONTROL_KEYS.Backspace), 2);
  keybar.lastChild.setAttribute('aria-label', say('backspace'));
  barButton('Enter', () => send(CONTROL_KEYS.Enter), 3);
  barButton('\u2328', () => { // the device's own keyboard after all
    keys.removeAttribute('inputmode');
    keys.blur();
    keys.focus();
  }, 3);
  keybar.lastChild.title = say('keyboard');
}

let keyboardUsed = false;

function showKeyBar(shown) {
  if (keybar.hidden === !shown) return;
  keybar.hidden = !shown;
  commands.hidden = shown; // the bar has the commands among its keys
  // With the bar, a tap on the screen is a press on the board, not a call for the keyboard.
  if (shown) keys.setAttribute('inputmode', 'none');
  else keys.removeAttribute('inputmode');
  fit();
}

function keyboardSeen() {
  if (keyboardUsed) return;
  keyboardUsed = true;
  showKeyBar(false);
}

// The bar shown from the start on a touch screen.
export function offerKeyBar() {
  showKeyBar(window.matchMedia('(pointer: coarse)').matches);
}
