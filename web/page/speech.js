// The computer's move said aloud: once the game waits for the player again, a polite live
// region out of sight tells a screen reader the move in words of the page's language ("Pocitac
// zahral: jezdec g8 na f6"), beside the panel's lines, which it announces as they come.
import { said } from './elements.js';
import { onGlance } from './glance.js';
import { say } from './words.js';

let pliesBefore = 0;

// The move of a glance in words, from its squares, the piece now on its destination and its
// algebraic notation (capture, castling, promotion, check, mate).
function moveInWords(glance) {
  const { from, to } = glance.last;
  const san = glance.moves.flatMap((row) => [row.white, row.black]).filter((m) => m !== null)
    .pop() || '';
  const words = [];
  if (san.startsWith('O-O')) {
    words.push(say(san.startsWith('O-O-O') ? 'castles_long' : 'castles_short'));
  } else {
    const piece = (glance.pieces.get(to) || 'p').toLowerCase();
    const promotion = san.includes('=');
    words.push(say(`piece_${promotion ? 'p' : piece}`), from, say(san.includes('x') ? 'takes' : 'goes_to'),
               to);
    if (promotion) words.push(say('promotes'), say(`piece_${piece}`));
  }
  let text = words.join(' ');
  if (san.endsWith('#')) text += `, ${say('mate')}`;
  else if (san.endsWith('+')) text += `, ${say('check')}`;
  return text;
}

function sayMove(glance) {
  const newMove = glance.plies > pliesBefore;
  pliesBefore = glance.plies;
  if (!newMove || glance.last === null || glance.last.by !== 'computer') return;
  const text = `${say('computer_played')}: ${moveInWords(glance)}`;
  // The same move again (after a take-back) is said again: a live region speaks a change only.
  said.textContent = said.textContent === text ? `${text}\u00a0` : text;
}

export function followSpeech() {
  onGlance(sayMove);
}
