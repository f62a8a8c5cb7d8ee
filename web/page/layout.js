// The screen's size: as large as the visible viewport (not innerWidth, which a screen too wide
// widens) allows, beside the column or above it, whichever lets it be larger, the column keeping
// PANEL_LEAST px of message lines in view. Whole device pixels a pixel when that keeps 90 % of
// the largest size that fits; otherwise that size, nearest-neighbour.
//
// A view too small for the whole picture at its own size (a phone, held either way) shows the
// board alone, enlarged for a thumb: the screen's box is cut to the picture's top left corner,
// where the board is, and the picture, larger, shows there through it, the same pixels. The
// whole screen is a tap away (wantWholeScreen).
import { canvas, page, screen, side, transcript, viewSwitch } from './elements.js';

export const WIDTH = 640; // the picture the program draws, in its pixels
export const HEIGHT = 480;
export const BOARD_SIZE = 181; // the board with its frame and coordinates, from the corner
const TEXT_SIZE = 13;     // px of the text screen's font across the width: 80 columns fit
const PANEL_LEAST = 120;  // CSS px of message lines always in view
const SIDE_LEAST = 260;   // the narrowest column beside the screen
const WHOLE_ENOUGH = 0.9;

export let scale = 1;         // CSS px a pixel of the picture
export let boardOnly = false; // the board alone is shown, enlarged
let wholeScreenWanted = false;

// What is placed over the picture follows its scale.
const rescaled = [];

export function onLayOut(action) {
  rescaled.push(action);
}

function viewport() {
  const root = document.documentElement;
  const visual = window.visualViewport;
  if (!visual) return { width: root.clientWidth, height: root.clientHeight };
  return { width: Math.min(root.clientWidth, visual.width * visual.scale),
           height: visual.height * visual.scale };
}

function largest(width, height, [shownWidth, shownHeight]) {
  return width > 0 && height > 0 ? Math.min(width / shownWidth, height / shownHeight) : 0;
}

function sharp(fit) {
  const ratio = window.devicePixelRatio || 1;
  const whole = Math.floor(fit * ratio);
  return whole >= 1 && whole / ratio >= WHOLE_ENOUGH * fit ? whole / ratio : fit;
}

// The height of what the column holds besides the panel of message lines (the hidden take none),
// laid out below the screen or beside it at the width given: its controls wrap by it.
function columnAt(width, below) {
  page.classList.toggle('below', below);
  side.style.width = `${width}px`;
  let height = 0;
  for (const part of side.children) if (part !== transcript) height += part.offsetHeight;
  return height;
}

// Twice: where the column goes decides how its controls wrap, and so its height.
export function fit() {
  layOut();
  layOut();
}

export function wantWholeScreen(wanted) {
  wholeScreenWanted = wanted;
  fit();
}

function layOut() {
  const view = viewport();
  const narrow = view.width < WIDTH || view.height < HEIGHT;
  boardOnly = narrow && !wholeScreenWanted;
  viewSwitch.hidden = !narrow;
  screen.classList.toggle('board', boardOnly);
  const shown = boardOnly ? [BOARD_SIZE, BOARD_SIZE] : [WIDTH, HEIGHT];
  const below = largest(view.width, view.height - PANEL_LEAST - columnAt(view.width, true),
                        shown);
  const besideFit = largest(view.width - SIDE_LEAST, view.height, shown);
  const besideColumn = columnAt(view.width - shown[0] * sharp(besideFit), false);
  const beside = view.height - besideColumn >= PANEL_LEAST ? besideFit : 0;
  const besideWins = beside > below;
  scale = sharp(Math.max(besideWins ? beside : below, 0.1));
  const screenWidth = shown[0] * scale;
  const screenHeight = shown[1] * scale;
  screen.style.width = `${screenWidth}px`;
  screen.style.height = `${screenHeight}px`;
  canvas.style.width = `${WIDTH * scale}px`;
  canvas.style.height = `${HEIGHT * scale}px`;
  screen.style.setProperty('--text-size', `${(TEXT_SIZE * screenWidth) / WIDTH}px`);
  const column = columnAt(besideWins ? view.width - screenWidth : view.width, !besideWins);
  const panel = (besideWins ? view.height : view.height - screenHeight) - column;
  transcript.style.height = `${Math.max(PANEL_LEAST, Math.floor(panel))}px`;
  transcript.scrollTop = transcript.scrollHeight;
  for (const action of rescaled) action();
}

// Fitted now and again whenever the window or the visible viewport changes (turning a phone,
// its keyboard coming up, zooming).
export function keepFitted() {
  fit();
  window.addEventListener('resize', fit);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', fit);
}
