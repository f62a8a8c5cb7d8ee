// The game at a glance beside the screen: the moves played, numbered, in algebraic notation as
// the game record has them, the newest in view; and once a move has ended the game, the notice
// of the result with a new game and the record's download. The column's height changes with
// them, and the layout follows.
import { downloadRecord, gameOver, gameResult, keys, moves, newGame, saveRecord }
  from './elements.js';
import { onGlance } from './glance.js';
import { fit } from './layout.js';
import { sendEntry } from './program.js';
import { say } from './words.js';

const RESULT_WORDS = { '1-0': 'won_white', '0-1': 'won_black', '1/2-1/2': 'drawn' };

function rowText(row) {
  if (row.white === null) return `${row.number}... ${row.black}`;
  return row.black === null ? `${row.number}. ${row.white}` : `${row.number}. ${row.white} ${row.black}`;
}

function showMoves(glance) {
  const texts = glance.moves.map(rowText);
  const shown = [...moves.children].map((item) => item.textContent);
  // Rows already shown stay: only the changed ones are written, so the list does not flicker.
  texts.forEach((text, index) => {
    if (shown[index] === text) return;
    const item = moves.children[index] || moves.appendChild(document.createElement('li'));
    item.textContent = text;
  });
  while (moves.children.length > texts.length) moves.lastChild.remove();
  moves.hidden = texts.length === 0;
  moves.scrollTop = moves.scrollHeight;
}

function showResult(glance) {
  const words = RESULT_WORDS[glance.result];
  gameOver.hidden = words === undefined;
  if (words !== undefined) gameResult.textContent = say(words);
}

export function followMoveList() {
  onGlance((glance) => {
    const before = [moves.offsetHeight, gameOver.offsetHeight];
    showMoves(glance);
    showResult(glance);
    if (moves.offsetHeight !== before[0] || gameOver.offsetHeight !== before[1]) fit();
  });
  for (const button of [newGame, downloadRecord]) {
    button.addEventListener('pointerdown', (event) => event.preventDefault());
  }
  newGame.addEventListener('click', () => {
    sendEntry('AN');
    keys.focus();
  });
  downloadRecord.addEventListener('click', () => saveRecord.click());
}
