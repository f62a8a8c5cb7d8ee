// The page around the game: loads the program, shows its screen as large as the visible viewport
// allows beside or above the panel of message lines, hands it the keys as the window does, turns
// presses on the board into the keys of a move, and gives out the game record. Either build of
// the program, this side only fetches what the game has drawn and written, once a frame.
//
// Each job has its module; this one puts them to work, in this order: the words first, since
// the controls' widths decide the layout, and the program last, once the page can show it.
import { followPointer } from './board_pointer.js';
import { buildCommandBar } from './commands.js';
import { keys } from './elements.js';
import { followAgain } from './frame.js';
import { buildKeyBar, followKeys, offerKeyBar } from './keys.js';
import { followLastMove } from './last_move.js';
import { keepFitted } from './layout.js';
import { followMoveList } from './move_list.js';
import { followPosition } from './position_text.js';
import { followRecord } from './record.js';
import { followSpeech } from './speech.js';
import { startBuild } from './start.js';
import { followViewSwitch } from './view_switch.js';
import { putWords } from './words.js';

putWords();
followKeys();
followAgain();
followPointer();
buildKeyBar();
buildCommandBar();
followPosition();
followSpeech();
followMoveList();
followLastMove();
followViewSwitch();
followRecord();
offerKeyBar();
keepFitted();
keys.focus();
startBuild();
