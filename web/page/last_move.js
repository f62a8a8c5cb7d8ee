// The last move that stands, marked on the board over the picture (never in it): a frame on the
// square it left and one on the square it reached, following each glance and the screen's scale.
import { lastFrom, lastTo } from './elements.js';
import { onGlance } from './glance.js';
import { onLayOut, scale } from './layout.js';

const BOARD_CORNER = 10; // a8's top left corner, in the picture's pixels
const SQUARE_SIZE = 20;

let lastMove = null;

function placeOn(frame, square) {
  frame.hidden = square === null;
  if (square === null) return;
  const file = square.charCodeAt(0) - 'a'.charCodeAt(0);
  const rank = Number(square[1]);
  Object.assign(frame.style, {
    left: `${(BOARD_CORNER + SQUARE_SIZE * file) * scale}px`,
    top: `${(BOARD_CORNER + SQUARE_SIZE * (8 - rank)) * scale}px`,
    width: `${SQUARE_SIZE * scale}px`,
    height: `${SQUARE_SIZE * scale}px`,
  });
}

function placeMarks() {
  placeOn(lastFrom, lastMove && lastMove.from);
  placeOn(lastTo, lastMove && lastMove.to);
}

export function followLastMove() {
  onLayOut(placeMarks);
  onGlance((glance) => {
    lastMove = glance.last;
    placeMarks();
  });
}
