// The screen's size: as large as the visible viewport (not innerWidth, which a screen too wide
// widens) allows, beside the column or above it, whichever lets it be larger, the column keeping
// PANEL_LEAST px of message lines in view. Whole device pixels a pixel when that keeps 90 % of
// the largest size that fits; otherwise that size, nearest-neighbour.
import { controls, keybar, page, screen, side, transcript } from './elements.js';

export const WIDTH = 640; // the picture the program draws, in its pixels
export const HEIGHT = 480;
const TEXT_SIZE = 13;     // px of the text screen's font at scale 1: 80 columns fit
const PANEL_LEAST = 120;  // CSS px of message lines always in view
const SIDE_LEAST = 260;   // the narrowest column beside the screen
const WHOLE_ENOUGH = 0.9;

export let scale = 1; // CSS px a pixel of the picture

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

function largest(width, height) {
  return width > 0 && height > 0 ? Math.min(width / WIDTH, height / HEIGHT) : 0;
}

function sharp(fit) {
  const ratio = window.devicePixelRatio || 1;
  const whole = Math.floor(fit * ratio);
  return whole >= 1 && whole / ratio >= WHOLE_ENOUGH * fit ? whole / ratio : fit;
}

// Twice: where the column goes decides how its controls wrap, and so its height.
export function fit() {
  layOut();
  layOut();
}

function layOut() {
  const view = viewport();
  const column = controls.offsetHeight + (keybar.hidden ? 0 : keybar.offsetHeight);
  const below = largest(view.width, view.height - PANEL_LEAST - column);
  const beside = view.height - column >= PANEL_LEAST
    ? largest(view.width - SIDE_LEAST, view.height) : 0;
  const besideWins = beside > below;
  scale = sharp(Math.max(besideWins ? beside : below, 0.1));
  const screenWidth = WIDTH * scale;
  const screenHeight = HEIGHT * scale;
  page.classList.toggle('below', !besideWins);
  screen.style.width = `${screenWidth}px`;
  screen.style.height = `${screenHeight}px`;
  screen.style.setProperty('--text-size', `${TEXT_SIZE * scale}px`);
  side.style.width = `${besideWins ? view.width - screenWidth : view.width}px`;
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
