// The position on the board as text, for a screen reader: each side's pieces by square in the
// page's language, kings first and pawns last, and the side to move; a list out of sight,
// renewed at each glance.
import { positionList } from './elements.js';
import { onGlance } from './glance.js';
import { say } from './words.js';

const PIECE_ORDER = 'kqrbnp';

// "kral e1, dama d1, vez a1, vez h1, ..." for the pieces of one side.
function sideInWords(pieces, white) {
  const own = [...pieces].filter(([, letter]) => (letter === letter.toUpperCase()) === white);
  const rank = (letter) => PIECE_ORDER.indexOf(letter.toLowerCase());
  own.sort(([a, x], [b, y]) => rank(x) - rank(y) || a.localeCompare(b));
  return own.map(([square, letter]) => `${say(`piece_${letter.toLowerCase()}`)} ${square}`)
    .join(', ');
}

function showPosition(glance) {
  const items = [
    `${say('white')}: ${sideInWords(glance.pieces, true)}`,
    `${say('black')}: ${sideInWords(glance.pieces, false)}`,
    `${say('to_move')}: ${say(glance.whiteToMove ? 'white_side' : 'black_side')}`,
  ];
  positionList.replaceChildren(...items.map((text) => {
    const item = document.createElement('li');
    item.textContent = text;
    return item;
  }));
}

export function followPosition() {
  onGlance(showPosition);
}
