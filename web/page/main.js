// The page around the game: loads the program, shows its screen as large as the visible viewport
// allows beside or above the panel of message lines, hands it the keys as the window does, turns
// presses on the board into the keys of a move, and gives out the game record. Either build of
// the program, this side only fetches what the game has drawn and written, once a frame.
//
// Each job has its module; this one puts them to work, in this order: the words first, since
// the controls' widths decide the layout, and the program last, once the page can show it.
import { followPointer } from './board_pointer.js';
import { keys } from './elements.js';
import { followAgain } from './frame.js';
import { buildKeyBar, followKeys, offerKeyBar } from './keys.js';
import { keepFitted } from './layout.js';
import { followRecord } from './record.js';
import { startBuild } from './start.js';
import { putWords } from './words.js';

putWords();
followKeys();
followAgain();
followPointer();
buildKeyBar();
followRecord();
offerKeyBar();
keepFitted();
keys.focus();
startBuild();
