// The commands for mouse players: a bar of buttons beside the screen on every view, each typing
// its two letters and Enter as the player would (the key bar of touch screens has them too,
// among its keys). A click keeps the focus where it was, on the screen; a button pressed from
// the keyboard hands the focus back to the screen, where the game's next entry is typed.
import { commands, keys } from './elements.js';
import { sendEntry } from './program.js';
import { say } from './words.js';

const BAR_COMMANDS = ['AN', 'SP', 'ZU', 'TI', 'MZ', 'ZL', 'BE'];

export function buildCommandBar() {
  for (const command of BAR_COMMANDS) {
    const button = document.createElement('button');
    button.type = 'button';
    button.dataset.command = command;
    button.textContent = `${command} ${say(`command_${command}`)}`;
    button.addEventListener('pointerdown', (event) => event.preventDefault());
    button.addEventListener('click', (event) => {
      sendEntry(command);
      if (event.detail === 0) keys.focus(); // pressed with Enter or Space, not clicked
    });
    commands.appendChild(button);
  }
}
