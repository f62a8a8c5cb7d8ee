// The board by mouse and touch. Presses and releases go to the program in the picture's pixels;
// it knows whether the game waits for a move and which square is marked. A drag ends where the
// pointer is let go. Over the picture: the frame of the square marked for a move, and the
// chooser of a promotion piece beside the board.
import { chooser, keys, mark, screen } from './elements.js';
import { WIDTH, boardOnly, onLayOut, scale } from './layout.js';
import { program, running, sendText } from './program.js';
import { language } from './words.js';

const SQUARE = 20;             // a board square in the picture's pixels
const CHOOSER_AT = [190, 110]; // the chooser's corner in the picture's pixels
const CHOOSER_ON_BOARD = [10, 80]; // where the board alone is shown: over its middle
const AWAITING_PROMOTION = 2;  // what _zubro_awaiting() says while a pawn waits for its piece

// The fifth key of a promotion move in each language: any key but the three others makes a
// queen.
const PROMOTION_KEYS = {
  cs: { queen: 'D', rook: 'T', bishop: 'L', knight: 'S' },
  en: { queen: 'Q', rook: 'R', bishop: 'B', knight: 'N' },
};

let lastMark = -1; // the picture's pixel at the marked square's corner, -1 for none

function placeMark(at) {
  lastMark = at;
  mark.hidden = at < 0;
  if (at < 0) return;
  const x = at % WIDTH;
  const y = Math.floor(at / WIDTH);
  Object.assign(mark.style, { left: `${x * scale}px`, top: `${y * scale}px`,
                              width: `${SQUARE * scale}px`, height: `${SQUARE * scale}px` });
}

export function showBoardHelp() {
  const at = program._zubro_marked();
  if (at !== lastMark) placeMark(at);
  const promotion = program._zubro_awaiting() === AWAITING_PROMOTION;
  if (chooser.hidden === promotion) {
    chooser.hidden = !promotion;
    placeChooser();
  }
}

// Its buttons are sized in CSS px, not the picture's: on a screen shown small it is moved left as
// far as it must to be whole.
function placeChooser() {
  const [x, y] = boardOnly ? CHOOSER_ON_BOARD : CHOOSER_AT;
  const left = Math.min(x * scale, screen.clientWidth - chooser.offsetWidth);
  chooser.style.left = `${Math.max(0, left)}px`;
  chooser.style.top = `${y * scale}px`;
}

function pictureAt(event) {
  const box = screen.getBoundingClientRect();
  return [Math.floor((event.clientX - box.left) / scale),
          Math.floor((event.clientY - box.top) / scale)];
}

export function followPointer() {
  // The chooser too: the board shown alone or the whole screen, turned or zoomed, while it is open.
  onLayOut(() => {
    placeMark(lastMark);
    placeChooser();
  });
  keys.addEventListener('pointerdown', (event) => {
    if (!running() || event.button !== 0) return;
    if (keys.setPointerCapture) keys.setPointerCapture(event.pointerId);
    program._zubro_pointer(1, ...pictureAt(event));
    showBoardHelp();
  });
  keys.addEventListener('pointerup', (event) => {
    if (!running() || event.button !== 0) return;
    program._zubro_pointer(0, ...pictureAt(event));
    showBoardHelp();
  });
  for (const button of chooser.querySelectorAll('button')) {
    button.addEventListener('click', () => {
      sendText(PROMOTION_KEYS[language][button.dataset.piece]);
      chooser.hidden = true;
      keys.focus();
    });
  }
}
