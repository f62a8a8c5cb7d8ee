// The game record out of the page: the session's games, the one being played included, as the
// program's own writer has them, saved as a file or put on the clipboard.
import { copyRecord, keys, note, saveRecord } from './elements.js';
import { program, textAt } from './program.js';
import { say } from './words.js';

function recordText() {
  if (program === null) return '';
  const length = program._zubro_game_record();
  return textAt(program._zubro_record_text(), length);
}

function save() {
  const bytes = Uint8Array.from(recordText(), (c) => c.charCodeAt(0));
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/x-chess-pgn' }));
  link.download = 'zubro.pgn';
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  keys.focus();
}

// The clipboard of the browser where it gives one; else the old way, through a selection.
async function copy() {
  const text = recordText();
  let copied = false;
  try {
    await navigator.clipboard.writeText(text);
    copied = true;
  } catch {
    const area = document.createElement('textarea');
    area.value = text;
    document.body.appendChild(area);
    area.select();
    copied = document.execCommand('copy');
    area.remove();
  }
  if (copied) note.textContent = say('copied');
  keys.focus();
}

export function followRecord() {
  saveRecord.addEventListener('click', save);
  copyRecord.addEventListener('click', copy);
}
