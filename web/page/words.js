// The page's own words, Czech and English side by side, and the language the page and the game
// speak: ?lang= in the address, else the one last chosen with the switch (kept in local
// storage), else Czech. The game takes it at its start, so a choice on the switch starts it
// again.

const TEXTS = {
  keys:        ['Klavesnice hry', 'The game\'s keyboard'],
  lines:       ['Radky zprav', 'Message lines'],
  hint:        ['Klepnete na obrazovku a piste.', 'Tap the screen and type.'],
  again:       ['Hrat znovu', 'Play again'],
  save_record: ['PGN', 'PGN'],
  copy_record: ['Kopirovat', 'Copy'],
  copied:      ['PGN zkopirovano', 'PGN copied'],
  offline:     ['Hrat offline', 'Play offline'],
  no_shared:   ['Bez sdilene pameti: hra bezi bez vlaken, pomaleji.',
                'No shared memory: the game runs without threads, slower.'],
  crashed:     ['Program spadl', 'The program crashed'],
  set_aside:   ['Ulozenou partii nelze nacist; je odlozena stranou a zacne nova partie.',
                'The saved game cannot be read; it is set aside, and a new game begins.'],
  keyboard:    ['Klavesnice', 'Keyboard'],
  queen:       ['Dama', 'Queen'],
  rook:        ['Vez', 'Rook'],
  bishop:      ['Strelec', 'Bishop'],
  knight:      ['Jezdec', 'Knight'],
  screen:      ['Obrazovka hry', 'The game\'s screen'],
  whole_screen: ['Cela obrazovka', 'Whole screen'],
  board_only:  ['Velka sachovnice', 'Big board'],
  commands:    ['Prikazy', 'Commands'],
  command_AN:  ['nova partie', 'new game'],
  command_SP:  ['pocitac hraj', 'computer plays'],
  command_ZU:  ['vratit tah', 'take back'],
  command_TI:  ['hloubka', 'depth'],
  command_MZ:  ['2 hraci', '2 players'],
  command_ZL:  ['mozne tahy', 'possible moves'],
  command_BE:  ['oceneni', 'evaluate'],
  backspace:   ['Smazat', 'Backspace'],
  position:    ['Pozice', 'Position'],
  moves:       ['Tahy partie', 'The game\'s moves'],
  new_game:    ['Nova partie', 'New game'],
  download_record: ['Stahnout zapis (PGN)', 'Download the record (PGN)'],
  won_white:   ['Konec partie: mat, vyhral bily (1-0).', 'Game over: checkmate, White wins (1-0).'],
  won_black:   ['Konec partie: mat, vyhral cerny (0-1).', 'Game over: checkmate, Black wins (0-1).'],
  drawn:       ['Konec partie: pat, remiza (1/2-1/2).', 'Game over: stalemate, a draw (1/2-1/2).'],
  white:       ['Bily', 'White'],
  black:       ['Cerny', 'Black'],
  to_move:     ['Na tahu', 'To move'],
  white_side:  ['bily', 'White'],
  black_side:  ['cerny', 'Black'],
  // The pieces by their letters in FEN, and the words of a move said aloud.
  piece_k:     ['kral', 'king'],
  piece_q:     ['dama', 'queen'],
  piece_r:     ['vez', 'rook'],
  piece_b:     ['strelec', 'bishop'],
  piece_n:     ['jezdec', 'knight'],
  piece_p:     ['pesec', 'pawn'],
  computer_played: ['Pocitac zahral', 'Computer played'],
  goes_to:     ['na', 'to'],
  takes:       ['bere', 'takes'],
  castles_short: ['mala rosada', 'castles kingside'],
  castles_long:  ['velka rosada', 'castles queenside'],
  promotes:    ['promena na', 'promotes to'],
  check:       ['sach', 'check'],
  mate:        ['mat', 'checkmate'],
};

const LANGUAGES = ['cs', 'en'];
const LANGUAGE_KEPT = 'zubro-lang';

function chosenLanguage() {
  const asked = new URLSearchParams(window.location.search).get('lang');
  if (LANGUAGES.includes(asked)) return asked;
  try {
    const kept = window.localStorage.getItem(LANGUAGE_KEPT);
    if (LANGUAGES.includes(kept)) return kept;
  } catch { /* no storage: the default */ }
  return 'cs';
}

export const language = chosenLanguage();

export function say(name) {
  const [czech, english] = TEXTS[name];
  return language === 'en' ? english : czech;
}

// The choice is kept, and the page loaded again without a ?lang= that would overrule it.
function switchTo(choice) {
  const address = new URL(window.location.href);
  address.searchParams.delete('lang');
  try {
    window.localStorage.setItem(LANGUAGE_KEPT, choice);
  } catch {
    address.searchParams.set('lang', choice); // no storage: the address carries the choice
  }
  window.location.assign(address.href);
}

// The page in its language: the switch showing it, the texts and the labels of the elements
// that name one (data-text, data-label).
export function putWords() {
  document.documentElement.lang = language;
  for (const button of document.querySelectorAll('#language button')) {
    button.setAttribute('aria-pressed', String(button.dataset.lang === language));
    button.addEventListener('click', () => {
      if (button.dataset.lang !== language) switchTo(button.dataset.lang);
    });
  }
  for (const element of document.querySelectorAll('[data-text]'))
    element.textContent = say(element.dataset.text);
  for (const element of document.querySelectorAll('[data-label]'))
    element.setAttribute('aria-label', say(element.dataset.label));
}
