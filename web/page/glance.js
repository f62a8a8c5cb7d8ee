// The game at a glance, read out of the program whenever it waits for a move after new lines:
// the position on the board, the last move that stands and who made it, and the game's record
// (its moves in algebraic notation, numbered, and its result). The parts of the page that show
// them follow each new glance.
import { program, textAt } from './program.js';

const AWAITING_MOVE = 1; // what _zubro_awaiting() says while the game waits for a move
const NO_RESULT = '*';
const RESULTS = /^(1-0|0-1|1\/2-1\/2|\*)$/;

const followers = [];
let stale = true; // lines have come since the last glance

export function onGlance(action) {
  followers.push(action);
}

// The board of a FEN as a map of squares ("e1") to pieces in FEN's letters ("K", "p").
function piecesOf(placement) {
  const pieces = new Map();
  placement.split('/').forEach((row, index) => {
    let file = 0;
    for (const letter of row) {
      if (/\d/.test(letter)) {
        file += Number(letter);
        continue;
      }
      pieces.set(`${String.fromCharCode(97 + file)}${8 - index}`, letter);
      ++file;
    }
  });
  return pieces;
}

// The movetext of a game in PGN as rows of a number and White's and Black's move (null where a
// game set up with Black to move has none for White). The record numbers White's moves, and a
// first move of Black's with "1...".
function movesOf(pgn) {
  const text = pgn.split('\n').filter((line) => !line.startsWith('[')).join(' ')
    .replace(/\{[^}]*\}/g, ' ');
  const rows = [];
  let next = 'white';
  for (const token of text.split(/\s+/)) {
    const number = /^(\d+)(\.+)$/.exec(token);
    if (number) {
      rows.push({ number: Number(number[1]), white: null, black: null });
      next = number[2] === '.' ? 'white' : 'black';
    } else if (token !== '' && !RESULTS.test(token) && rows.length > 0) {
      rows[rows.length - 1][next] = token;
      next = 'black';
    }
  }
  return rows;
}

function parse(text) {
  const [fen, last, ...record] = text.split('\n');
  const pgn = record.join('\n');
  const [placement, side] = fen.split(' ');
  const [move, by] = last.split(' ');
  const result = /\[Result "([^"]*)"\]/.exec(pgn);
  const moves = movesOf(pgn);
  return {
    pieces: piecesOf(placement),
    whiteToMove: side === 'w',
    last: move === '-' ? null : { from: move.slice(0, 2), to: move.slice(2, 4), by },
    moves,
    plies: moves.reduce((n, row) => n + (row.white !== null) + (row.black !== null), 0),
    result: result ? result[1] : NO_RESULT,
  };
}

// Called each frame with the message lines finished since the last one.
export function glanceAfter(lines) {
  if (lines !== '') stale = true;
  if (!stale || program._zubro_awaiting() !== AWAITING_MOVE) return;
  const length = program._zubro_glance();
  const text = textAt(program._zubro_glance_text(), length);
  if (text.startsWith('\n')) return; // the game was busy after all: the next frame looks again
  stale = false;
  const glance = parse(text);
  for (const action of followers) action(glance);
}
