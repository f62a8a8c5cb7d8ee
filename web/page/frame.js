// Once a frame, what the program has drawn and written: the picture, the message lines of the
// panel (and after them the game at a glance), the text screen while the graphics screen is
// closed, the board's mark and chooser; and the end of the program, with the button to play
// again.
import { showBoardHelp } from './board_pointer.js';
import { again, canvas, chooser, hint, keys, openLine, screen, textScreen, transcript }
  from './elements.js';
import { glanceAfter } from './glance.js';
import { setAsideRefusedGame, storeKeptGame } from './kept_game.js';
import { HEIGHT, WIDTH } from './layout.js';
import { handedOut, markEnded, program } from './program.js';
import { say } from './words.js';

const context = canvas.getContext('2d');
const image = context.createImageData(WIDTH, HEIGHT);

function showFrame() {
  const pixels = program._zubro_frame();
  if (pixels === 0) return;
  image.data.set(program.HEAPU8.subarray(pixels, pixels + WIDTH * HEIGHT * 4));
  context.putImageData(image, 0, 0);
}

// New lines go above the open one; the panel follows them unless the user has scrolled up. The
// open line grows by what is added to it, so that a screen reader, which announces what the
// panel gains, says each piece once. Returns the lines finished.
function showLines() {
  const atBottom = transcript.scrollTop + transcript.clientHeight >= transcript.scrollHeight - 2;
  const count = program._zubro_take_lines();
  const finished = count > 0 ? handedOut(count) : '';
  if (finished !== '') transcript.insertBefore(document.createTextNode(finished), openLine);
  const open = handedOut(program._zubro_open_line());
  const shown = finished === '' ? openLine.textContent : '';
  if (shown !== '' && open.startsWith(shown) && open !== shown) {
    openLine.appendChild(document.createTextNode(open.slice(shown.length)));
  } else if (openLine.textContent !== open) {
    openLine.textContent = open;
  }
  if (atBottom) transcript.scrollTop = transcript.scrollHeight;
  return finished;
}

function showTextScreen() {
  const graphics = program._zubro_screen_open() !== 0;
  screen.classList.toggle('text', !graphics);
  if (graphics) return;
  const text = handedOut(program._zubro_text_screen());
  if (textScreen.textContent !== text) textScreen.textContent = text;
}

function showEnd() {
  markEnded();
  screen.classList.add('text');
  hint.hidden = true;
  keys.hidden = true;
  chooser.hidden = true;
  again.hidden = false;
  again.focus();
}

function repaint() {
  const refused = setAsideRefusedGame(program);
  if (refused !== '') {
    sayOnTextScreen(`${say('set_aside')}\n(${refused})`);
    showEnd();
    return;
  }
  showFrame();
  glanceAfter(showLines());
  showTextScreen();
  showBoardHelp();
  storeKeptGame(program);
  if (program._zubro_exit_status() >= 0) {
    showEnd();
    return;
  }
  requestAnimationFrame(repaint);
}

export function startRepainting() {
  requestAnimationFrame(repaint);
}

export function sayOnTextScreen(text) {
  screen.classList.add('text');
  textScreen.textContent = text;
}

export function followAgain() {
  again.addEventListener('click', () => window.location.reload());
}
