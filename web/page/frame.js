// Once a frame, what the program has drawn and written: the picture, the message lines of the
// panel, the text screen while the graphics screen is closed, the board's mark and chooser; and
// the end of the game, with the button to play again.
import { showBoardHelp } from './board_pointer.js';
import { again, canvas, chooser, hint, keys, openLine, screen, textScreen, transcript }
  from './elements.js';
import { HEIGHT, WIDTH } from './layout.js';
import { handedOut, markEnded, program } from './program.js';

const context = canvas.getContext('2d');
const image = context.createImageData(WIDTH, HEIGHT);

function showFrame() {
  const pixels = program._zubro_frame();
  if (pixels === 0) return;
  image.data.set(program.HEAPU8.subarray(pixels, pixels + WIDTH * HEIGHT * 4));
  context.putImageData(image, 0, 0);
}

// New lines go above the open one; the panel follows them unless the user has scrolled up.
function showLines() {
  const atBottom = transcript.scrollTop + transcript.clientHeight >= transcript.scrollHeight - 2;
  const finished = program._zubro_take_lines();
  if (finished > 0) transcript.insertBefore(document.createTextNode(handedOut(finished)), openLine);
  const open = handedOut(program._zubro_open_line());
  if (openLine.textContent !== open) openLine.textContent = open;
  if (atBottom) transcript.scrollTop = transcript.scrollHeight;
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
  showFrame();
  showLines();
  showTextScreen();
  showBoardHelp();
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
