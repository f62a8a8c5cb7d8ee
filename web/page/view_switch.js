// On a view too small for the whole screen, where the board alone is shown enlarged, the switch
// between it and the whole screen (with the title, the help lines, the status panel and the
// message area as the program draws them).
import { keys, viewSwitch } from './elements.js';
import { boardOnly, onLayOut, wantWholeScreen } from './layout.js';
import { say } from './words.js';

function nameSwitch() {
  const text = say(boardOnly ? 'whole_screen' : 'board_only');
  if (viewSwitch.textContent !== text) viewSwitch.textContent = text;
}

export function followViewSwitch() {
  onLayOut(nameSwitch);
  viewSwitch.addEventListener('pointerdown', (event) => event.preventDefault());
  viewSwitch.addEventListener('click', (event) => {
    wantWholeScreen(boardOnly);
    if (event.detail === 0) keys.focus();
  });
}
